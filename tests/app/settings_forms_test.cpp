// The settings forms and info screens in the main window, offscreen, against the simulated cloud:
// what the owner types, sees and keeps. Every QML warning fails the test that caused it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QUrlQuery>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/app_shell.h"
#include "app/desktop_actions.h"
#include "app/forms/form_config.h"
#include "app/forms/form_fahrt_tabelle.h"
#include "app/ladescreen_service.h"
#include "app/my_app.h"
#include "app/my_home_page.h"
#include "app/theme_notifier.h"
#include "core/app_initializer_service.h"
#include "core/automation/scheduler.h"
#include "core/globals.h"
#include "core/repository/auto_profile_repository.h"
#include "core/support/block_on.h"
#include "core/support/clock.h"
#include "core/support/settings.h"
#include "sim/car_cloud.h"
#include "tests/app/german_texts.h"
#include "tests/support/qml_warnings.h"
#include "tests/support/qml_window.h"
#include "tests/support/temp_data_dir.h"

namespace voltaro {
namespace {

using testing::click;
using testing::de;
using testing::findNamed;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using testing::waitUntil;

// The account the simulated cloud accepts and its one car; SetUp stores that car under kVin as
// both its id and its VIN, so stored(kVin) finds it.
constexpr const char* kEmail = "owner@example.com";
constexpr const char* kPassword = "geheim";
constexpr const char* kVin = "VF1FORM";

// Each test gets a fresh temporary data directory holding one stored car, a simulated cloud that
// knows the car's account, and desktop actions that record URLs and exit codes instead of acting
// on them; the window opens only when the test calls openWindow.
class SettingsFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cloud = std::make_unique<sim::CarCloud>();
    cloud->addAccount(kEmail, kPassword);
    cloud->addCar(kEmail, kVin, 60, false);
    // The app's service settings come from the simulated cloud, so the cloud has to exist first;
    // TearDown puts the defaults back after the cloud is reset.
    installServiceSettings(cloud->settings());
    auto car = AutoProfile::createShared();
    car->id = kVin;
    car->daciaAnmeldedaten.vin = kVin;
    car->daciaAnmeldedaten.autoName = "Familienauto";
    car->daciaAnmeldedaten.daciaName = kEmail;
    car->daciaAnmeldedaten.daciaPasswort = kPassword;
    car->config.zyklus = 5;
    // prepare runs before the save, so whatever a subclass puts into the car is what start-up
    // loads; SetUp runs after construction, so the virtual call reaches the subclass override.
    prepare(*car);
    blockOn(dir.database().saveAutoProfile(car));
    // From the store alone: no fetch, so the car's log and its sign-in allowance are as stored.
    blockOn(AppInitializerService::startUpFromStore(dir.core()));
    // The preferences file lives in the temporary directory, where the theme tests read back what
    // was written.
    preferences = std::make_unique<QSettings>(
        QString::fromStdString((dir.root() / "preferences.ini").string()), QSettings::IniFormat);
    // The replacement actions capture this, so the saved pair must be restored in TearDown before
    // the fixture is gone; opening a URL reports success (true) and only records it, and exit only
    // records its code.
    savedActions_ = desktopActions();
    desktopActions() = {[this](const QUrl& url) {
                          opened.push_back(url);
                          return true;
                        },
                        [this](int code) { exitCodes.push_back(code); }};
  }

  void TearDown() override {
    if (ui) {
      // The minute scheduler is stopped and awaited until idle before the window is destroyed, so
      // a pass still in flight finishes while the window and car still exist.
      if (MinuteScheduler* tick = ui->homePage().minuteTick()) {
        tick->stop();
        blockOn(tick->idle());
      }
      ui.reset();
    }
    desktopActions() = savedActions_;
    clock::install(nullptr);
    cloud.reset();
    installServiceSettings(ServiceSettings::defaults());
    // Checked last, after the window is gone, so warnings raised while it is torn down also fail
    // the test.
    EXPECT_THAT(warnings.all(), IsEmpty());
  }

  // The stored car before the window starts; a test adds what it needs.
  virtual void prepare(AutoProfile&) {}

