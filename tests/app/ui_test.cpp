// The main window on a prepared data folder, offscreen, against the simulated cloud. Every QML
// warning fails the test that caused it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <climits>
#include <memory>

#include "app/app_shell.h"
#include "app/auto_profile_dropdown.h"
#include "app/l10n/app_localizations.h"
#include "app/my_app.h"
#include "app/my_home_page.h"
#include "app/theme_notifier.h"
#include "core/app_initializer_service.h"
#include "core/automation/scheduler.h"
#include "core/automation/sequenzmanager.h"
#include "core/globals.h"
#include "core/repository/auto_profile_repository.h"
#include "core/storage/simple_database_service.h"
#include "core/support/block_on.h"
#include "sim/car_cloud.h"
#include "sim/in_memory_secure_storage.h"
#include "tests/support/app_window.h"
#include "tests/support/qml_window.h"
#include "tests/support/temp_data_dir.h"

namespace voltaro {
namespace {

using ::testing::AnyOf;
using testing::click;
using ::testing::Contains;
using ::testing::ElementsAre;
using testing::findNamed;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using testing::waitUntil;

// A function-local static, so the capture-free message handler and the engine's warnings slot in
// openWindow both append to one list; SetUp clears it and TearDown requires it to be empty.
std::vector<std::string>& warningsSeen() {
  static std::vector<std::string> seen;
  return seen;
}

// Our own trace (voltaro.*) is no QML warning; everything else at warning level or above is.
void recordWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // A message without a category gets an empty category here, so it counts as a warning, since it
  // cannot start with "voltaro.".
  const QString category = QString::fromLatin1(context.category ? context.category : "");
  // Only debug and info messages are let through; warnings, critical and fatal messages are all
  // recorded unless they come from a voltaro.* category. For example, a warning in category
  // "qt.qml.binding" is stored as "qt.qml.binding: <message>".
  if (type != QtDebugMsg && type != QtInfoMsg && !category.startsWith("voltaro.")) {
    warningsSeen().push_back((category + ": " + message).toStdString());
  }
}

// What the user sees of a dialog or list: whether it is open.
bool isOpen(QObject* popup) {
  // A null popup counts as closed, so waiting for "not open" also ends when the object was never
  // found.
  return popup && popup->property("visible").toBool();
}

// The same account is registered in the simulated cloud in SetUp and stored as the sign-in data of
// the VF1SIM profile, so that car can sign in and be fetched.
constexpr const char* kEmail = "owner@example.com";
constexpr const char* kPassword = "geheim";

// Each test gets a new temporary data folder, a new simulated cloud and a new window. The members
// are destroyed in reverse order of declaration, so ui goes before the preferences it holds by
// reference, and dir goes last.
class UiTest : public ::testing::Test {
 protected:
  // The order matters. The handler is installed first, so warnings from start-up are counted. The
  // cloud settings are installed and both cars are stored before startUp runs, so start-up loads
  // these cars against the simulated cloud.
  void SetUp() override {
    warningsSeen().clear();
    // The handler that was active before is kept, so TearDown can put it back.
    previousHandler_ = qInstallMessageHandler(recordWarning);
    cloud = std::make_unique<sim::CarCloud>();
    cloud->addAccount(kEmail, kPassword);
    cloud->addCar(kEmail, "VF1SIM", 30, true);
    installServiceSettings(cloud->settings());
    storeKnownCar();
    storeSimCar();
    // blockOn runs the whole start-up before any window exists, so the window opens on loaded
    // profiles.
    blockOn(AppInitializerService::startUp(dir.core()));
    // Preferences live in an ini file inside the temporary folder; the theme test reads
    // "themeMode" back from it.
    preferences = std::make_unique<QSettings>(
        QString::fromStdString((dir.root() / "preferences.ini").string()), QSettings::IniFormat);
  }

  // The window is closed while the recording handler is still installed, so warnings raised on
  // shutdown still fail the test. The default service settings are restored before the check, so
  // the next test starts clean.
  void TearDown() override {
    testing::closeWindow(ui);
    cloud.reset();
    installServiceSettings(ServiceSettings::defaults());
    qInstallMessageHandler(previousHandler_);
    // Each recorded warning fails the test, and gmock prints the list of them.
    EXPECT_THAT(warningsSeen(), IsEmpty());
  }

  // A car without sign-in data (it is never fetched), so every value on its cards is known.
  void storeKnownCar() {
    // A car is saved directly through the database, so the stored numbers reach the cards
    // unchanged. The expected texts match them: 300 minutes shows as "5:00 Stunden", and "3:20
    // Stunden" (200 minutes) to the limit of 80 equals 300 × (80 − 40) / (100 − 40).
    auto p = AutoProfile::createShared();
    p->id = "VF1KNOWN";
    p->daciaAnmeldedaten.vin = "VF1KNOWN";
    p->daciaAnmeldedaten.autoName = "Stadtauto";
    auto& battery = p->autoInfos.batteryStatus;
    battery.batteryLevel = 40;
    battery.chargingRemainingTime = 300;
    // The home test expects plugStatus 2 to show as "Angeschlossen" with the raw value "2" beside
    // it.
    battery.plugStatus = 2;
    battery.batteryAutonomy = 123;
    p->autoInfos.cockpit.totalMileage = 45678;
    p->autoInfos.location.gpsLatitude = 48.137;
    p->autoInfos.location.gpsLongitude = 11.575;
    p->config.ladebegrenzung = 80;
    p->ladeKlimaKonfig.charging = true;
    // The home test expects this value in the charge status line "Laden-Stop Gesendet 2".
    p->arbeitsdaten.befehlLadenStopp = 2;
    blockOn(dir.database().saveAutoProfile(p));
  }

  // A signed-up car on the simulated cloud.
  void storeSimCar() {
    // Unlike the known car, this profile carries the cloud account's sign-in data, so start-up,
    // refreshes and cycle passes talk to the simulated cloud for it.
    auto p = AutoProfile::createShared();
    p->id = "VF1SIM";
    p->daciaAnmeldedaten.vin = "VF1SIM";
    p->daciaAnmeldedaten.autoName = "Zweitwagen";
    p->daciaAnmeldedaten.daciaName = kEmail;
    p->daciaAnmeldedaten.daciaPasswort = kPassword;
    blockOn(dir.database().saveAutoProfile(p));
  }

