// The server and notification forms against the simulated proxy server and car cloud
// (127.0.0.1): their presenters' handlers with the dialogs and the busy overlay they show, and
// the screens themselves in the window, offscreen. Every QML warning fails the test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <memory>
#include <string>
#include <vector>

#include "app/app_shell.h"
#include "app/forms/form_benachrichtigung.h"
#include "app/forms/form_server_config.h"
#include "app/ladescreen_service.h"
#include "app/my_app.h"
#include "app/my_home_page.h"
#include "core/app_initializer_service.h"
#include "core/globals.h"
#include "core/support/block_on.h"
#include "sim/car_cloud.h"
#include "sim/proxy_server.h"
#include "tests/support/app_window.h"
#include "tests/support/qml_window.h"
#include "tests/support/temp_data_dir.h"

namespace voltaro {
namespace {

using testing::click;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using testing::waitUntil;

// The car cloud's sign-in data; createAccount reuses it as the proxy login, so tests expect the
// proxy to hold exactly this name and password.
constexpr const char* kEmail = "owner@example.com";
constexpr const char* kPassword = "geheim";
constexpr const char* kVin = "VF1SIM";

// Every message of the run (our own trace too, at every level), and the QML warnings apart.
struct Messages {
  // Each entry is "category: message", debug and info included, so the password test can search
  // everything that was logged.
  std::vector<std::string> all;
  // Only this list fails the test in TearDown; entries from the app's own categories never land
  // here through the handler.
  std::vector<std::string> warnings;
};

// A function-local static, because recordMessage is a plain handler with no context pointer to
// reach the fixture; SetUp clears it before each test.
Messages& messages() {
  static Messages seen;
  return seen;
}

// A message without a category is stored as ": message", since the null category becomes an empty
// string.
void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  const QString category = QString::fromLatin1(context.category ? context.category : "");
  messages().all.push_back((category + ": " + message).toStdString());
  // Warnings, criticals and fatals count as failures unless their category starts with "voltaro.";
  // a "qml" warning counts, while a "voltaro.app" warning only lands in `all`.
  if (type != QtDebugMsg && type != QtInfoMsg && !category.startsWith("voltaro.")) {
    messages().warnings.push_back(messages().all.back());
  }
}

// One alertRequested emission. IsDialog compares only title and message, so the button is checked
// only where a test reads it.
struct Dialog {
  std::string title;
  std::string message;
  std::string button;
};

// The stored car on the simulated cloud, the window's core started on it, the proxy account's
// address set to the simulated proxy; the window and its shell are open, so the forms' dialogs
// and busy overlay are the real ones (recorded here as well).
class ServerFormsTest : public ::testing::Test {
 protected:
  // Order matters: messages are reset before the handler goes in, the cloud settings and the saved
  // car exist before startUp runs, and the proxy address is set before any form is built.
  void SetUp() override {
    messages() = {};
    // Turns on debug output for the app's categories so recordMessage also sees the lowest levels
    // of its own trace.
    QLoggingCategory::setFilterRules(QStringLiteral("voltaro.*.debug=true"));
    // Kept so TearDown can put the earlier handler back.
    previousHandler_ = qInstallMessageHandler(recordMessage);
    cloud = std::make_unique<sim::CarCloud>();
    cloud->addAccount(kEmail, kPassword);
    cloud->addCar(kEmail, kVin, 30, true);
    // Points the services at the simulated cloud; TearDown restores the defaults only after the
    // cloud is gone.
    installServiceSettings(cloud->settings());
    auto p = AutoProfile::createShared();
    p->id = kVin;
    p->daciaAnmeldedaten.vin = kVin;
    p->daciaAnmeldedaten.autoName = "Zweitwagen";
    p->daciaAnmeldedaten.daciaName = kEmail;
    p->daciaAnmeldedaten.daciaPasswort = kPassword;
    blockOn(dir.database().saveAutoProfile(p));
    blockOn(AppInitializerService::startUp(dir.core()));
    // Writes into the live account in globals, which every form built later reads.
    account().dbAdresse = proxy.baseUrl();
    // An INI file inside the temporary data directory, so preferences written by the window stay
    // within this test's files.
    preferences = std::make_unique<QSettings>(
        QString::fromStdString((dir.root() / "preferences.ini").string()), QSettings::IniFormat);
    ui = std::make_unique<MyApp>(dir.core(), *preferences, [] {});
    // QML engine errors go straight into `warnings`, so any of them fails the test in TearDown.
    QObject::connect(&ui->engine(), &QQmlEngine::warnings, [](const QList<QQmlError>& errors) {
      for (const auto& e : errors) messages().warnings.push_back(e.toString().toStdString());
    });
    // Alerts are appended in emission order, which lets tests index dialogs[0], dialogs[1] and so
    // on.
    QObject::connect(
        &ui->shell(), &AppShell::alertRequested,
        [this](const QString& title, const QString& message, const QString& button) {
          dialogs.push_back({title.toStdString(), message.toStdString(), button.toStdString()});
        });
    // Latches: once the overlay was active it stays true. Tests check it after the dialog, when
    // the overlay is already off again.
    QObject::connect(ui->shell().ladescreen(), &LadescreenService::activeChanged,
                     [this] { busySeen = busySeen || ui->shell().ladescreen()->active(); });
  }

