/*
 * Maps each ThemeMode to its stored name and back, reading every unknown name as system, and holds
 * the current mode for QML through the themeMode property. setThemeMode changes the field and
 * emits themeModeChanged before it writes and syncs the preference, so listeners see the new mode
 * before the store is touched. setThemeModeByName hands that coroutine to startFromUi under the
 * title "themeMode".
 */
#include "app/theme_notifier.h"

#include "app/ui_task.h"

namespace voltaro {

QString themeModeName(ThemeMode mode) {
  switch (mode) {
    case ThemeMode::Light:
      return QStringLiteral("light");
    case ThemeMode::Dark:
      return QStringLiteral("dark");
    case ThemeMode::System:
      break;
  }
  return QStringLiteral("system");
}

ThemeMode themeModeFromName(const QString& name) {
  if (name == QLatin1String("light")) return ThemeMode::Light;
  if (name == QLatin1String("dark")) return ThemeMode::Dark;
  return ThemeMode::System;
}

ThemeNotifier::ThemeNotifier(ThemeMode initial, QSettings& preferences, QObject* parent)
    : QObject(parent), mode_(initial), preferences_(preferences) {}

ThemeMode ThemeNotifier::readThemeMode(const QSettings& preferences) {
  return themeModeFromName(preferences.value(kPreferenceKey).toString());
}

QCoro::Task<> ThemeNotifier::setThemeMode(ThemeMode mode) {
  if (mode == mode_) co_return;
  mode_ = mode;
  emit themeModeChanged();
  preferences_.setValue(kPreferenceKey, themeModeName(mode));
  preferences_.sync();
}

void ThemeNotifier::setThemeModeByName(const QString& name) {
  startFromUi(setThemeMode(themeModeFromName(name)), QStringLiteral("themeMode"));
}

}  // namespace voltaro