  void openWindow() {
    ui = std::make_unique<MyApp>(dir.core(), *preferences, [] {});
    // Watching starts right after the engine exists, so warnings from loading the first page are
    // caught too.
    warnings.watch(ui->engine());
    // An ASSERT here leaves only this helper; the failure is still recorded and the test goes on.
    ASSERT_NE(ui->window(), nullptr);
    ui->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->window()));
    // The forms are about what the owner does; a minute pass in between would only blur it.
    ui->homePage().minuteTick()->stop();
  }

  void openScreen(const QString& route) {
    emit ui->shell().routeRequested(route);
    // Depth 2 means the home page plus the requested screen; the route is printed when it never
    // opens.
    ASSERT_TRUE(waitUntil([&] { return stackDepth() == 2; })) << route.toStdString();
  }

  QObject* named(const QString& name) const { return findNamed(ui->window(), name); }
  QQuickItem* item(const QString& name) const { return qobject_cast<QQuickItem*>(named(name)); }
  QString text(const QString& name) const {
    QObject* o = named(name);
    // A missing item yields a placeholder that matches no expected text, so the failure names the
    // item instead of dereferencing null.
    return o ? o->property("text").toString() : "<" + name + " missing>";
  }
  bool shows(const QString& name) const {
    QQuickItem* i = item(name);
    return i && i->isVisible();
  }
  int stackDepth() const {
    QObject* stack = named("stack");
    // A transition still in progress is waited out before the depth is read; if busy never clears,
    // the depth is read anyway.
    waitUntil([&] { return !stack->property("busy").toBool(); });
    return stack->property("depth").toInt();
  }

  // Types as the owner does: into the focused field, key by key.
  void type(const QString& field, const QString& keys) {
    QQuickItem* input = item(field);
    ASSERT_NE(input, nullptr) << field.toStdString();
    input->forceActiveFocus(Qt::TabFocusReason);
    // The cursor goes to the end so the keys are appended to what the field holds, as the
    // expectations assume (6 then a gives "6a").
    input->setProperty("cursorPosition", input->property("text").toString().size());
    // Each key is sent as its Latin-1 code, so only Latin-1 characters can be typed this way.
    for (const QChar key : keys) QTest::keyClick(ui->window(), key.toLatin1());
  }
  // Empties the field as select-all and delete would.
  void clear(const QString& field) {
    QQuickItem* input = item(field);
    ASSERT_NE(input, nullptr) << field.toStdString();
    input->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(ui->window(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(ui->window(), Qt::Key_Backspace);
  }
  void retype(const QString& field, const QString& keys) {
    clear(field);
    type(field, keys);
  }
  void paste(const QString& field, const QString& clip) {
    // The clipboard is filled before the field is emptied, so Ctrl+V delivers the whole text in
    // one go instead of key by key.
    QGuiApplication::clipboard()->setText(clip);
    clear(field);
    QTest::keyClick(ui->window(), Qt::Key_V, Qt::ControlModifier);
  }

  void pressBack() { click(item("backButton")); }
  void leaveScreen() {
    pressBack();
    ASSERT_TRUE(waitUntil([&] { return stackDepth() == 1; }));
  }
  bool dialogOpen(const QString& name) const {
    QObject* dialog = named(name);
    return dialog && dialog->property("visible").toBool();
  }
  // Clicks the button of a dialog or menu once it is open; false when it never opened.
  [[nodiscard]] bool answer(const QString& button) {
    if (!waitUntil([&] { return shows(button); })) return false;
    click(item(button));
    return true;
  }

  // The car the app is displaying right now; tests change it directly to play what the running app
  // would do meanwhile.
  std::shared_ptr<AutoProfile> shown() const { return globals().anzeigeAutoProfile; }
  std::shared_ptr<AutoProfile> stored(const std::string& id) {
    // Reads through the repository by id on every call; null means no car is stored under that id.
    return blockOn(dir.core().repository().loadAutoProfile(id));
  }

  testing::QmlWarnings warnings;
  // dir is declared before preferences and ui, so it outlives both; the preferences file and the
  // databases live in it.
  testing::TempDataDir dir;
  std::unique_ptr<sim::CarCloud> cloud;
  std::unique_ptr<QSettings> preferences;
  std::unique_ptr<MyApp> ui;
  std::vector<QUrl> opened;
  std::vector<int> exitCodes;

 private:
  DesktopActions savedActions_;
};

// ---- settings form -------------------------------------------------------------------------

TEST(ConfigInputLimits, DigitsAndTheConsumptionPattern) {
  // Non-digits are dropped first and the rest is cut to the given count: "1a2-3" with 3 keeps
  // "123" and "123456" with 5 keeps "12345".
  EXPECT_EQ(digitsOnly("1a2-3", 3), "123");
  EXPECT_EQ(digitsOnly("123456", 5), "12345");
  EXPECT_EQ(digitsOnly("", 2), "");
  // The longest leading number with at most one point is kept: "14.5.3" stops at the second point
  // and gives "14.5", ".5" may start with its point, and "1a4" stops at the letter.
  EXPECT_EQ(decimalPrefix("14.5.3"), "14.5");
  EXPECT_EQ(decimalPrefix("14.5."), "14.5");
  EXPECT_EQ(decimalPrefix(".5"), ".5");
  EXPECT_EQ(decimalPrefix("1a4"), "1");
  EXPECT_EQ(decimalPrefix("x14"), "");
}

TEST_F(SettingsFormsTest, ConfigFieldsCheckAsTypedAndKeepWhatParsed) {
  openWindow();
  const QString gr0 = de().bitteEineZahlGr0Eingeben();
  openScreen("/FormConfig");
  EXPECT_EQ(text("screenTitle"), "Konfiguration");
  // 14.5 is the stored consumption the form opens with.
  EXPECT_EQ(text("durchschnittsVerbrauch.field"), "14.5");
  EXPECT_FALSE(shows("statistikEintraege.message"));  // no message before the first edit

  // A zero or an empty field in "Statistikeinträge" is refused and the previous number stays.
  retype("statistikEintraege.field", "0");
  EXPECT_EQ(text("statistikEintraege.message"), gr0);
  clear("statistikEintraege.field");
  EXPECT_EQ(text("statistikEintraege.message"), gr0);
  // Likewise the redraw period, which the home screen needs at least 1 for.
  retype("sekundenRefreshScreen.field", "0");
  EXPECT_EQ(text("sekundenRefreshScreen.message"), gr0);
  // The live car keeps its previous 30 while the field shows the refused 0.
  EXPECT_EQ(shown()->config.sekundenRefreshScreen, 30);

  // A new query period reaches the running car at once, with the restart notice until the next
  // check; a letter after it is refused and the 6 stays.
  retype("zyklus.field", "6");
  EXPECT_EQ(text("zyklus.message"), de().bitteAppBeendenUndNeuStarten());
  // The car started with 5 from SetUp; 6 reaches the live car while the form is still open.
  EXPECT_EQ(shown()->config.zyklus, 6);
  retype("deltaLadeMinuten.field", "45");
  EXPECT_FALSE(shows("zyklus.message"));
  type("zyklus.field", "a");
  // The field keeps the letter as typed, but the car keeps its 6 (checked after leaving).
  EXPECT_EQ(text("zyklus.field"), "6a");
  EXPECT_EQ(text("zyklus.message"), gr0);

  // Input limits: the pasted 14.5.3 leaves 14.5, a second point is dropped; digits only, and
  // no more of them than the field takes.
  paste("durchschnittsVerbrauch.field", "14.5.3");
  EXPECT_EQ(text("durchschnittsVerbrauch.field"), "14.5");
  type("durchschnittsVerbrauch.field", ".7");
  // After the paste the field holds 14.5; the typed point would be a second one and is refused, so
  // only the 7 is added.
  EXPECT_EQ(text("durchschnittsVerbrauch.field"), "14.57");
  retype("loglaenge.field", "12a34567");
  // Typed key by key: the a is dropped, and after 1, 2, 3, 4, 5 the field takes no more, so 6 and
  // 7 are refused.
  EXPECT_EQ(text("loglaenge.field"), "12345");
  retype("sekundenBefehl.field", "123");
  // This field takes two digits, so the 3 of 123 is refused.
  EXPECT_EQ(text("sekundenBefehl.field"), "12");
  clear("neustartMinuten.field");
  EXPECT_EQ(text("neustartMinuten.message"), de().bitteAnzahlDerDeltaMinutenAngeben());
  clear("durchschnittsVerbrauch.field");
  EXPECT_EQ(text("durchschnittsVerbrauch.message"), de().bitteDenVerbrauchAngeben());

  // Unlike the query period, the other fields reach the live car only on leaving; until then it
  // keeps 60.
  EXPECT_EQ(shown()->config.deltaLadeMinuten, 60);  // the copy reaches the car on leaving
  leaveScreen();
  const Config& config = shown()->config;
  // Both the refused 0 and the empty field left the previous 50 in place.
  EXPECT_EQ(config.statistikEintraege, 50);
  EXPECT_EQ(config.sekundenRefreshScreen, 30);
  EXPECT_EQ(config.zyklus, 6);
  EXPECT_EQ(config.deltaLadeMinuten, 45);
  EXPECT_DOUBLE_EQ(config.durchschnittsVerbrauch, 14.57);
  EXPECT_EQ(config.loglaenge, 12345);
  // The log length is copied into the car's logging too, not only its config.
  EXPECT_EQ(shown()->logging.loglaenge, 12345);
  EXPECT_EQ(config.sekundenBefehl, 12);
  EXPECT_EQ(config.neustartMinuten, 60);  // the emptied field kept its number
  // Saving happens after leaving and is not awaited by the form, so the test polls the store.
  ASSERT_TRUE(waitUntil([&] { return stored(kVin)->config.loglaenge == 12345; }));
  EXPECT_EQ(stored(kVin)->config.zyklus, 6);
}

TEST_F(SettingsFormsTest, ConfigLeavingKeepsTheCyclesChangesAndRestartsTheRedraw) {
  openWindow();
  // Opened from the menu entry rather than by route, which has to reach the same screen.
  QMetaObject::invokeMethod(named("menuEntry.Konfiguration"), "triggered");
  ASSERT_TRUE(waitUntil([&] { return stackDepth() == 2; }));
  retype("sekundenRefreshScreen.field", "10");
  EXPECT_EQ(text("sekundenRefreshScreen.message"), de().bitteAppBeendenUndNeuStarten());
  // One click turns logGenau off, so the car starts with it on.
  click(item("logGenau.switch"));
  // Meanwhile a minute pass ends an off-period and a command is counted in the live record.
  shown()->config.daciaKontaktMode = DaciaKontaktMode::Aus;
  shown()->config.ladebegrenzung = 90;
  // Leaving must not overwrite these two live changes with the values the form held.
  leaveScreen();
  const Config& config = shown()->config;
  EXPECT_EQ(config.daciaKontaktMode, DaciaKontaktMode::Aus);
  EXPECT_EQ(config.ladebegrenzung, 90);
  EXPECT_FALSE(config.logGenau);
  EXPECT_EQ(config.sekundenRefreshScreen, 10);
  // The home page restarts its redraw timer with the new period; this happens asynchronously,
  // hence the wait.
  EXPECT_TRUE(waitUntil([&] { return ui->homePage().redrawPeriodSeconds() == 10; }));
}

// Whether the databases hold a compressed document.
bool storedCompressed(const testing::TempDataDir& dir) {
  for (const auto& file : dir.files()) {
    // Any file in the data directory with the extension .gzip counts.
    if (file.extension() == ".gzip") return true;
  }
  return false;
}

TEST_F(SettingsFormsTest, CompressionSwitchesOnlyWhenItDiffersFromTheStart) {
  openWindow();
  // false runs first: on and off again leaves compression at its start value and nothing switches;
  // the true pass then starts from that same off state, so switching it on differs from the start.
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "on" : "on and off again");
    openScreen("/FormConfig");
    click(item("compressDatabase.switch"));
    if (!keep) click(item("compressDatabase.switch"));
    leaveScreen();
    EXPECT_EQ(shown()->config.compressDatabase, keep);
    // For false, waitUntil spends its full two seconds looking for a .gzip file that must not
    // appear and false then passes; for true it returns as soon as one exists.
    QTest::qWait(300);
    EXPECT_EQ(waitUntil([&] { return storedCompressed(dir); }, std::chrono::seconds(2)), keep);
  }
}