  // The window closes while the recording handler is still installed, so warnings raised while
  // closing are also caught; the cloud is reset before default settings return; the warning check
  // runs last.
  void TearDown() override {
    testing::closeWindow(ui);
    cloud.reset();
    installServiceSettings(ServiceSettings::defaults());
    qInstallMessageHandler(previousHandler_);
    QLoggingCategory::setFilterRules({});
    EXPECT_THAT(messages().warnings, IsEmpty());
  }

  // Dereferences the global account, so tests can change what the next form sees, as some do with
  // userErzeugt.
  static ProxyServerGlobalConfig& account() { return *globals().proxyServerGlobalConfig; }
  static std::shared_ptr<AutoProfile> shown() { return globals().anzeigeAutoProfile; }

  // Every call builds a new form on the same globals and repository, so a later form starts from
  // whatever an earlier one stored.
  std::unique_ptr<FormServerConfig> serverForm() {
    return std::make_unique<FormServerConfig>(globals(), &dir.core().repository(),
                                              ui->shell().texts());
  }

  // The requests the proxy server received, as "METHOD target".
  std::vector<std::string> proxyRequests() const {
    std::vector<std::string> lines;
    for (const auto& r : proxy.requests()) lines.push_back(r.method + " " + r.target);
    return lines;
  }

  // Runs the event loop until `n` dialogs were shown.
  bool dialogsShown(size_t n) {
    // Returns false after ten seconds; callers wrap it in ASSERT_TRUE so a missing dialog stops
    // the test.
    return waitUntil([&] { return dialogs.size() >= n; }, std::chrono::seconds(10));
  }

  // Reads the record back from the database rather than globals, so it shows what was actually
  // persisted.
  ProxyServerGlobalConfig storedAccount() {
    return blockOn(dir.database().loadProxyServerGlobalConfig()).value();
  }
  AutoProfile storedCar(const std::string& id) {
    return blockOn(dir.database().loadAutoProfile(id)).value();
  }

  // Creates the proxy account from the car's sign-in data, as "User Anlegen" does.
  void createAccount(FormServerConfig& form) {
    // On a fresh account the main button creates the user; the wait polls the stored record until
    // its flag is set.
    form.pressMainButton();
    ASSERT_TRUE(waitUntil([&] { return storedAccount().userErzeugt; }));
  }

  // Declared first, so it is destroyed last, after the window, the cloud and the proxy that use
  // its files.
  testing::TempDataDir dir;
  sim::ProxyServer proxy;
  std::unique_ptr<sim::CarCloud> cloud;
  std::unique_ptr<QSettings> preferences;
  std::unique_ptr<MyApp> ui;
  std::vector<Dialog> dialogs;
  bool busySeen = false;

