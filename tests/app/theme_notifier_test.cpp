// The theme mode kept under the preference "themeMode".
#include <gtest/gtest.h>

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "app/theme_notifier.h"
#include "core/support/block_on.h"

namespace voltaro {
namespace {

// Each test gets its own temporary directory holding the preferences file.
class ThemeNotifierTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // Declared after dir, so it is built once the temporary directory exists.
  QSettings preferences{dir.filePath("preferences.ini"), QSettings::IniFormat};
};

TEST_F(ThemeNotifierTest, StoredValuesAreReadAsTheirModeAndAnythingElseAsSystem) {
  EXPECT_EQ(ThemeNotifier::readThemeMode(preferences), ThemeMode::System);  // nothing stored
  const std::pair<const char*, ThemeMode> cases[] = {{"light", ThemeMode::Light},
                                                     {"dark", ThemeMode::Dark},
                                                     {"system", ThemeMode::System},
                                                     {"DARK", ThemeMode::System},
                                                     {"", ThemeMode::System}};
  for (const auto& [stored, mode] : cases) {
    SCOPED_TRACE(stored);
    preferences.setValue("themeMode", stored);
    EXPECT_EQ(ThemeNotifier::readThemeMode(preferences), mode);
  }
}

TEST_F(ThemeNotifierTest, ANewModeIsAnnouncedAndStoredByItsName) {
  ThemeNotifier notifier(ThemeMode::System, preferences);
  // The spy counts every change signal from here on.
  QSignalSpy changes(&notifier, &ThemeNotifier::themeModeChanged);
  blockOn(notifier.setThemeMode(ThemeMode::Dark));
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(notifier.themeModeText(), "dark");
  // A second QSettings on the same file must see the stored name.
  QSettings reread(dir.filePath("preferences.ini"), QSettings::IniFormat);
  EXPECT_EQ(reread.value("themeMode").toString(), "dark");
}

TEST_F(ThemeNotifierTest, TheCurrentModeAgainWritesNothingAndTellsNobody) {
  ThemeNotifier notifier(ThemeMode::Light, preferences);
  QSignalSpy changes(&notifier, &ThemeNotifier::themeModeChanged);
  // Setting the mode already in force neither signals nor writes the preference.
  blockOn(notifier.setThemeMode(ThemeMode::Light));
  EXPECT_EQ(changes.count(), 0);
  EXPECT_FALSE(preferences.contains("themeMode"));
}

}  // namespace
}  // namespace voltaro