  // Each call builds a new MyApp. The restart callback only counts calls, so the language tests
  // can wait for a restart. The ASSERTs return only from this helper, so callers go on after a
  // failed open.
  void openWindow() {
    ui = std::make_unique<MyApp>(dir.core(), *preferences, [this] { ++restarts; });
    // Errors the QML engine reports through its warnings signal go into the same list as logged
    // messages, so they also fail the test.
    QObject::connect(&ui->engine(), &QQmlEngine::warnings, [](const QList<QQmlError>& errors) {
      for (const auto& e : errors) warningsSeen().push_back(e.toString().toStdString());
    });
    ASSERT_NE(ui->window(), nullptr);
    ui->window()->show();
    // The test waits until the window is exposed, so clicks, grabs and geometry act on a shown
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->window()));
  }

  // Returns null when no such object exists; the home test relies on this to check that the proxy
  // line is absent.
  QObject* named(const QString& name) const { return findNamed(ui->window(), name); }
  QQuickItem* item(const QString& name) const { return qobject_cast<QQuickItem*>(named(name)); }
  std::string text(const QString& name) const {
    QObject* o = named(name);
    // A missing object gives "<name missing>" instead of a crash, so a failed EXPECT_EQ names the
    // object that was not found.
    return o ? o->property("text").toString().toStdString()
             : "<" + name.toStdString() + " missing>";
  }
  std::string shownCarName() const {
    return named("autoProfileDropdown")->property("displayText").toString().toStdString();
  }
  // The number of screens on the stack, once no screen is moving in or out.
  int stackDepth() const {
    QObject* stack = named("stack");
    waitUntil([&] { return !stack->property("busy").toBool(); });
    return stack->property("depth").toInt();
  }
  AutoProfileDropdown& dropdown() const {
    return *qobject_cast<AutoProfileDropdown*>(ui->homePage().dropdown());
  }
  // Chooses the car selector's entry with `entryText` as a click on it would.
  void chooseInDropdown(const std::string& entryText) {
    const auto texts = dropdownTexts();
    const auto at = std::find(texts.begin(), texts.end(), entryText);
    // A text that is not in the list fails here and returns from the helper without choosing
    // anything.
    ASSERT_NE(at, texts.end()) << entryText;
    const int index = static_cast<int>(at - texts.begin());
    QMetaObject::invokeMethod(named("autoProfileDropdown"), "activated", Q_ARG(int, index));
  }
  std::vector<std::string> dropdownTexts() const {
    std::vector<std::string> texts;
    // Each entry of items() is a map, and only its "text" value is read; entries without one give
    // an empty string.
    for (const QVariant& v : dropdown().items()) {
      texts.push_back(v.toMap().value("text").toString().toStdString());
    }
    return texts;
  }
  // Scrolls the home screen's cards so that `name` is in view, then clicks it.
  void clickOnHome(const QString& name) {
    QQuickItem* target = item(name);
    ASSERT_NE(target, nullptr) << name.toStdString();
    // The scrolling lets this work on cards below the first screenful of the home page.
    testing::scrollToAndClick(target);
  }
  void pressBack() {
    // The depth before the click is the reference, so from depth 2 the helper waits for depth 1.
    const int depth = stackDepth();
    QQuickItem* back = item("backButton");
    ASSERT_NE(back, nullptr);
    click(back);
    ASSERT_TRUE(waitUntil([&] { return stackDepth() == depth - 1; }));
  }

  testing::TempDataDir dir;
  std::unique_ptr<sim::CarCloud> cloud;
  std::unique_ptr<QSettings> preferences;
  std::unique_ptr<MyApp> ui;
  // Incremented by the restart callback that MyApp receives in openWindow; nothing else changes
  // it.
  int restarts = 0;

 private:
  QtMessageHandler previousHandler_ = nullptr;
};

TEST_F(UiTest, HomeScreenShowsTheFirstCarsCardsAndStartsTheMinuteTickAsPC) {
  openWindow();
  // The screens read the texts of the car's language through the singleton `Sp`.
  QQmlComponent texts(&ui->engine());
  texts.setData(
      "import QtQml\nimport Voltaro\n"
      "QtObject { readonly property string shown: Sp.daten + '|' + Sp.deleteText }",
      QUrl());
  // QQmlComponent::create hands ownership to the caller, so the unique_ptr deletes the object at
  // the end of the test. Null means the inline QML failed, and errorString says why.
  const std::unique_ptr<QObject> shownTexts(texts.create());
  ASSERT_NE(shownTexts, nullptr) << texts.errorString().toStdString();
  EXPECT_EQ(shownTexts->property("shown").toString(), "Daten|Löschen");
  EXPECT_EQ(ui->window()->title(), "voltaro");
  EXPECT_EQ(ui->window()->geometry(), QRect(10, 10, 1280, 720));
  EXPECT_EQ(globals().client, Programmart::PC);
  EXPECT_NE(ui->homePage().minuteTick(), nullptr);

  EXPECT_EQ(shownCarName(), "Stadtauto");
  EXPECT_THAT(dropdownTexts(),
              ElementsAre("Stadtauto", "Zweitwagen", "", "Auto Hinzufügen", "Auto löschen"));

  EXPECT_EQ(text("cardDatenanzeige.title"), "Daten");
  EXPECT_EQ(text("stecker.1"), "Angeschlossen");
  EXPECT_EQ(text("stecker.2"), "2");
  EXPECT_EQ(text("ladestatus.1"), "Laden-Stop Gesendet 2");
  // The absence of the "next query" line is checked by looking up the object, which gives null
  // when it was not created.
  EXPECT_EQ(named("naechsteAbfrageDS.0"), nullptr);  // no proxy in use

  EXPECT_EQ(text("cardAkkuanzeige.title"), "Akkufüllstand");
  EXPECT_EQ(text("akku.level"), "40%");
  EXPECT_EQ(text("vollIn.1"), "5:00 Stunden");
  EXPECT_EQ(text("bis.0"), "Bis 80%");
  EXPECT_EQ(text("bis.1"), "3:20 Stunden");
  EXPECT_EQ(text("reichweite.1"), "123 km");
  EXPECT_EQ(text("kilometerstand.1"), "45678 km");
  EXPECT_EQ(text("cardStatistik.title"), "Statistik");
  EXPECT_EQ(text("bewegung.text"), "Nachricht Bewegung");
}