// ---- login data ------------------------------------------------------------------------------

TEST_F(SettingsFormsTest, ANewCarGetsItsLoginDataAndIsStoredUnderItsVin) {
  cloud->addAccount("zweit@example.com", "passwort2");
  cloud->addCar("zweit@example.com", "VF1NEU");
  openWindow();
  // Activating entry 2 of the car dropdown opens the sign-in form for a new car, which starts with
  // placeholder data.
  QMetaObject::invokeMethod(named("autoProfileDropdown"), "activated", Q_ARG(int, 2));
  ASSERT_TRUE(waitUntil([&] { return stackDepth() == 2; }));
  EXPECT_EQ(text("screenTitle"), "Dacia-Anmeldedaten");
  retype("autoName.field", "Neuer");
  retype("daciaName.field", "zweit@example.com");
  retype("daciaPasswort.field", "passwort2");
  retype("vin.field", "VF1NEU");
  QMetaObject::invokeMethod(named("country"), "activated", Q_ARG(int, 3));  // GB
  click(item("loginServerAuswahl.2"));
  click(item("tokenModeAuswahl.1"));
  leaveScreen();
  // The new car becomes the displayed one once it is saved under its VIN.
  ASSERT_TRUE(waitUntil([&] { return shown() && shown()->id == "VF1NEU"; }));
  const auto car = stored("VF1NEU");
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->daciaAnmeldedaten.autoName, "Neuer");
  EXPECT_EQ(car->daciaAnmeldedaten.daciaPasswort, "passwort2");
  EXPECT_EQ(car->daciaAnmeldedaten.country, "GB");
  EXPECT_EQ(car->daciaAnmeldedaten.loginServerAuswahl, 2);
  EXPECT_EQ(car->daciaAnmeldedaten.tokenModeAuswahl, 2);
  EXPECT_EQ(stored("1234"), nullptr);  // the placeholder id went with the VIN change
  // The car from SetUp plus the new one.
  EXPECT_EQ(globals().autoProfiles.size(), 2u);
  // The first car still lends the proxy account its login.
  EXPECT_EQ(globals().proxyServerGlobalConfig->dbUserName, kEmail);
}