 private:
  QtMessageHandler previousHandler_ = nullptr;
};

// Title and message must both match exactly; the button is ignored.
MATCHER_P2(IsDialog, title, message, "") {
  return arg.title == title && arg.message == message;
}

// No proxy account exists yet, so the switch is disabled and the main button offers creation.
TEST_F(ServerFormsTest, AFreshInstallationOffersToCreateTheAccount) {
  auto form = serverForm();
  EXPECT_EQ(form->titleText(), "Proxy ist aus");
  EXPECT_FALSE(form->proxySwitchEnabled());
  EXPECT_EQ(form->mainButtonText(), "User Anlegen");
  EXPECT_FALSE(form->userCreated()) << "so the row Zweithandy hinzufügen is shown";
}

// Built with the English localization instead of the shell's texts; the notification form has
// seven labels in either language.
TEST_F(ServerFormsTest, BothFormsSpeakTheOwnersLanguage) {
  const auto english = lookupAppLocalizations(QStringLiteral("en"));
  FormServerConfig server(globals(), &dir.core().repository(), *english);
  EXPECT_EQ(server.titleText(), "Proxy is off");
  EXPECT_EQ(server.mainButtonText(), "Create user");
  EXPECT_EQ(server.labels().value("apiKeyKopiert").toString(), "API key copied");
  FormBenachrichtigung notifications(globals().lokaleDaten, &dir.core().repository(), *english);
  EXPECT_EQ(notifications.titleText(), "Notifications");
  EXPECT_EQ(notifications.labels().size(), 7);
  EXPECT_EQ(notifications.labels().front(), "Battery charge limit reached");
}

// Create, test, proxy on: the account exists on the server, the record says so, the test runs
// under the busy overlay, and the car is uploaded when it is switched to the proxy.
TEST_F(ServerFormsTest, CreateTestAndSwitchTheCarToTheProxy) {
  auto form = serverForm();
  createAccount(*form);
  EXPECT_THAT(proxy.userNames(), ElementsAre(kEmail));
  EXPECT_TRUE(proxy.passwordMatches(kEmail, kPassword));
  EXPECT_EQ(form->mainButtonText(), "Test Anmeldung");
  EXPECT_TRUE(form->proxySwitchEnabled());
  EXPECT_THAT(dialogs, IsEmpty()) << "a created account shows no dialog";

  // After creation the same button runs the sign-in test, as its text "Test Anmeldung" shows.
  form->pressMainButton();
  ASSERT_TRUE(dialogsShown(1));
  EXPECT_THAT(dialogs.back(), IsDialog("Datenbank Test", "Anmeldung ok"));
  // The overlay was shown during the test and is off again once the result dialog is up.
  EXPECT_TRUE(busySeen);
  EXPECT_FALSE(ui->shell().ladescreen()->active());

  // Switching on uploads the car, which the proxy then lists under the account.
  form->toggleProxy();
  ASSERT_TRUE(waitUntil([&] { return form->proxyOn(); }));
  EXPECT_EQ(form->titleText(), "Proxy ist Aktiv");
  ASSERT_TRUE(waitUntil([&] { return storedCar(kVin).config.proxyBenutzen; }));
  EXPECT_THAT(proxy.profileIds(kEmail), ElementsAre(kVin));

  form->toggleProxy();
  ASSERT_TRUE(waitUntil([&] { return !form->proxyOn(); }));
  ASSERT_TRUE(waitUntil([&] { return !storedCar(kVin).config.proxyBenutzen; }));
  // Switching off again adds no dialog beyond the sign-in result.
  EXPECT_EQ(dialogs.size(), 1u);
}

TEST_F(ServerFormsTest, AnExistingAccountIsAdoptedAndARefusalIsShownWithItsAnswer) {
  // The account already exists on the proxy, so creation adopts it without any dialog.
  proxy.addAccount(kEmail, kPassword);
  auto adopting = serverForm();
  createAccount(*adopting);
  EXPECT_TRUE(adopting->userCreated());
  EXPECT_THAT(dialogs, IsEmpty());

  // Clearing the flag in globals makes the next form offer creation again, this time against a
  // failing register route.
  account().userErzeugt = false;
  proxy.setFault(sim::ProxyRoute::Register, sim::Fault::httpStatus(500));
  auto refused = serverForm();
  refused->pressMainButton();
  ASSERT_TRUE(dialogsShown(1));
  EXPECT_EQ(dialogs[0].title, "Datenbank User anlegen Fehler:");
  EXPECT_THAT(dialogs[0].message, Not(IsEmpty()));
  EXPECT_EQ(dialogs[0].button, "OK");
  EXPECT_FALSE(refused->userCreated());
  // The refusal leaves the form in its creation state.
  EXPECT_EQ(refused->mainButtonText(), "User Anlegen");
}

TEST_F(ServerFormsTest, AFailedSignInTestShowsTheProblem) {
  auto form = serverForm();
  createAccount(*form);
  // The fault is set after creation, so only the sign-in test meets the 503.
  proxy.setFault(sim::ProxyRoute::Login, sim::Fault::httpStatus(503));
  form->pressMainButton();
  ASSERT_TRUE(dialogsShown(1));
  EXPECT_EQ(dialogs[0].title, "Datenbank Problem");
  EXPECT_FALSE(ui->shell().ladescreen()->active());
}

// A second device: the switch turns the form into the pairing, which loads the account's cars.
TEST_F(ServerFormsTest, PairingASecondDeviceLoadsTheAccountsCars) {
  // The pairing account differs from the car's own, and the proxy already holds one profile for
  // it.
  proxy.addAccount("first@example.com", "erstes");
  auto served = AutoProfile::createShared();
  served->id = "VF1SERVED";
  served->daciaAnmeldedaten.autoName = "Vom Server";
  served->config.proxyBenutzen = true;
  proxy.putProfile("first@example.com", served->toJson());

  auto form = serverForm();
  // In second-device mode the form counts the user as created at once, yet keeps the switch
  // disabled until the pairing succeeds.
  form->setSecondPhone(true);
  EXPECT_EQ(form->mainButtonText(), "Zweithandy koppeln");
  EXPECT_TRUE(form->userCreated());
  EXPECT_FALSE(form->proxySwitchEnabled()) << "not before the pairing succeeded";
  form->setLoginName("first@example.com");
  form->setPassword("erstes");
  form->pressMainButton();
  ASSERT_TRUE(dialogsShown(1));
  EXPECT_THAT(dialogs[0], IsDialog("Zweithandy", "Anmeldung ok"));
  EXPECT_TRUE(busySeen);
  // A successful pairing leaves second-device mode, enables the switch and stores the served car
  // locally.
  EXPECT_FALSE(form->secondPhone());
  EXPECT_TRUE(form->proxySwitchEnabled());
  EXPECT_TRUE(storedAccount().userErzeugt);
  EXPECT_EQ(storedCar("VF1SERVED").daciaAnmeldedaten.autoName, "Vom Server");
}

// The typed password goes to the server and into the encrypted record, never into a dialog, a
// console line or a car's log. A refused change restores the password the form opened with; a
// successful one can be followed by another.
TEST_F(ServerFormsTest, APasswordChangeRestoresOnRefusalAndNeverShowsThePassword) {
  // Two distinct strings that occur nowhere else, so any HasSubstr hit can only come from the
  // typed password.
  const std::string typed = "Tipp-Geheimnis-4711";
  const std::string typedAgain = "Noch-Ein-Geheimnis-815";
  {
    auto creating = serverForm();
    createAccount(*creating);
  }
  auto form = serverForm();
  // times(1) fails only the first change request, so the second attempt reaches the server.
  proxy.setFault(sim::ProxyRoute::ChangePassword, sim::Fault::httpStatus(500).times(1));
  form->setPassword(QString::fromStdString(typed));
  // Changed means the typed text differs from the password the form opened with.
  EXPECT_TRUE(form->passwordChanged());
  form->changePassword();
  ASSERT_TRUE(dialogsShown(1));
  EXPECT_EQ(dialogs[0].title, "Passwort Ändern");
  // After the refusal both the form and the stored record hold the opening password again.
  EXPECT_EQ(form->password().toStdString(), kPassword);
  ASSERT_TRUE(waitUntil([&] { return storedAccount().dbPasswort == kPassword; }));
  EXPECT_TRUE(proxy.passwordMatches(kEmail, kPassword));

  form->setPassword(QString::fromStdString(typed));
  form->changePassword();
  ASSERT_TRUE(dialogsShown(2));
  EXPECT_THAT(dialogs[1], IsDialog("Passwort", "Passwort ändern ok."));
  // After a success the new password becomes the baseline, so the flag clears and a further change
  // is possible.
  EXPECT_FALSE(form->passwordChanged());
  EXPECT_TRUE(proxy.passwordMatches(kEmail, typed));

  form->setPassword(QString::fromStdString(typedAgain));
  form->changePassword();
  ASSERT_TRUE(dialogsShown(3));
  EXPECT_EQ(dialogs[2].title, "Passwort");
  EXPECT_TRUE(proxy.passwordMatches(kEmail, typedAgain));
  ASSERT_TRUE(waitUntil([&] { return storedAccount().dbPasswort == typedAgain; }));

  // Each secret is searched in every dialog, every logged line and every car's connection log.
  for (const std::string& secret : {typed, typedAgain}) {
    for (const Dialog& d : dialogs) {
      EXPECT_THAT(d.title + d.message, Not(HasSubstr(secret)));
    }
    EXPECT_THAT(messages().all, Not(Contains(HasSubstr(secret))));
    for (const auto& car : globals().autoProfiles) {
      EXPECT_THAT(car->logging.verbindungen, Not(Contains(HasSubstr(secret))));
    }
  }
}

TEST_F(ServerFormsTest, DeletingTheAccountTakesEveryCarOffTheProxy) {
  auto form = serverForm();
  createAccount(*form);
  form->toggleProxy();
  ASSERT_TRUE(waitUntil([&] { return storedCar(kVin).config.proxyBenutzen; }));

  // Deleting runs under the overlay and also takes the car off the proxy in the database.
  form->deleteUser();
  ASSERT_TRUE(dialogsShown(1));
  EXPECT_THAT(dialogs[0], IsDialog("Datenbank", "Löschen User ok."));
  EXPECT_TRUE(busySeen);
  EXPECT_THAT(proxy.userNames(), IsEmpty());
  EXPECT_FALSE(form->userCreated());
  EXPECT_EQ(form->titleText(), "Proxy ist aus");
  EXPECT_FALSE(storedCar(kVin).config.proxyBenutzen);
  EXPECT_FALSE(storedAccount().userErzeugt);
}

TEST_F(ServerFormsTest, LeavingSendsTheApiKeyOnlyWhenItChanged) {
  auto creating = serverForm();
  createAccount(*creating);
  // The key generated at creation is the one the proxy received.
  const std::string sentAtCreation = proxy.account(kEmail)->apiKey;
  EXPECT_EQ(sentAtCreation, account().apiKey);

  // Only requests sent after this point count; the fixed wait below gives a wrongly sent key time
  // to arrive, as there is no event to wait for.
  proxy.clearRequests();
  serverForm()->leave();
  QTest::qWait(300);
  EXPECT_THAT(proxyRequests(), IsEmpty()) << "an untouched key is not sent";

  auto form = serverForm();
  // A new key is 32 characters long and differs from the one sent at creation.
  form->newApiKey();
  const std::string fresh = form->apiKey().toStdString();
  EXPECT_EQ(fresh.size(), 32u);
  EXPECT_NE(fresh, sentAtCreation);
  form->leave();
  ASSERT_TRUE(waitUntil([&] { return proxy.account(kEmail)->apiKey == fresh; }));
  EXPECT_EQ(storedAccount().apiKey, fresh);
}

TEST_F(ServerFormsTest, TheNotificationFormStoresAndSendsOnlyAChange) {
  // A reference into globals, so the checks see whether the form wrote its copy back.
  BenachrichtigungConfig& device = globals().lokaleDaten->benachrichtigungConfig;
  {
    auto creating = serverForm();
    createAccount(*creating);
  }
  proxy.clearRequests();
  FormBenachrichtigung unchanged(globals().lokaleDaten, &dir.core().repository(),
                                 ui->shell().texts());
  // On then off again ends at the opening value; leave() compares against that state, so nothing
  // is sent.
  unchanged.setFlag(1, true);
  unchanged.setFlag(1, false);
  unchanged.leave();
  QTest::qWait(300);
  EXPECT_THAT(proxyRequests(), IsEmpty());

  FormBenachrichtigung form(globals().lokaleDaten, &dir.core().repository(), ui->shell().texts());
  EXPECT_EQ(form.labels().size(), 7);
  // Flag 1 is benachrichtigeBeiBewegung, as the synced payload below shows; the global value
  // changes only on leave().
  form.setFlag(1, true);
  EXPECT_FALSE(device.benachrichtigeBeiBewegung) << "the switches change only the copy";
  form.leave();
  ASSERT_TRUE(waitUntil([&] { return proxy.account(kEmail)->notificationSync.has_value(); }));
  EXPECT_EQ((*proxy.account(kEmail)->notificationSync)["benachrichtigeBeiBewegung"], true);
  EXPECT_TRUE(device.benachrichtigeBeiBewegung);
  EXPECT_TRUE(blockOn(dir.database().loadLokaleDaten())
                  .value()
                  .benachrichtigungConfig.benachrichtigeBeiBewegung);

  // The test run gets a dialog saying notifications are not allowed or not set up.
  form.sendTestMessages();
  ASSERT_TRUE(dialogsShown(1));
  EXPECT_THAT(dialogs.back(),
              IsDialog("Nachrichten", "Notification nicht erlaubt oder eingerichtet"));
}

// The screens in the window, as the owner clicks them.
class ServerFormsUiTest : public ServerFormsTest {
 protected:
  // Depth 2 means the home page with the requested form pushed on top of it.
  void open(const QString& route) {
    ui->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->window()));
    emit ui->shell().routeRequested(route);
    ASSERT_TRUE(waitUntil([&] { return stackDepth() == 2; }));
  }
  QObject* named(const QString& name) const { return testing::findNamed(ui->window(), name); }
  QQuickItem* item(const QString& name) const { return qobject_cast<QQuickItem*>(named(name)); }
  QString text(const QString& name) const { return named(name)->property("text").toString(); }
  // False both for an item that is missing and for one that is hidden.
  bool shows(const QString& name) const {
    QQuickItem* i = item(name);
    return i && i->isVisible();
  }
  // Waits for the stack transition to finish first, since a depth read mid-transition can be
  // stale; the wait's result is ignored.
  int stackDepth() const {
    QObject* stack = named("stack");
    waitUntil([&] { return !stack->property("busy").toBool(); });
    return stack->property("depth").toInt();
  }
  // Scrolls the form so that `name` is in view, then clicks it.
  void clickInForm(const QString& name) {
    QQuickItem* target = item(name);
    ASSERT_NE(target, nullptr) << name.toStdString();
    testing::scrollToAndClick(target);
  }
  void pressBack() {
    // Going back leaves only the home page on the stack.
    click(item("backButton"));
    ASSERT_TRUE(waitUntil([&] { return stackDepth() == 1; }));
  }
};