TEST_F(UiTest, SwitchingCarsRebuildsTheCardsAtOnce) {
  openWindow();
  // The request log is counted before the switch, so the last check proves that switching only
  // redraws from memory.
  const int requestsBefore = static_cast<int>(cloud->requests().size());
  chooseInDropdown("Zweitwagen");
  EXPECT_EQ(globals().anzeigeAutoProfile->id, "VF1SIM");
  EXPECT_EQ(shownCarName(), "Zweitwagen");
  // The second car's level comes from whatever the start-up fetch stored, so the expectation is
  // read from the profile instead of being a fixed number.
  EXPECT_EQ(
      text("akku.level"),
      std::to_string(globals().anzeigeAutoProfile->autoInfos.batteryStatus.batteryLevel) + "%");
  EXPECT_EQ(text("ladestatus.1"), "wird nicht geladen");
  EXPECT_EQ(static_cast<int>(cloud->requests().size()), requestsBefore);  // no fetch
}

TEST_F(UiTest, AddingACarOpensItsLoginScreenAndDeletingAsksFirst) {
  openWindow();
  chooseInDropdown("Auto Hinzufügen");
  // Adding a car pushes its login screen at once, and the new profile already counts in the list
  // (3).
  ASSERT_TRUE(waitUntil([&] { return stackDepth() == 2; }));
  EXPECT_EQ(text("screenTitle"), "Dacia-Anmeldedaten");
  EXPECT_EQ(globals().autoProfiles.size(), 3u);
  const auto added = globals().anzeigeAutoProfile;
  pressBack();
  // The list is loaded anew from storage: the shown car is the stored copy of the new one.
  ASSERT_TRUE(waitUntil([&] { return globals().anzeigeAutoProfile != added; }));
  EXPECT_EQ(globals().anzeigeAutoProfile->id, "1234");  // the new car stays, and is shown
  EXPECT_EQ(shownCarName(), "Stromer");

  // The dialog must be waited for: choosing the delete entry only opens it, and nothing is deleted
  // yet.
  chooseInDropdown("Auto löschen");  // answered with "Abbrechen"
  QObject* confirm = named("confirmDialog");
  ASSERT_TRUE(waitUntil([&] { return confirm->property("visible").toBool(); }));
  EXPECT_EQ(text("confirmDialog.message"),
            "Sind Sie sicher, dass Sie das Auto 'Stromer' löschen möchten?");
  EXPECT_EQ(confirm->property("title").toString(), "Auto löschen bestätigen");
  EXPECT_EQ(text("confirmDialog.no"), "Abbrechen");
  click(item("confirmDialog.no"));
  // Even when deletion is cancelled, the shown car falls back to the first one, while the list
  // keeps all three cars.
  ASSERT_TRUE(waitUntil([&] { return globals().anzeigeAutoProfile->id == "VF1KNOWN"; }));
  EXPECT_EQ(globals().autoProfiles.size(), 3u);

  chooseInDropdown("Stromer");  // the new car again, then delete it for good
  ASSERT_EQ(globals().anzeigeAutoProfile->id, "1234");
  chooseInDropdown("Auto löschen");
  ASSERT_TRUE(waitUntil([&] { return confirm->property("visible").toBool(); }));
  click(item("confirmDialog.yes"));
  // Only the confirmed delete lowers the count. The list then looks exactly as it did before the
  // car was added.
  ASSERT_TRUE(waitUntil([&] { return globals().autoProfiles.size() == 2; }));
  EXPECT_EQ(globals().anzeigeAutoProfile->id, "VF1KNOWN");
  EXPECT_THAT(dropdownTexts(),
              ElementsAre("Stadtauto", "Zweitwagen", "", "Auto Hinzufügen", "Auto löschen"));
}

TEST_F(UiTest, ArrowKeysOnTheClosedCarSelectorOpenItsListAndChooseNothing) {
  openWindow();
  QQuickItem* selector = item("autoProfileDropdown");
  // Focus goes to the closed selector through the keyboard focus reason, so the key clicks below
  // reach it.
  selector->forceActiveFocus(Qt::TabFocusReason);
  for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_Down}) {
    QTest::keyClick(ui->window(), key);
    // The short pause between keys lets the list open and react before the next key arrives.
    QTest::qWait(50);
  }
  QObject* list = selector->property("popup").value<QObject*>();
  EXPECT_TRUE(isOpen(list));
  QTest::keyClick(ui->window(), Qt::Key_Escape);
  EXPECT_TRUE(waitUntil([&] { return !isOpen(list); }));
  // Depth 1, two cars and the first car shown together prove that no key activated an entry,
  // including "Auto Hinzufügen".
  EXPECT_EQ(stackDepth(), 1);  // no login screen of an added car
  EXPECT_EQ(globals().autoProfiles.size(), 2u);
  EXPECT_EQ(globals().anzeigeAutoProfile->id, "VF1KNOWN");
}

TEST_F(UiTest, TheLastCarCannotBeDeleted) {
  // The second car is removed from storage before the window opens, so start-up leaves exactly one
  // car.
  blockOn(dir.core().repository().killAutoProfile("VF1SIM"));
  openWindow();
  ASSERT_EQ(globals().autoProfiles.size(), 1u);
  chooseInDropdown("Auto löschen");
  // A dialog that never opens cannot be waited for, so a fixed 200 ms is given before checking
  // that it stayed closed.
  QTest::qWait(200);
  EXPECT_FALSE(named("confirmDialog")->property("visible").toBool());
  EXPECT_EQ(globals().autoProfiles.size(), 1u);
}