TEST_F(SettingsFormsTest, ChangingTheVinMovesTheStoredCarAndTheProxyAccountFollowsTheFirstCar) {
  openWindow();
  openScreen("/FormDaciaAnmeldedaten");
  // The form opens filled with the stored password.
  EXPECT_EQ(text("daciaPasswort.field"), kPassword);
  retype("vin.field", "VF1ANDERS");
  retype("daciaName.field", "neu@example.com");
  leaveScreen();
  EXPECT_EQ(shown()->id, "VF1ANDERS");
  // The record under the old VIN is gone, not copied.
  EXPECT_EQ(stored(kVin), nullptr);
  ASSERT_NE(stored("VF1ANDERS"), nullptr);
  EXPECT_EQ(stored("VF1ANDERS")->daciaAnmeldedaten.daciaName, "neu@example.com");
  EXPECT_EQ(globals().proxyServerGlobalConfig->dbUserName, "neu@example.com");
  // Only the name was edited, so the proxy keeps the first car's unchanged password.
  EXPECT_EQ(globals().proxyServerGlobalConfig->dbPasswort, kPassword);
}

TEST_F(SettingsFormsTest, LeavingWithAFailedCheckAsksBeforeTheTypedInputIsDropped) {
  openWindow();
  openScreen("/FormDaciaAnmeldedaten");
  EXPECT_FALSE(shows("vin.message"));
  retype("daciaPasswort.field", "neuesGeheimnis");
  // A trailing space makes the VIN check fail, which is what makes leaving ask first.
  type("vin.field", " ");
  EXPECT_EQ(text("vin.message"), "Bitte keine Leerzeichen am Anfang und Ende");

  pressBack();
  ASSERT_TRUE(waitUntil([&] { return dialogOpen("confirmDialog"); }));
  EXPECT_EQ(named("confirmDialog")->property("title").toString(), de().aenderungenVerwerfen());
  // The question must not echo the typed password.
  EXPECT_THAT(text("confirmDialog.message").toStdString(), Not(HasSubstr("neuesGeheimnis")));
  ASSERT_TRUE(answer("confirmDialog.no"));  // stay in the form: what was typed is still there
  ASSERT_TRUE(waitUntil([&] { return !dialogOpen("confirmDialog"); }));
  EXPECT_EQ(stackDepth(), 2);
  EXPECT_EQ(text("daciaPasswort.field"), "neuesGeheimnis");
  // Both typed values survive the cancelled leave, including the trailing space.
  EXPECT_EQ(text("vin.field"), QString(kVin) + " ");

  pressBack();
  ASSERT_TRUE(answer("confirmDialog.yes"));  // drop the changes: nothing is written or saved
  ASSERT_TRUE(waitUntil([&] { return stackDepth() == 1; }));
  EXPECT_EQ(shown()->daciaAnmeldedaten.daciaPasswort, kPassword);
  EXPECT_EQ(shown()->daciaAnmeldedaten.vin, kVin);
  EXPECT_EQ(stored(kVin)->daciaAnmeldedaten.daciaPasswort, kPassword);

  // A screen left untouched closes at once, whatever its checks say.
  shown()->daciaAnmeldedaten.autoName.clear();
  openScreen("/FormDaciaAnmeldedaten");
  leaveScreen();
  EXPECT_FALSE(dialogOpen("confirmDialog"));
}

