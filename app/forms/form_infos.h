#pragma once

#include <QtQmlIntegration/qqmlintegration.h>
#include <QAbstractListModel>
#include <QObject>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "app/forms/screen_presenter.h"
#include "app/l10n/app_localizations.h"
#include "core/records/autoprofile.h"

namespace voltaro {

// Lines of text as a list model, so a view makes only the rows it shows: a log of thousands of
// lines opens as fast as one of ten. The role "line" is the text.
class TextLinesModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  void setLines(const std::vector<std::string>& lines);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  QStringList lines_;
};

// Which of the car's two logs the log screen shows.
enum class LogType { local, proxy };

// The log screen: the shown car's connection log or the lines its proxy server wrote, with copy
// to the clipboard, the line count and, for the connection log, its deletion. The list shows the
// car's log as it was at the latest redraw.
class FormInfos : public voltaro::ScreenPresenter {
  Q_OBJECT
  QML_NAMED_ELEMENT(FormInfosPresenter)
  // 0 the connection log ("Lokal"), 1 the proxy log ("Proxy").
  Q_PROPERTY(int logType READ logType WRITE setLogType NOTIFY logTypeChanged)
  Q_PROPERTY(QStringList logTypeLabels READ logTypeLabels CONSTANT)
  Q_PROPERTY(bool deleteAllowed READ deleteAllowed NOTIFY logTypeChanged)
  Q_PROPERTY(QAbstractItemModel* lines READ lines CONSTANT)
  // The "Zeilen" field, made anew for each choice of log: the shown log's line count when the log
  // was chosen, and its most digits.
  Q_PROPERTY(QString zeilen READ zeilen NOTIFY logTypeChanged)
  Q_PROPERTY(int zeilenDigits READ zeilenDigits NOTIFY logTypeChanged)

 public:
  // The screen of the running window's shown car.
  explicit FormInfos(QObject* parent = nullptr);
  // The screen of `shown`, saved through `repository` in the texts `sp`.
  FormInfos(std::shared_ptr<AutoProfile> shown, AutoProfileRepository* repository,
            const AppLocalizations& sp, QObject* parent = nullptr);

  int logType() const { return static_cast<int>(logType_); }
  void setLogType(int type);
  static QStringList logTypeLabels();
  bool deleteAllowed() const { return logType_ == LogType::local; }
  QAbstractItemModel* lines() const { return lines_; }
  QString zeilen() const { return QString::number(zeilen_); }
  int zeilenDigits() const { return zeilen().size(); }

  // All lines of the shown log, in list order, one a line, onto the clipboard.
  Q_INVOKABLE void copyToClipboard() const;
  // Shows the car's log as it is now.
  Q_INVOKABLE void redraw();
  // Empties the connection log but for the line that says so, then saves the car.
  Q_INVOKABLE void deleteLog();

 signals:
  void logTypeChanged();

 private:
  const std::vector<std::string>& shownLog() const;
  void chooseLog(LogType type);

  LogType logType_ = LogType::local;
  int zeilen_ = 0;
  TextLinesModel* lines_;
};

}  // namespace voltaro