TEST_F(ServerFormsUiTest, TurningOnTheSecondDeviceRearrangesTheForm) {
  open("/FormServerConfig");
  EXPECT_EQ(text("screenTitle"), "Proxy ist aus");
  EXPECT_FALSE(item("proxySwitch")->isEnabled());
  EXPECT_EQ(text("mainButton"), "User Anlegen");
  EXPECT_TRUE(shows("secondPhone"));
  // The login name can be edited only in second-device mode, where another account's name is
  // typed.
  EXPECT_TRUE(named("loginName")->property("readOnly").toBool());
  EXPECT_FALSE(shows("changePassword"));

  clickInForm("secondPhone.switch");
  ASSERT_TRUE(waitUntil([&] { return !shows("secondPhone"); }));
  EXPECT_FALSE(named("loginName")->property("readOnly").toBool());
  EXPECT_TRUE(shows("changePassword"));
  EXPECT_TRUE(shows("deleteUser"));
  EXPECT_TRUE(shows("resetFcmToken"));
  EXPECT_EQ(text("mainButton"), "Zweithandy koppeln");
  EXPECT_FALSE(item("proxySwitch")->isEnabled());
}

TEST_F(ServerFormsUiTest, TypingAPasswordEnablesItsChangeAndTheFieldHidesIt) {
  // Marks the account created so the change-password row is present, though disabled until the
  // password differs.
  account().userErzeugt = true;
  const std::string before = account().dbPasswort;
  open("/FormServerConfig");
  EXPECT_FALSE(item("changePassword")->isEnabled());
  QQuickItem* field = item("password");
  EXPECT_EQ(field->property("echoMode").toInt(), 2) << "TextInput.Password";
  clickInForm("password");
  QTest::keyClick(ui->window(), Qt::Key_X);
  EXPECT_TRUE(waitUntil([&] { return item("changePassword")->isEnabled(); }));
  // Typing goes straight into the global account: one key appends "x" to the password.
  EXPECT_EQ(account().dbPasswort, before + "x");
  clickInForm("passwordEye");
  // The eye button switches the field to echoMode 0, plain text.
  EXPECT_TRUE(waitUntil([&] { return field->property("echoMode").toInt() == 0; }));

  clickInForm("password");
  // Selecting all and then pressing Backspace empties the field, which brings up the error text.
  QMetaObject::invokeMethod(field, "selectAll");
  QTest::keyClick(ui->window(), Qt::Key_Backspace);
  EXPECT_TRUE(waitUntil([&] { return shows("passwordError"); }));
  EXPECT_EQ(text("passwordError"), "Bitte ein Passwort eingeben");
}