TEST_F(SettingsFormsTest, EmptyFieldsShowTheirMessagesAndThePasswordEyeShowsIt) {
  openWindow();
  openScreen("/FormDaciaAnmeldedaten");
  const std::vector<std::pair<QString, QString>> emptied{
      {"autoName", "Einen Namen für das Auto bitte eingeben"},
      {"daciaName", de().bitteEinenBenutzernamenEingeben()},
      {"daciaPasswort", de().bitteEinPasswortEingeben()},
      {"vin", de().bitteVINEingeben()},
  };
  for (const auto& [field, message] : emptied) {
    clear(field + ".field");
    EXPECT_EQ(text(field + ".message"), message) << field.toStdString();
  }
  // echoMode 2 and 0 are Qt's Password and Normal echo modes.
  QObject* password = named("daciaPasswort.field");
  EXPECT_EQ(password->property("echoMode").toInt(), 2);  // hidden
  click(item("daciaPasswort.eye"));
  EXPECT_EQ(password->property("echoMode").toInt(), 0);  // shown
  click(item("daciaPasswort.eye"));
  EXPECT_EQ(password->property("echoMode").toInt(), 2);
}

TEST_F(SettingsFormsTest, SignInTestReportsUnderTheOverlayAndLeavesTheCarsDataAlone) {
  openWindow();
  openScreen("/FormDaciaAnmeldedaten");
  retype("daciaPasswort.field", "falschesPasswort");
  click(item("testAnmeldung"));
  // The overlay is already up right after the click, so the sign-in runs while the test waits; the
  // wrong password makes it fail.
  EXPECT_TRUE(ui->shell().ladescreenService().active());
  ASSERT_TRUE(waitUntil([&] { return dialogOpen("alertDialog"); }, std::chrono::seconds(15)));
  EXPECT_FALSE(ui->shell().ladescreenService().active());
  EXPECT_EQ(named("alertDialog")->property("title").toString(), de().anmeldeProbleme());
  EXPECT_THAT(text("alertDialog.message").toStdString(), Not(IsEmpty()));
  // Neither the alert nor any connection log line may echo the password that was tried.
  EXPECT_THAT(text("alertDialog.message").toStdString(), Not(HasSubstr("falschesPasswort")));
  // Testing the sign-in does not write the form's password to the live car.
  EXPECT_EQ(shown()->daciaAnmeldedaten.daciaPasswort, kPassword);
  for (const std::string& line : shown()->logging.verbindungen) {
    EXPECT_THAT(line, Not(HasSubstr("falschesPasswort")));
  }
  click(item("alertDialog.ok"));
  ASSERT_TRUE(waitUntil([&] { return !dialogOpen("alertDialog"); }));
  // The form stays open after the alert is closed.
  EXPECT_EQ(stackDepth(), 2);
}