TEST_F(UiTest, EveryMenuEntryOpensItsScreenAndComesBack) {
  openWindow();
  const QStringList values = {"Konfiguration", "Konfiguration-Server", "DaciaAnmeldedaten",
                              "Log",           "Benachrichtigung",     "Cappuccino",
                              "Statistik",     "Unterbrechung",        "Hilfe"};
  // The Cappuccino title is taken from the shell's own localizations instead of being written out
  // here.
  const AppLocalizations& de = ui->shell().texts();
  // The server form's title says whether the proxy is in use; the notification form's title is
  // the plural of its menu entry.
  const QStringList titles = {"Konfiguration",
                              "Proxy ist aus",
                              "Dacia-Anmeldedaten",
                              "Log der Verbindungen",
                              "Benachrichtigungen",
                              de.cappuccinoUnterstuetzung(),
                              "Statistik",
                              "Serverabfrage-Unterbrechung",
                              "Voltaro"};
  // values and titles are parallel lists; index i opens the entry values[i] and expects the title
  // titles[i].
  for (int i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(values[i].toStdString());
    QObject* entry = named("menuEntry." + values[i]);
    ASSERT_NE(entry, nullptr);
    // Calling triggered directly opens the screen without opening the menu first.
    QMetaObject::invokeMethod(entry, "triggered");
    ASSERT_TRUE(waitUntil([&] { return stackDepth() == 2; }));
    EXPECT_EQ(text("screenTitle"), titles[i].toStdString());
    pressBack();
  }
  // Closing the settings screen restarts the redraw with the car's period as it is then.
  EXPECT_EQ(ui->homePage().redrawPeriodSeconds(), 30);
  globals().anzeigeAutoProfile->config.sekundenRefreshScreen = 10;
  QMetaObject::invokeMethod(named("menuEntry.Konfiguration"), "triggered");
  ASSERT_TRUE(waitUntil([&] { return stackDepth() == 2; }));
  // While the settings screen is open, the changed period is not used yet.
  EXPECT_EQ(ui->homePage().redrawPeriodSeconds(), 30);
  pressBack();
  EXPECT_TRUE(waitUntil([&] { return ui->homePage().redrawPeriodSeconds() == 10; }));

  // A period out of any sensible range (a hand-edited or served profile) is bounded.
  for (const auto& [stored, used] : {std::pair{0, 1}, std::pair{INT_MAX, 24 * 60 * 60}}) {
    globals().anzeigeAutoProfile->config.sekundenRefreshScreen = stored;
    QMetaObject::invokeMethod(named("menuEntry.Konfiguration"), "triggered");
    ASSERT_TRUE(waitUntil([&] { return stackDepth() == 2; }));
    pressBack();
    EXPECT_TRUE(waitUntil([&] { return ui->homePage().redrawPeriodSeconds() == used; })) << stored;
  }
}

TEST_F(UiTest, NoMenuLabelIsCutAndNoneStaysGermanInAnyLanguage) {
  for (const QString& language : supportedAppLanguages()) {
    SCOPED_TRACE(language.toStdString());
    // Each language is stored on the known car and the whole list is reloaded. The first car is
    // then made the shown one, because the window takes its language from the car it shows.
    auto known = blockOn(dir.core().repository().loadAutoProfile("VF1KNOWN"));
    known->config.sprache = language.toStdString();
    blockOn(dir.database().saveAutoProfile(known));
    blockOn(dir.core().repository().loadAllClientAutoProfile());
    globals().anzeigeAutoProfile = globals().autoProfiles.front();
    openWindow();
    ASSERT_EQ(ui->shell().language(), language);
    // Labels that were German in every language are the language's own.
    if (language != QStringLiteral("de")) {
      for (const char* name : {"menuEntry.Hilfe", "menuEntry.Statistik", "cardStatistik.title",
                               "kartenButton", "gefahreneKm.0"}) {
        EXPECT_EQ(text(name).find("Hilfe"), std::string::npos) << name;
        EXPECT_EQ(text(name).find("Statistik"), std::string::npos) << name;
        EXPECT_EQ(text(name).find("Karte"), std::string::npos) << name;
        EXPECT_EQ(text(name).find("Gefahrene"), std::string::npos) << name;
      }
      EXPECT_THAT(dropdownTexts(), Not(Contains(AnyOf("Auto Hinzufügen", "Auto löschen"))));
    }
    click(item("mainAppMenuButton"));
    QObject* menu = named("mainAppMenu");
    ASSERT_TRUE(waitUntil([&] { return isOpen(menu); }));
    QObject* languages = named("languageMenu");
    // The language submenu is opened by calling its open method, so both popups are open when
    // their entries are measured.
    QMetaObject::invokeMethod(languages, "open");
    ASSERT_TRUE(waitUntil([&] { return isOpen(languages); }));
    for (QObject* list : {menu, languages}) {
      const int count = list->property("count").toInt();
      ASSERT_GT(count, 0);
      for (int i = 0; i < count; ++i) {
        QQuickItem* entry = nullptr;
        // itemAt is called through the meta-object and returns the entry's item; a null entry
        // stops this language's checks.
        QMetaObject::invokeMethod(list, "itemAt", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, i));
        ASSERT_NE(entry, nullptr);
        // A label is cut when its width is smaller than the width its text needs. The 0.5 allows
        // for rounding of fractional widths.
        EXPECT_GE(entry->width() + 0.5, entry->implicitWidth())
            << entry->property("text").toString().toStdString();
      }
    }
    QMetaObject::invokeMethod(languages, "close");
    QMetaObject::invokeMethod(menu, "close");
    // The minute tick is stopped and awaited until idle before the window is destroyed, so no pass
    // outlives the MyApp it belongs to; the next round then builds a new window.
    ui->homePage().minuteTick()->stop();
    blockOn(ui->homePage().minuteTick()->idle());
    ui.reset();
  }
}

TEST_F(UiTest, ChoosingALanguageSavesItAndRestarts) {
  openWindow();
  QObject* english = named("language.en");
  ASSERT_NE(english, nullptr);
  QMetaObject::invokeMethod(english, "triggered");
  // Choosing a language calls the restart callback exactly once; the test waits for that count.
  ASSERT_TRUE(waitUntil([&] { return restarts == 1; }));
  // The choice is read back from storage, not from memory, so this proves that it was saved.
  const auto stored = blockOn(dir.core().repository().loadAutoProfile("VF1KNOWN"));
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->config.sprache, "en");
}

TEST_F(UiTest, TheChosenLanguageHoldsAfterTheRestartWhicheverCarWasShown) {
  openWindow();
  chooseInDropdown("Zweitwagen");
  // The language is chosen while the second car is shown, yet both stored profiles must end up
  // with "fr".
  QMetaObject::invokeMethod(named("language.fr"), "triggered");
  ASSERT_TRUE(waitUntil([&] { return restarts == 1; }));
  // Start-up shows the first car and takes its language.
  for (const char* id : {"VF1KNOWN", "VF1SIM"}) {
    const auto stored = blockOn(dir.core().repository().loadAutoProfile(id));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->config.sprache, "fr") << id;
  }
}

