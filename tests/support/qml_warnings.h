#pragma once

// Collects the warnings a UI test provokes: every message at warning level or above, except the
// program's own console trace (categories "voltaro.*"), and every error the QML engine reports.
#include <QQmlEngine>
#include <QtGlobal>
#include <string>
#include <vector>

namespace voltaro::testing {

class QmlWarnings {
 public:
  QmlWarnings() : previous_(qInstallMessageHandler(&QmlWarnings::record)) { seen().clear(); }
  ~QmlWarnings() { qInstallMessageHandler(previous_); }
  QmlWarnings(const QmlWarnings&) = delete;
  QmlWarnings& operator=(const QmlWarnings&) = delete;

  // Also the errors `engine` reports for the QML it loads.
  void watch(QQmlEngine& engine) const {
    QObject::connect(&engine, &QQmlEngine::warnings, [](const QList<QQmlError>& errors) {
      for (const auto& e : errors) seen().push_back(e.toString().toStdString());
    });
  }

  const std::vector<std::string>& all() const { return seen(); }

 private:
  static std::vector<std::string>& seen() {
    static std::vector<std::string> messages;
    return messages;
  }
  static void record(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QString category = QString::fromLatin1(context.category ? context.category : "");
    if (type == QtDebugMsg || type == QtInfoMsg || category.startsWith("voltaro.")) return;
    seen().push_back((category + ": " + message).toStdString());
  }

  QtMessageHandler previous_;
};

}  // namespace voltaro::testing