TEST_F(SettingsFormsTest, ASuccessfulSignInTestKeepsItsTokenWhenTheFormIsSaved) {
  openWindow();
  // The token the car had before the sign-in test.
  const std::string tokenBefore = shown()->daciaAnmeldedaten.id_token;
  openScreen("/FormDaciaAnmeldedaten");
  click(item("testAnmeldung"));
  ASSERT_TRUE(waitUntil([&] { return dialogOpen("alertDialog"); }, std::chrono::seconds(15)));
  EXPECT_EQ(named("alertDialog")->property("title").toString(), de().daciaAnmeldung());
  EXPECT_EQ(text("alertDialog.message"), de().allesOk());
  EXPECT_EQ(shown()->daciaAnmeldedaten.id_token, tokenBefore);  // only the copy signed in
  click(item("alertDialog.ok"));
  ASSERT_TRUE(waitUntil([&] { return !dialogOpen("alertDialog"); }));
  leaveScreen();
  EXPECT_THAT(shown()->daciaAnmeldedaten.id_token, Not(IsEmpty()));
  // The new token from the successful test is kept when the form is left, and also saved.
  EXPECT_NE(shown()->daciaAnmeldedaten.id_token, tokenBefore);
  EXPECT_EQ(stored(kVin)->daciaAnmeldedaten.id_token, shown()->daciaAnmeldedaten.id_token);
}

// ---- log -------------------------------------------------------------------------------------

class LogScreenTest : public SettingsFormsTest {
 protected:
  void prepare(AutoProfile& car) override {
    // Both log lengths are set to 10000, above the 5000 lines the longest subclass prepares.
    car.config.loglaenge = 10000;
    car.logging.loglaenge = 10000;
    // Pushed from the highest number down, so the first entry is "Zeile 120" and the last "Zeile
    // 1".
    for (int i = lines; i > 0; --i)
      car.logging.verbindungen.push_back("Zeile " + std::to_string(i));
    car.logging.proxyLog = {"Proxy eins", "Proxy zwei"};
  }
  // Read by prepare during SetUp; a subclass constructor may change it first, since construction
  // precedes SetUp.
  int lines = 120;
};

TEST_F(LogScreenTest, OpensOnTheLocalLogCopiesCountsAndDeletes) {
  // The fixed clock makes the deletion line read "05.03 14:07 Log gelöscht".
  clock::install(std::make_shared<ManualClock>(DateTime::fromLocal(2025, 3, 5, 14, 7, 30)));
  openWindow();
  openScreen("/FormInfos");
  EXPECT_EQ(text("screenTitle"), "Log der Verbindungen");
  EXPECT_EQ(named("logLines")->property("count").toInt(), 120);
  EXPECT_EQ(text("zeilen"), "120");
  EXPECT_EQ(named("zeilen")->property("maximumLength").toInt(), 3);
  type("zeilen", "5");
  // The field takes three characters and already holds three, so the typed 5 is refused and 120
  // stays.
  EXPECT_EQ(text("zeilen"), "120");

  click(item("clipboard"));
  // Copied in list order, newest first, one line per row.
  const QStringList copied = QGuiApplication::clipboard()->text().split('\n');
  ASSERT_EQ(copied.size(), 120);
  EXPECT_EQ(copied.first(), "Zeile 120");
  EXPECT_EQ(copied.last(), "Zeile 1");

  ASSERT_TRUE(item("deleteLog")->isEnabled());
  click(item("deleteLog"));
  // Deleting replaces the whole log with one timestamped line.
  EXPECT_THAT(shown()->logging.verbindungen, ::testing::ElementsAre("05.03 14:07 Log gelöscht"));
  EXPECT_EQ(named("logLines")->property("count").toInt(), 1);
  ASSERT_TRUE(waitUntil([&] { return stored(kVin)->logging.verbindungen.size() == 1; }));
}

TEST_F(LogScreenTest, AProxyCarOpensOnTheProxyLogWhereDeletingIsOff) {
  openWindow();
  // Set on the live car before the screen opens, so the screen starts on the proxy log.
  shown()->config.proxyBenutzen = true;
  openScreen("/FormInfos");
  EXPECT_EQ(named("logLines")->property("count").toInt(), 2);
  EXPECT_EQ(text("zeilen"), "2");
  EXPECT_FALSE(item("deleteLog")->isEnabled());
  click(item("deleteLog"));
  // A click on the disabled button deletes nothing: all 120 local lines remain.
  EXPECT_EQ(shown()->logging.verbindungen.size(), 120u);

  click(item("logType.0"));  // "Lokal"
  EXPECT_TRUE(item("deleteLog")->isEnabled());
  // The field is made anew for the chosen log.
  EXPECT_TRUE(waitUntil([&] { return text("zeilen") == "120"; })) << text("zeilen").toStdString();
  EXPECT_EQ(named("zeilen")->property("maximumLength").toInt(), 3);
  EXPECT_EQ(named("logLines")->property("count").toInt(), 120);
}