TEST_F(UiTest, TheRefreshButtonFetchesUnderTheBusyOverlay) {
  openWindow();
  // No minute pass may clear the refresh's flag before it is looked at.
  ui->homePage().minuteTick()->stop();
  chooseInDropdown("Zweitwagen");
  // A one-second stall on battery-status requests keeps the refresh running long enough for the
  // overlay to be seen; remaining is set to 1.
  sim::Fault slow = sim::Fault::stall(std::chrono::seconds(1));
  slow.remaining = 1;
  cloud->setFault(sim::Route::BatteryStatus, slow);
  click(item("refreshButton"));
  ASSERT_TRUE(waitUntil([&] { return named("ladescreen")->property("visible").toBool(); }));
  // Up to 15 seconds are allowed for the stalled request and the rest of the refresh to finish.
  ASSERT_TRUE(waitUntil([&] { return !ui->homePage().refreshing(); }, std::chrono::seconds(15)));
  EXPECT_FALSE(named("ladescreen")->property("visible").toBool());
  const auto& shown = *globals().anzeigeAutoProfile;
  // The flag the minute cycle clears, not the working data's, which travel to the proxy.
  EXPECT_TRUE(shown.ladeKlimaKonfig.buttonHoleAutoDaten);
  EXPECT_FALSE(shown.arbeitsdaten.buttonHoleAutoDaten);
  const auto& lines = shown.logging.verbindungen;
  // The log must contain the line that the refresh button writes, in any position.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("Vordergrund-Button gedrückt") != std::string::npos;
  }));
}

// The window's own start against a cloud that accepts and never answers: the stored cars show
// at once, the start-up fetch waits behind the busy overlay, and its results follow once the
// cloud answers.
TEST_F(UiTest, TheWindowShowsTheStoredCarsAtOnceAndFetchesBehindTheOverlay) {
  // Every route stalls. The cloud's level is set to 77 while the stored profile keeps the earlier
  // value, so a changed level shows that the fetch completed.
  cloud->setFaultForAll(sim::Fault::stall());
  cloud->setBatteryLevel("VF1SIM", 77);
  // The list is emptied and then filled from storage only, so the window opens without any fetch
  // having run.
  globals().autoProfiles.clear();
  blockOn(AppInitializerService::startUpFromStore(dir.core()));
  openWindow();
  ui->homePage().minuteTick()->stop();
  // The start-up fetch is started by hand after the tick is stopped, so only this one fetch runs.
  ui->homePage().fetchAtStartUp();

  EXPECT_EQ(shownCarName(), "Stadtauto");
  std::shared_ptr<AutoProfile> simCar;
  for (const auto& car : globals().autoProfiles) {
    if (car->id == "VF1SIM") simCar = car;
  }
  ASSERT_NE(simCar, nullptr);
  QObject* overlay = named("ladescreen");
  ASSERT_TRUE(waitUntil([&] { return isOpen(overlay); }));
  // After a further 300 ms the overlay is still open and the stored level (30) is unchanged,
  // because the cloud has not answered.
  QTest::qWait(300);
  EXPECT_TRUE(isOpen(overlay));
  EXPECT_EQ(simCar->autoInfos.batteryStatus.batteryLevel, 30);

  cloud->clearFaults();
  // Once the stalls are cleared, the fetch gets up to 20 seconds to finish and close the overlay.
  ASSERT_TRUE(waitUntil([&] { return !isOpen(overlay); }, std::chrono::seconds(20)));
  EXPECT_EQ(simCar->autoInfos.batteryStatus.batteryLevel, 77);
}

TEST_F(UiTest, TheThemeFollowsTheNotifierAndIsKept) {
  openWindow();
  const auto brightness = [&] {
    const QImage shot = ui->window()->grabWindow();
    // Samples one pixel 5 px from the right edge at half the height and turns it into gray (0 to
    // 255): above 200 counts as light, below 80 as dark.
    return qGray(shot.pixel(shot.width() - 5, shot.height() / 2));
  };
  blockOn(ui->themeNotifier().setThemeMode(ThemeMode::Light));
  ASSERT_TRUE(waitUntil([&] { return brightness() > 200; }));
  blockOn(ui->themeNotifier().setThemeMode(ThemeMode::Dark));
  EXPECT_TRUE(waitUntil([&] { return brightness() < 80; }));
  // sync writes the settings file to disk, so the value read back is the one that was stored.
  preferences->sync();
  EXPECT_EQ(preferences->value("themeMode").toString(), "dark");
}

TEST_F(UiTest, TheMapShowsThePersonAndTheCarAtTheCarsPosition) {
  openWindow();
  clickOnHome("kartenButton");
  // Waiting for both the map screen and depth 2 ensures the screen has finished sliding in before
  // the markers are measured.
  ASSERT_TRUE(waitUntil([&] { return named("osmCarMapScreen") != nullptr && stackDepth() == 2; }));
  EXPECT_EQ(text("mapTitle"), "Route zum Auto");
  QQuickItem* person = item("personMarker");
  QQuickItem* car = item("carMarker");
  ASSERT_NE(person, nullptr);
  ASSERT_NE(car, nullptr);
  EXPECT_TRUE(person->isVisible());
  EXPECT_TRUE(car->isVisible());
  // Both stand on the car's position, in the middle of the map at first.
  const QPointF carAt = car->mapToScene(QPointF(car->width() / 2, car->height() / 2));
  const QPointF personAt = person->mapToScene(QPointF(person->width() / 2, person->height() / 2));
  EXPECT_NEAR(carAt.x(), personAt.x(), 1.0);
  EXPECT_NEAR(carAt.y(), personAt.y(), 1.0);
  // The tiles come from the tile server of the settings (here the simulated cloud), asked for
  // under the program's own name.
  const auto tileRequests = [&] {
    std::vector<sim::LoggedRequest> tiles;
    for (const auto& r : cloud->requests()) {
      // rfind with position 0 is a prefix test: only requests whose target starts with
      // "/tiles/12/" are kept.
      if (r.target.rfind("/tiles/12/", 0) == 0) tiles.push_back(r);
    }
    return tiles;
  };
  ASSERT_TRUE(waitUntil([&] { return !tileRequests().empty(); }));
  // The first tile request must send a User-Agent header starting with "Voltaro/".
  EXPECT_EQ(tileRequests().front().header("User-Agent").rfind("Voltaro/", 0), 0u);
  click(item("mapBackButton"));
  EXPECT_TRUE(waitUntil([&] { return stackDepth() == 1; }));
}