// The key card follows the car's "Externe Ladesteuerung Erlauben"; a copy puts the key on the
// clipboard and shows its notice for four seconds.
TEST_F(ServerFormsUiTest, TheApiKeyCardAndItsCopyNotice) {
  // The card follows the flag of the car shown; going back and reopening rebuilds the screen with
  // the new value.
  shown()->ladeKlimaKonfig.externErlaubt = false;
  open("/FormServerConfig");
  EXPECT_FALSE(shows("apiKeyCard"));
  pressBack();

  shown()->ladeKlimaKonfig.externErlaubt = true;
  open("/FormServerConfig");
  ASSERT_TRUE(shows("apiKeyCard"));
  clickInForm("newApiKey");
  const QString key = QString::fromStdString(account().apiKey);
  EXPECT_EQ(text("apiKey"), key);
  EXPECT_FALSE(shows("apiKeyCopied"));
  clickInForm("copyApiKey");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), key);
  ASSERT_TRUE(shows("apiKeyCopied"));
  // Visible after three seconds and gone within five more brackets the four-second notice.
  QTest::qWait(3000);
  EXPECT_TRUE(shows("apiKeyCopied")) << "still there after three seconds";
  EXPECT_TRUE(waitUntil([&] { return !shows("apiKeyCopied"); }, std::chrono::seconds(5)));
}

TEST_F(ServerFormsUiTest, LeavingTheNotificationFormWithoutAChangeSendsNothing) {
  account().userErzeugt = true;
  open("/FormBenachrichtigung");
  EXPECT_EQ(text("screenTitle"), "Benachrichtigungen");
  EXPECT_EQ(text("flag0"), "Akku Ladegrenze erreicht");
  EXPECT_EQ(text("flag6"), "Bei Sende Laden-Start");
  proxy.clearRequests();
  // Leaving without a change sends nothing to the proxy.
  pressBack();
  QTest::qWait(300);
  EXPECT_THAT(proxyRequests(), IsEmpty());

  open("/FormBenachrichtigung");
  clickInForm("flag2.switch");
  // The switch changes only the form's copy; the global flag and the request follow once the form
  // is left.
  EXPECT_FALSE(globals().lokaleDaten->benachrichtigungConfig.benachrichtigungKlimaStart);
  pressBack();
  EXPECT_TRUE(globals().lokaleDaten->benachrichtigungConfig.benachrichtigungKlimaStart);
  EXPECT_TRUE(waitUntil([&] { return !proxy.requests().empty(); }));
}

}  // namespace
}  // namespace voltaro