class LongLogTest : public LogScreenTest {
 protected:
  // Set in the constructor, so prepare, called from SetUp, already sees 5000.
  LongLogTest() { lines = 5000; }
};

// The list makes the rows it shows, not one item per line: a long log opens without a pause.
TEST_F(LongLogTest, FiveThousandLinesAreMadeAsTheyScrollIntoView) {
  openWindow();
  QElapsedTimer opening;
  opening.start();
  openScreen("/FormInfos");
  auto* list = item("logLines");
  ASSERT_TRUE(waitUntil([&] { return list->property("count").toInt() == lines; }));
  // The time is only printed; the check is on the number of rows made.
  std::cout << "[ measure  ] " << lines << " log lines: screen open after " << opening.elapsed()
            << " ms" << std::endl;
  auto* content = list->property("contentItem").value<QQuickItem*>();
  // Fewer than 200 child items for 5000 lines shows rows are made as needed.
  EXPECT_LT(content->childItems().size(), 200);
  QMetaObject::invokeMethod(list, "positionViewAtEnd");
  // Gives the list time to lay out the rows at the end.
  QTest::qWait(50);
  EXPECT_LT(content->childItems().size(), 200);
  bool lastLineShown = false;
  for (QQuickItem* row : content->childItems()) {
    // "Zeile 1" is the last line, since the log runs newest first.
    lastLineShown |= row->isVisible() && row->property("text").toString() == "Zeile 1";
  }
  EXPECT_TRUE(lastLineShown);
}

// ---- statistics ------------------------------------------------------------------------------

TEST(FahrtTabelle, CellsOfARow) {
  Fahrt fahrt;
  fahrt.datum = DateTime::fromLocal(2025, 8, 3, 21, 15);
  fahrt.kmStandBeiLadung = 12345;
  fahrt.gefahreneKmSeitLadung = 87;
  fahrt.geladen = 12.345;
  fahrt.durchschnittsverbrauch = 14;
  // Date as day.month.year without leading zeros, km as integers, the two energy values with two
  // decimals: 12.345 gives "12.35" and 14 gives "14.00".
  EXPECT_THAT(fahrtZellen(fahrt),
              ::testing::ElementsAre("3.8.2025", "12345", "87", "12.35", "14.00"));
  EXPECT_EQ(fahrtDatum(DateTime::fromLocal(2024, 12, 31, 23, 59)), "31.12.2024");
}

TEST(FahrtTabelle, HeadingsAndHintAreTheOwnersLanguage) {
  // Headings and hint come from the locale passed in, not from the app's default German.
  const auto polish = lookupAppLocalizations(QStringLiteral("pl"));
  FormFahrtTabelle table(AutoProfile::createShared(), *polish);
  EXPECT_EQ(table.emptyText(), "Brak przejazdów");
  EXPECT_THAT(table.headings(), ::testing::ElementsAre("Data", "Przebieg", "Dystans",
                                                       "kWh\nnaładowane", "kWh/\n100km"));
}

TEST_F(SettingsFormsTest, StatisticsShowAHintWhenEmptyAndScrollSidewaysWhenNarrow) {
  openWindow();
  // Emptied before the screen opens, so it shows the hint.
  shown()->statistik.fahrtListe.clear();
  QMetaObject::invokeMethod(named("menuEntry.Statistik"), "triggered");
  ASSERT_TRUE(waitUntil([&] { return stackDepth() == 2; }));
  EXPECT_EQ(text("screenTitle"), "Statistik");
  EXPECT_TRUE(shows("keineFahrten"));
  EXPECT_EQ(text("keineFahrten"), "Keine Fahrten vorhanden");
  leaveScreen();

  for (int day = 1; day <= 40; ++day) {
    Fahrt fahrt;
    // Trip 1 is dated 3.8.2025 and each further trip one day earlier; geladen equals its number,
    // so row 0 reads 3.8.2025 and 1.00.
    fahrt.datum = DateTime::fromLocal(2025, 8, 3).addDays(-day + 1);
    fahrt.geladen = day;
    shown()->statistik.fahrtListe.push_back(fahrt);
  }
  // At 360 pixels the table is wider than its view and has to scroll sideways.
  ui->window()->resize(360, 640);
  openScreen("/FahrtTabelle");
  EXPECT_FALSE(shows("keineFahrten"));
  EXPECT_EQ(named("fahrtTabelle")->property("count").toInt(), 40);
  EXPECT_EQ(text("fahrt.0.0"), "3.8.2025");
  EXPECT_EQ(text("fahrt.0.3"), "1.00");
  QObject* sideways = named("fahrtTabelle.sideways");
  EXPECT_GT(sideways->property("contentWidth").toReal(), sideways->property("width").toReal());
}