TEST_F(UiTest, TheMapsZoomButtonsStandOnASurfaceInBothThemes) {
  openWindow();
  clickOnHome("kartenButton");
  ASSERT_TRUE(waitUntil([&] { return named("osmCarMapScreen") != nullptr && stackDepth() == 2; }));
  for (const ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
    blockOn(ui->themeNotifier().setThemeMode(mode));
    // 50 ms are left for the theme change to reach the buttons before their colours are read.
    QTest::qWait(50);
    for (const char* name : {"zoomInButton", "zoomOutButton"}) {
      SCOPED_TRACE(name);
      QQuickItem* button = item(name);
      const auto* surface = button->property("background").value<QQuickItem*>();
      const QColor fill = surface->property("color").value<QColor>();
      // An opaque surface whose lightness is far from the sign's, in either theme.
      const QColor mark = button->property("contentItem")
                              .value<QQuickItem*>()
                              ->childItems()
                              .front()
                              ->property("color")
                              .value<QColor>();
      EXPECT_EQ(fill.alpha(), 255);
      // Lightness runs from 0 to 1. For example, a fill of 0.95 against a mark of 0.2 differs by
      // 0.75 and passes, while two mid grays would fail.
      EXPECT_GT(std::abs(fill.lightnessF() - mark.lightnessF()), 0.5);
    }
  }
}

TEST_F(UiTest, AnAlertShowsItsMessageUntilOk) {
  openWindow();
  // The alert is raised through the free function, not from a screen, and must appear in the open
  // window.
  showAlertDialog("Titel", "Nachricht");
  QObject* dialog = named("alertDialog");
  ASSERT_TRUE(waitUntil([&] { return dialog->property("visible").toBool(); }));
  EXPECT_EQ(text("alertDialog.message"), "Nachricht");
  EXPECT_EQ(dialog->property("title").toString(), "Titel");
  click(item("alertDialog.ok"));
  EXPECT_TRUE(waitUntil([&] { return !dialog->property("visible").toBool(); }));
}

TEST_F(UiTest, TheControlCardsStandBetweenTheBatteryAndTheStatistics) {
  openWindow();
  // Compares the top edges of the cards in scene coordinates, so the order holds however the cards
  // are nested.
  const auto top = [&](const char* name) { return item(name)->mapToScene(QPointF(0, 0)).y(); };
  EXPECT_LT(top("cardAkkuanzeige"), top("cardLadenProgrammieren"));
  EXPECT_LT(top("cardLadenProgrammieren"), top("klimaStarten"));
  EXPECT_LT(top("klimaStarten"), top("cardStatistik"));
  // No gap of an empty place: each card starts where the one above ends, plus the spacing.
  EXPECT_NEAR(top("klimaStarten") - top("cardLadenProgrammieren"),
              item("cardLadenProgrammieren")->height() + 12, 0.5);

  EXPECT_EQ(text("cardLadenProgrammieren.title"), "Laden Programmieren");
  EXPECT_EQ(text("ladeprogramm.0"), "Kein Programm");
  EXPECT_EQ(text("ladeprogramm.1"), "");
  EXPECT_EQ(text("wiederholung.1"), "nein");
  EXPECT_EQ(text("klimaStarten.title"), "Klimaanlage");
  EXPECT_EQ(text("klimaanlageHeizung.1"), "aus");
  // The labels as they are written, not in the style's capitals.
  EXPECT_EQ(item("stopButton")->property("font").value<QFont>().capitalization(), QFont::MixedCase);
}

TEST_F(UiTest, StopAndSofortLadenAskTheCycleAtOnceThenSaveAndConfirm) {
  openWindow();
  ui->homePage().minuteTick()->stop();
  auto shown = globals().anzeigeAutoProfile;
  // An end-time program is set in memory first, so the checks can prove that charging now leaves
  // the program in place.
  shown->ladeKlimaKonfig.ladeProgrammArt = LadeProgrammArt::Beenden_am;
  QObject* dialog = named("alertDialog");
  struct Case {
    const char* button;
    bool stop, sofortLaden;
    const char *logLine, *message;
  };
  for (const Case& c :
       {Case{"stopButton", true, false, "Stopp-Button gedrückt", "Laden Stoppen wurde gesendet"},
        Case{"sofortLadenButton", false, true, "Sofort Laden Button gedrückt",
             "Laden Starten wurde gesendet"}}) {
    SCOPED_TRACE(c.button);
    clickOnHome(c.button);
    // Set before anything is awaited: a minute pass during the save already sees it.
    EXPECT_EQ(shown->ladeKlimaKonfig.stop, c.stop);
    EXPECT_EQ(shown->ladeKlimaKonfig.sofortLaden, c.sofortLaden);
    // The newest log line is at the front of the list.
    EXPECT_NE(shown->logging.verbindungen.front().find(c.logLine), std::string::npos);
    ASSERT_TRUE(waitUntil([&] { return isOpen(dialog); }));
    EXPECT_EQ(dialog->property("title").toString(), "Befehl");
    EXPECT_EQ(text("alertDialog.message"), c.message);
    // The stored copy is read only after the dialog shows, because the confirmation follows the
    // save.
    const auto stored = blockOn(dir.core().repository().loadAutoProfile("VF1KNOWN"));
    EXPECT_EQ(stored->ladeKlimaKonfig.stop, c.stop);
    EXPECT_EQ(stored->ladeKlimaKonfig.sofortLaden, c.sofortLaden);
    // Charging now is one charge: the program stays as it was.
    EXPECT_EQ(stored->ladeKlimaKonfig.ladeProgrammArt, LadeProgrammArt::Beenden_am);
    click(item("alertDialog.ok"));
    ASSERT_TRUE(waitUntil([&] { return !isOpen(dialog); }));
  }
}

TEST_F(UiTest, SofortStartenConfirmsOnlyAfterTheCycleSentTheStart) {
  openWindow();
  ui->homePage().minuteTick()->stop();
  chooseInDropdown("Zweitwagen");
  auto shown = globals().anzeigeAutoProfile;
  // This goes to the second car, whose sign-in data lets the cycle send the start to the cloud.
  clickOnHome("sofortStartenButton");
  QObject* dialog = named("alertDialog");
  // Up to 20 seconds are allowed, because the dialog waits for the cycle's pass and the cloud's
  // answer.
  ASSERT_TRUE(waitUntil([&] { return isOpen(dialog); }, std::chrono::seconds(20)));
  // By the time the dialog shows, the cycle has taken the request and the car accepted the
  // start (newest log line first).
  const auto& log = shown->logging.verbindungen;
  ASSERT_GE(log.size(), 3u);
  EXPECT_NE(log[0].find("Klima Start OK"), std::string::npos);
  EXPECT_NE(log[1].find("Klima Start-Sofort"), std::string::npos);
  EXPECT_NE(log[2].find("Klima sofort Start Button gedrückt"), std::string::npos);
  EXPECT_FALSE(shown->ladeKlimaKonfig.klimaSofortStarten);  // used up by the cycle
  EXPECT_EQ(dialog->property("title").toString(), "Befehl");
  EXPECT_EQ(text("alertDialog.message"), "Klima Starten wurde gesendet");
  // The start command may be logged by the cloud a little after the dialog appears, hence the
  // wait.
  EXPECT_TRUE(waitUntil([&] {
    const auto commands = cloud->commands("VF1SIM");
    return std::any_of(commands.begin(), commands.end(),
                       [](const sim::ReceivedCommand& c) { return c.action == "hvac-start"; });
  }));
}

