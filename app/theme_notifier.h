#pragma once

#include <QtQmlIntegration/qqmlintegration.h>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QSettings>
#include <QString>

namespace voltaro {

enum class ThemeMode { System, Light, Dark };

// "system", "light" or "dark": the form stored under the preference "themeMode".
QString themeModeName(ThemeMode mode);
// The stored form read back; anything but "light" and "dark" (also a missing value) is system.
ThemeMode themeModeFromName(const QString& name);

// The user's theme choice, kept across runs in the preference store. There is one per process;
// every screen follows it and switches at once when it changes.
class ThemeNotifier : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made at the start, one per process.")
  Q_PROPERTY(QString themeMode READ themeModeText NOTIFY themeModeChanged)

 public:
  static constexpr const char* kPreferenceKey = "themeMode";

  // `preferences` must outlive the notifier.
  ThemeNotifier(ThemeMode initial, QSettings& preferences, QObject* parent = nullptr);

  // The mode stored in `preferences`.
  static ThemeMode readThemeMode(const QSettings& preferences);

  ThemeMode mode() const { return mode_; }
  QString themeModeText() const { return themeModeName(mode_); }

  // Listeners hear of a new mode at once; the preference is written after that. Setting the
  // current mode again does nothing.
  QCoro::Task<> setThemeMode(ThemeMode mode);
  // The same for QML, by the stored name.
  Q_INVOKABLE void setThemeModeByName(const QString& name);

 signals:
  void themeModeChanged();

 private:
  ThemeMode mode_;
  QSettings& preferences_;
};

}  // namespace voltaro