// ---- help and thanks -------------------------------------------------------------------------

TEST(ServiceSettingsDefaults, HelpManualAndDonationPointToThisProjectsReservedPlaces) {
  const ServiceSettings s = ServiceSettings::defaults();
  for (const std::string& address : {s.helpSiteUrl, s.manualUrl, s.donationUrl}) {
    // Every default address lies under the reserved .invalid domain, which never resolves.
    EXPECT_TRUE(QUrl(QString::fromStdString(address)).host().endsWith(".invalid")) << address;
  }
}

TEST_F(SettingsFormsTest, HelpShowsTheProgramSwitchesTheThemeAndOpensTheHelpSite) {
  openWindow();
  openScreen("/FormHilfe");
  EXPECT_EQ(text("screenTitle"), "Voltaro");
  const QString titel = text("appTitel");
  EXPECT_THAT(titel.toStdString(),
              HasSubstr(" \n  Anzeigemode: Auto \n Datenpfad: " + globals().dir));
  EXPECT_TRUE(titel.startsWith("Voltaro \n Version "));
  EXPECT_EQ(text("manualUrl").toStdString(), serviceSettings().manualUrl);

  click(item("themeButton"));
  ASSERT_TRUE(answer("themeMode.dark"));
  ASSERT_TRUE(waitUntil([&] { return ui->themeNotifier().mode() == ThemeMode::Dark; }));
  EXPECT_THAT(text("appTitel").toStdString(), HasSubstr("Anzeigemode: Dunkel"));
  // The mode is stored by its name.
  EXPECT_EQ(preferences->value("themeMode").toString(), "dark");
  // Choosing the mode in force again stores nothing.
  preferences->remove("themeMode");
  click(item("themeButton"));
  ASSERT_TRUE(answer("themeMode.dark"));
  // Gives a write that should not happen time to happen before its absence is checked.
  QTest::qWait(100);
  EXPECT_FALSE(preferences->contains("themeMode"));

  click(item("anleitungButton"));
  // The fixture records the URL instead of opening a browser.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].toString().toStdString(), serviceSettings().helpSiteUrl);
  click(item("testnachrichtenButton"));
  ASSERT_TRUE(waitUntil([&] { return dialogOpen("alertDialog"); }));
  // In this setup the test-notification button answers with an alert that notifications are not
  // available.
  EXPECT_EQ(text("alertDialog.message"), "Notification nicht erlaubt oder eingerichtet");
  click(item("alertDialog.ok"));
}

TEST_F(SettingsFormsTest, DeletingLocalDataAsksThenDeletesEverythingAndEnds) {
  openWindow();
  openScreen("/FormHilfe");
  click(item("lokaleDatenLoeschenButton"));
  ASSERT_TRUE(waitUntil([&] { return dialogOpen("confirmDialog"); }));
  EXPECT_EQ(named("confirmDialog")->property("title").toString(), "⚠️ Warnung");
  EXPECT_EQ(text("confirmDialog.no"), "Abbrechen");
  EXPECT_EQ(text("confirmDialog.yes"), "Löschen & Beenden");
  ASSERT_TRUE(answer("confirmDialog.no"));
  ASSERT_TRUE(waitUntil([&] { return !dialogOpen("confirmDialog"); }));
  EXPECT_NE(stored(kVin), nullptr);
  // Cancelling keeps the stored car and ends nothing.
  EXPECT_THAT(exitCodes, IsEmpty());
  EXPECT_EQ(stackDepth(), 2);

  click(item("lokaleDatenLoeschenButton"));
  ASSERT_TRUE(answer("confirmDialog.yes"));
  // The exit is only recorded by the fixture, so the test process keeps running to check the
  // result.
  ASSERT_TRUE(waitUntil([&] { return !exitCodes.empty(); }));
  EXPECT_THAT(exitCodes, ::testing::ElementsAre(0));
  EXPECT_EQ(stackDepth(), 1);
  EXPECT_EQ(stored(kVin), nullptr);
}

TEST_F(SettingsFormsTest, ThanksPageCopiesTheCommentAndOpensTheDonationPage) {
  openWindow();
  openScreen("/FormPayPal");
  EXPECT_EQ(text("screenTitle"), de().cappuccinoUnterstuetzung());
  // Cleared first, so the text can only come from the button.
  QGuiApplication::clipboard()->clear();
  click(item("inZwischenablage"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "voltaro Windows");
  click(item("donate"));
  ASSERT_EQ(opened.size(), 1u);
  const QUrl page = opened[0];
  // Without its query the page is the donation address; the button id travels as the
  // hosted_button_id query item.
  EXPECT_EQ(page.adjusted(QUrl::RemoveQuery).toString().toStdString(),
            serviceSettings().donationUrl);
  EXPECT_EQ(QUrlQuery(page).queryItemValue("hosted_button_id").toStdString(),
            serviceSettings().donationButtonId);
}

}  // namespace
}  // namespace voltaro