TEST_F(UiTest, ClimateFormEditsTheCarAtOnceAndOnlySpeichernSaves) {
  openWindow();
  ui->homePage().minuteTick()->stop();
  auto shown = globals().anzeigeAutoProfile;
  const auto stored = [&] { return blockOn(dir.core().repository().loadAutoProfile("VF1KNOWN")); };

  clickOnHome("konfigurierenButton");
  ASSERT_TRUE(waitUntil([&] { return stackDepth() == 2; }));
  EXPECT_EQ(text("screenTitle"), "Klimaanlage Programmieren");
  // The entry with index 2 sets the count to 3.
  click(item("anzahlKlimaAufrufe.2"));
  EXPECT_EQ(shown->ladeKlimaKonfig.anzahlKlimaAufrufe, 3);
  click(item("abbruchButton"));
  ASSERT_TRUE(waitUntil([&] { return stackDepth() == 1; }));
  // "abbruchButton" leaves the form but keeps the edit on the shown profile; storage still holds
  // 1.
  EXPECT_EQ(shown->ladeKlimaKonfig.anzahlKlimaAufrufe, 3);  // kept in memory, not saved
  EXPECT_EQ(stored()->ladeKlimaKonfig.anzahlKlimaAufrufe, 1);

  clickOnHome("konfigurierenButton");
  ASSERT_TRUE(waitUntil([&] { return stackDepth() == 2; }));
  click(item("klimaProgramm.2"));  // Einmalig
  // Choosing a one-time program and then no program leaves repetition switched off.
  click(item("klimaProgramm.0"));  // then Kein Programm: the repetition stays off
  EXPECT_EQ(shown->ladeKlimaKonfig.klimaProgramm, KlimaProgramm::Kein_Programm);
  EXPECT_FALSE(shown->ladeKlimaKonfig.wiederholungKlimaprogramm);
  click(item("speichernButton"));
  ASSERT_TRUE(waitUntil([&] { return stackDepth() == 1; }));
  EXPECT_EQ(stored()->ladeKlimaKonfig.anzahlKlimaAufrufe, 3);
  EXPECT_EQ(stored()->ladeKlimaKonfig.klimaProgramm, KlimaProgramm::Kein_Programm);
}

// Another writer holds the car's document, so a save on the user's action fails: the store's
// error shows under the action's title instead of the confirmation, and the form stays open.
TEST_F(UiTest, AFailedSaveOnAUsersActionShowsTheStoresError) {
  openWindow();
  ui->homePage().minuteTick()->stop();
  SimpleDataBase* carData = blockOn(dir.database().ensureDbCarDataInitialized());
  const std::string collection(SimpleDataBaseService::kAutoProfile);
  // Drops the test's own lock on the car's document and takes it again. It returns whether taking
  // it worked, so the app's next save finds the document held by another writer.
  const auto holdFreshLock = [&] {
    blockOn(carData->releaseWriteLock("VF1KNOWN", collection));
    return blockOn(carData->acquireWriteLock("VF1KNOWN", collection));
  };
  QObject* dialog = named("alertDialog");
  const auto expectStoreError = [&](const QString& title) {
    ASSERT_TRUE(waitUntil([&] { return isOpen(dialog); }));
    EXPECT_EQ(dialog->property("title").toString(), title);
    // Only the start of the store's error is compared, so extra detail in the message does not
    // matter.
    EXPECT_THAT(text("alertDialog.message"), HasSubstr("Could not acquire write lock"));
    click(item("alertDialog.ok"));
    ASSERT_TRUE(waitUntil([&] { return !isOpen(dialog); }));
  };

  ASSERT_TRUE(holdFreshLock());
  clickOnHome("stopButton");
  expectStoreError("Stopp");

  ASSERT_TRUE(holdFreshLock());
  clickOnHome("konfigurierenButton");
  ASSERT_TRUE(waitUntil([&] { return stackDepth() == 2; }));
  click(item("speichernButton"));
  expectStoreError("Speichern");
  // After the failed save the form must still be open at depth 2.
  EXPECT_EQ(stackDepth(), 2);
  // The lock is released at the end, so nothing stays held for the shutdown.
  blockOn(carData->releaseWriteLock("VF1KNOWN", collection));
}

TEST_F(UiTest, ChargeFormWritesItsFieldsBackWhenLeft) {
  openWindow();
  ui->homePage().minuteTick()->stop();
  auto shown = globals().anzeigeAutoProfile;
  // The program's time is kept before the form opens, so the test can check that hiding the picker
  // keeps it.
  const DateTime programTime = shown->ladeKlimaKonfig.ladenDatumZeit;
  clickOnHome("einrichtenButton");
  ASSERT_TRUE(waitUntil([&] { return stackDepth() == 2; }));
  EXPECT_EQ(text("screenTitle"), "Ladekonfiguration");

  click(item("ladebegrenzung.2"));  // 90
  // A right click relabels, as a long press does; the chooser works on the latest copy.
  QQuickItem* fifth = item("ladebegrenzung.4");
  // The click position is the centre of the fifth option, mapped into window coordinates.
  QTest::mouseClick(ui->window(), Qt::RightButton, Qt::NoModifier,
                    fifth->mapToScene(QPointF(fifth->width() / 2, fifth->height() / 2)).toPoint());
  QObject* relabel = named("beschriftungDialog");
  ASSERT_TRUE(waitUntil([&] { return isOpen(relabel); }));
  EXPECT_EQ(text("beschriftungDialog.field"), "97");
  EXPECT_EQ(named("beschriftungDialog.field")->property("maximumLength").toInt(), 3);
  named("beschriftungDialog.field")->setProperty("text", "75");
  click(item("beschriftungDialog.ok"));
  ASSERT_TRUE(waitUntil([&] { return !isOpen(relabel); }));
  EXPECT_EQ(text("ladebegrenzung.4"), "75");
  // The new label shows at once, but the limit of the shown profile stays 80 until the form is
  // left.
  EXPECT_EQ(shown->config.ladebegrenzung, 80);  // nothing reaches the car before leaving

  // F2 edits the last program option; the percentage dialog stays open until 0 to 100.
  item("ladeprogrammArt.3")->forceActiveFocus(Qt::TabFocusReason);
  QTest::keyClick(ui->window(), Qt::Key_F2);
  QObject* percent = named("prozentDialog");
  ASSERT_TRUE(waitUntil([&] { return isOpen(percent); }));
  // Above 100, below 0, not an integer, or empty: each input keeps the dialog open.
  for (const char* refused : {"101", "-1", "7.5", ""}) {
    named("prozentDialog.field")->setProperty("text", refused);
    click(item("prozentDialog.ok"));
    QTest::qWait(50);
    EXPECT_TRUE(isOpen(percent)) << refused;
  }
  named("prozentDialog.field")->setProperty("text", "100");
  click(item("prozentDialog.ok"));
  ASSERT_TRUE(waitUntil([&] { return !isOpen(percent); }));
  EXPECT_EQ(text("ladeprogrammArt.3"), "Beenden100 am");

  // Hiding the picker keeps the program's time.
  EXPECT_TRUE(item("ladenDatumZeit")->isVisible());
  click(item("datumAnzeigeLaden.switch"));
  EXPECT_FALSE(item("ladenDatumZeit")->isVisible());
  // This switch writes to the local data, not to the car profile, as the check after leaving
  // shows.
  click(item("benachrichtigeBeiAkkuVoll.switch"));

  pressBack();
  EXPECT_EQ(shown->config.ladebegrenzung, 90);
  EXPECT_EQ(shown->config.ladebegrenzungB5, 75);
  EXPECT_EQ(shown->config.beendenXAm, 100);
  EXPECT_FALSE(shown->config.datumAnzeigeLaden);
  EXPECT_EQ(shown->ladeKlimaKonfig.ladenDatumZeit, programTime);
  EXPECT_TRUE(globals().lokaleDaten->benachrichtigungConfig.benachrichtigeBeiAkkuVoll);
  // Storage is written after leaving the form, so the stored copy is polled until both values
  // arrive.
  ASSERT_TRUE(waitUntil([&] {
    const auto stored = blockOn(dir.core().repository().loadAutoProfile("VF1KNOWN"));
    return stored->config.ladebegrenzung == 90 && stored->config.beendenXAm == 100;
  }));
}

TEST_F(UiTest, ServerContactHoursDialogStoresOneForAnEmptyEntry) {
  openWindow();
  ui->homePage().minuteTick()->stop();
  auto shown = globals().anzeigeAutoProfile;
  QMetaObject::invokeMethod(named("menuEntry.Unterbrechung"), "triggered");
  ASSERT_TRUE(waitUntil([&] { return stackDepth() == 2; }));
  EXPECT_EQ(text("cardDaciaServerAbfrage.title"), "Dacia-Server Kontakt");
  EXPECT_EQ(text("kontaktMode.2"), "3 Std. Aus");
  EXPECT_FALSE(item("ausgeschaltetBis.0")->isVisible());

  item("kontaktMode.2")->forceActiveFocus(Qt::TabFocusReason);
  QTest::keyClick(ui->window(), Qt::Key_F2);
  QObject* hours = named("stundenDialog");
  ASSERT_TRUE(waitUntil([&] { return isOpen(hours); }));
  // An empty entry is accepted and stored as 1 hour, which also relabels the option "1 Std. Aus".
  named("stundenDialog.field")->setProperty("text", "");
  click(item("stundenDialog.ok"));
  ASSERT_TRUE(waitUntil([&] { return !isOpen(hours); }));
  EXPECT_EQ(shown->config.daciaAbfrageAusStd, 1);
  EXPECT_EQ(text("kontaktMode.2"), "1 Std. Aus");
  EXPECT_EQ(shown->config.daciaKontaktMode, DaciaKontaktMode::An);  // the mode stays

  // Only clicking the option changes the mode; that also shows the "off until" line.
  click(item("kontaktMode.2"));
  EXPECT_EQ(shown->config.daciaKontaktMode, DaciaKontaktMode::Stunden);
  EXPECT_TRUE(item("ausgeschaltetBis.0")->isVisible());
  EXPECT_EQ(text("ausgeschaltetBis.0"), "Ausgeschaltet bis:");
  // The stored mode and hours are polled, because the save follows the click.
  ASSERT_TRUE(waitUntil([&] {
    const auto stored = blockOn(dir.core().repository().loadAutoProfile("VF1KNOWN"));
    return stored->config.daciaKontaktMode == DaciaKontaktMode::Stunden &&
           stored->config.daciaAbfrageAusStd == 1;
  }));
}

TEST_F(UiTest, SofortLadenOnAPausedCarMakesItChargeAtTheNextPass) {
  openWindow();
  ui->homePage().minuteTick()->stop();
  chooseInDropdown("Zweitwagen");
  auto shown = globals().anzeigeAutoProfile;
  // With the tick stopped, the test runs each pass itself by calling ablauf directly, so the exact
  // pass that acts on each button is known.
  SequenzManager& cycle = dir.core().sequenzManager();
  QObject* dialog = named("alertDialog");
  const auto press = [&](const char* button) {
    clickOnHome(button);
    ASSERT_TRUE(waitUntil([&] { return isOpen(dialog); }));
    click(item("alertDialog.ok"));
    ASSERT_TRUE(waitUntil([&] { return !isOpen(dialog); }));
  };
  // The cloud's car must be charging at the start, so that the stop can pause it.
  ASSERT_TRUE(cloud->car("VF1SIM").charging);
  press("stopButton");
  blockOn(cycle.ablauf(shown));
  ASSERT_TRUE(cloud->car("VF1SIM").paused);

  press("sofortLadenButton");
  // The next pass after the second button must end the pause and leave the car charging.
  blockOn(cycle.ablauf(shown));
  EXPECT_FALSE(cloud->car("VF1SIM").paused);
  EXPECT_TRUE(cloud->car("VF1SIM").charging);
}

}  // namespace
}  // namespace voltaro
