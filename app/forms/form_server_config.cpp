/*
 * Backs the proxy-server settings form. Account fields are written straight into the shared proxy
 * account record, while the proxy, account and server-log switches sit in a ServerFormItems that
 * the form and its running tasks share. Each button builds a Steps value and starts one coroutine
 * through startFromUi. Those coroutines call ProxyAccountActions or the repository, update the
 * items, show the answer and redraw the form only while it still exists. Leaving runs
 * datenSpeichern, which moves the items into the records and stores them.
 */
#include "app/forms/form_server_config.h"

#include <QPointer>
#include <optional>

#include "app/app_shell.h"
#include "app/ladescreen_service.h"
#include "app/platform_bridge.h"
#include "app/ui_task.h"
#include "core/repository/auto_profile_repository.h"
#include "core/repository/proxy_account_actions.h"

namespace voltaro {
namespace {

using namespace Qt::StringLiterals;

QString q(const std::string& text) {
  return QString::fromStdString(text);
}

void showOutcome(const ProxyAccountOutcome& outcome, const QString& button = u"ok"_s) {
  showAlertDialog(q(outcome.title), q(outcome.message), button);
}

// The busy overlay of the running window while this lives; nothing without a window.
class BusyWhile {
 public:
  // Without an application shell the optional stays empty and nothing is shown; with one, the
  // overlay lasts as long as this object.
  BusyWhile() {
    if (AppShell* shell = AppShell::instance()) overlay_.emplace(shell->ladescreenService());
  }

 private:
  std::optional<OverlayShown> overlay_;
};

// What a handler works on: the form's items, the shared state and the repository, and the form
// itself only to redraw it while it is still open.
struct Steps {
  // Shared with the form, so a handler can still write the items after the form is destroyed.
  std::shared_ptr<ServerFormItems> items;
  Globals& state;
  AutoProfileRepository& repository;
  // Turns null when the form is destroyed; redraw then does nothing.
  QPointer<FormServerConfig> form;

  // Requires the state to hold a proxy account record.
  ProxyServerGlobalConfig& account() const { return *state.proxyServerGlobalConfig; }
  ProxyAccountActions actions() const { return ProxyAccountActions(repository, state); }
  void redraw() const {
    if (form) emit form->changed();
  }
};

// The saving sequence: the items into the records, the account record and the shown car
// stored, and a changed API key sent to the proxy server (its answer is not shown).
QCoro::Task<> datenSpeichern(Steps s) {
  const auto shown = s.state.anzeigeAutoProfile;
  // The items go into the car and the account first; then the account record is stored, then the
  // car, and the key goes to the server only if it differs from the key at opening.
  shown->config.proxyBenutzen = s.items->proxyOn;
  s.account().userErzeugt = s.items->userCreated;
  shown->config.deleteServerLog = s.items->deleteServerLog;
  co_await s.repository.saveProxyServerGlobalconfig();
  co_await saveForUser(s.repository, shown);
  if (s.account().apiKey != s.items->keyAtOpening) {
    co_await s.repository.updateProxyApiKey(s.account());
  }
}

QCoro::Task<> switchProxy(Steps s) {
  const auto shown = s.state.anzeigeAutoProfile;
  const ProxyAccountOutcome switched =
      co_await s.actions().switchProxy(shown, s.items->userCreated);
  // On success the proxy switch takes what switchProxy left in the car's config; on failure the
  // answer is shown and the items stay as they were.
  if (switched.success) {
    s.items->proxyOn = shown->config.proxyBenutzen;
  } else {
    showOutcome(switched);
  }
  s.redraw();
}

QCoro::Task<> toggleUserCreated(Steps s) {
  // Clearing the account flag also switches the proxy off in the items; setting it leaves the
  // proxy alone. Either way the items are stored at once.
  if (s.items->userCreated) {
    s.items->userCreated = false;
    s.items->proxyOn = false;
  } else {
    s.items->userCreated = true;
  }
  co_await datenSpeichern(s);
  s.redraw();
}

// "User Anlegen": an answer other than "ok" or an existing account is shown with the button
// "OK" and stops there.
QCoro::Task<> createUser(Steps s) {
  const ProxyAccountOutcome created = co_await s.actions().createUser(s.state.anzeigeAutoProfile);
  if (!created.success) {
    showOutcome(created, u"OK"_s);
    co_return;
  }
  s.items->userCreated = true;
  co_await datenSpeichern(s);
  s.redraw();
}

// "Test Anmeldung", and "Zweithandy koppeln" after a successful sign-in: every car of the
// account is loaded under the busy overlay.
QCoro::Task<> testOrPair(Steps s) {
  // Held in an optional, so the overlay can end before the dialog and be shown again for the
  // pairing.
  std::optional<BusyWhile> busy(std::in_place);
  const ProxyAccountOutcome login = co_await s.actions().testLogin();
  busy.reset();
  // Only the sign-in answer is shown when the sign-in failed or no second phone was asked for.
  if (!login.success || !s.items->secondPhone) {
    showOutcome(login);
    co_return;
  }
  busy.emplace();
  const ProxyAccountOutcome paired = co_await s.actions().pairSecondDevice();
  // After pairing, whatever its outcome, the proxy switch takes the car's value and the
  // second-phone switch is cleared.
  s.items->proxyOn = s.state.anzeigeAutoProfile->config.proxyBenutzen;
  s.items->secondPhone = false;
  busy.reset();
  s.redraw();
  showOutcome(paired);
}

// The server is asked to change the password it knew when the form opened. After a change it
// knows the new one, so a second change in the same visit starts from that.
QCoro::Task<> changePassword(Steps s) {
  const std::string atOpening = s.items->passwordAtOpening;
  const ProxyAccountOutcome changed = co_await s.actions().changePassword(atOpening, atOpening);
  if (changed.success) {
    s.items->passwordChanged = false;
    // The new password is read back from the account record, where setPassword wrote it.
    s.items->passwordAtOpening = s.account().dbPasswort;
  }
  s.redraw();
  showOutcome(changed);
}

QCoro::Task<> deleteUser(Steps s) {
  std::optional<BusyWhile> busy(std::in_place);
  const ProxyAccountOutcome deleted = co_await s.actions().deleteAccount();
  busy.reset();
  // Only a deleted account clears the proxy and account flags and stores them; the answer is shown
  // either way.
  if (deleted.success) {
    s.items->proxyOn = false;
    s.items->userCreated = false;
    co_await datenSpeichern(s);
    s.redraw();
  }
  showOutcome(deleted);
}

QCoro::Task<> resetFcmToken(Steps s) {
  co_await s.repository.resetBenachrichtigungConfig();
  s.redraw();
}

}  // namespace

FormServerConfig::FormServerConfig(QObject* parent)
    : FormServerConfig(globals(), runningRepository(), runningTexts(), parent) {}

FormServerConfig::FormServerConfig(Globals& state, AutoProfileRepository* repository,
                                   const AppLocalizations& sp, QObject* parent)
    : ScreenPresenter(state.anzeigeAutoProfile, repository, sp, parent),
      state_(state),
      items_(std::make_shared<ServerFormItems>()) {
  // The items start from the account record and the shown car; keyAtOpening and passwordAtOpening
  // are what datenSpeichern and changePassword later compare or send.
  ServerFormItems& i = *items_;
  i.keyAtOpening = account().apiKey;
  i.proxyOn = shown()->config.proxyBenutzen;
  i.userCreated = account().userErzeugt;
  i.passwordAtOpening = account().dbPasswort;
  i.deleteServerLog = shown()->config.deleteServerLog;
  // Single shot: it emits apiKeyCopiedChanged once more, kCopiedNoticeMs after the latest copy.
  copiedNotice_.setSingleShot(true);
  copiedNotice_.setInterval(kCopiedNoticeMs);
  connect(&copiedNotice_, &QTimer::timeout, this, &FormServerConfig::apiKeyCopiedChanged);
}

QString FormServerConfig::titleText() const {
  return items_->proxyOn ? sp_.proxyIstAktiv() : sp_.proxyIstAus();
}

bool FormServerConfig::proxySwitchEnabled() const {
  return account().userErzeugt;
}

QString FormServerConfig::loginName() const {
  return q(account().dbUserName);
}

QString FormServerConfig::password() const {
  return q(account().dbPasswort);
}

QString FormServerConfig::address() const {
  return q(account().dbAdresse);
}

QString FormServerConfig::loginNameError() const {
  return account().dbUserName.empty() ? sp_.bitteEinenBenutzernamenEingeben() : QString();
}

QString FormServerConfig::passwordError() const {
  return account().dbPasswort.empty() ? sp_.bitteEinPasswortEingeben() : QString();
}

QString FormServerConfig::mainButtonText() const {
  // Without an account the button creates one; with one it pairs when the second-phone switch is
  // on, and otherwise tests the sign-in.
  if (!items_->userCreated) return sp_.userAnlegen();
  return items_->secondPhone ? sp_.zweithandyKoppeln() : sp_.testAnmeldung();
}

bool FormServerConfig::apiKeyCardVisible() const {
  return shown()->ladeKlimaKonfig.externErlaubt;
}

QString FormServerConfig::apiKey() const {
  return q(account().apiKey);
}

QVariantMap FormServerConfig::labels() const {
  return {
      {u"serverAngaben"_s, sp_.serverAngaben()},
      {u"userAngelegt"_s, sp_.datenbankUserAngelegt()},
      {u"serverLogLoeschen"_s, sp_.serverLogLoeschen()},
      {u"zweithandyHinzufuegen"_s, sp_.zweithandyHinzufuegen()},
      {u"loginName"_s, sp_.loginName()},
      {u"passwort"_s, sp_.passwort()},
      {u"adressName"_s, sp_.adressName()},
      {u"passwortAendern"_s, sp_.passwortAendern()},
      {u"userLoeschen"_s, sp_.userLoeschen()},
      {u"resetFcmToken"_s, sp_.resetFcmToken()},
      {u"apiKeyFeld"_s, sp_.apiKeyFuerExterneSteuerung()},
      {u"neuerApiKey"_s, sp_.neuerApiKey()},
      {u"apiKeyKopieren"_s, sp_.apiKeyKopieren()},
      {u"apiKeyKopiert"_s, sp_.apiKeyWurdeKopiert()},
  };
}

void FormServerConfig::setDeleteServerLog(bool on) {
  items_->deleteServerLog = on;
  emit changed();
}

void FormServerConfig::setSecondPhone(bool on) {
  items_->secondPhone = on;
  // Asking for a second phone also marks the account as created, so the main button becomes the
  // pairing button.
  if (on) items_->userCreated = true;
  emit changed();
}

// Writes one text field of the account record through a member pointer; the shared record changes
// at once, before any save.
void FormServerConfig::writeAccount(std::string ProxyServerGlobalConfig::*field,
                                    const QString& text) {
  account().*field = text.toStdString();
  emit changed();
}

void FormServerConfig::setLoginName(const QString& text) {
  writeAccount(&ProxyServerGlobalConfig::dbUserName, text);
}

void FormServerConfig::setPassword(const QString& text) {
  items_->passwordChanged = true;
  writeAccount(&ProxyServerGlobalConfig::dbPasswort, text);
}

void FormServerConfig::setAddress(const QString& text) {
  writeAccount(&ProxyServerGlobalConfig::dbAdresse, text);
}

void FormServerConfig::setApiKey(const QString& text) {
  writeAccount(&ProxyServerGlobalConfig::apiKey, text);
}

void FormServerConfig::togglePasswordHidden() {
  items_->passwordHidden = !items_->passwordHidden;
  emit changed();
}

// Every handler runs under the proxy-configuration title passed to startFromUi.
void FormServerConfig::start(QCoro::Task<> steps) {
  startFromUi(std::move(steps), sp_.konfigurationProxyserver());
}

void FormServerConfig::toggleProxy() {
  if (repository_) start(switchProxy({items_, state_, *repository_, this}));
}

void FormServerConfig::toggleUserCreated() {
  if (repository_) start(voltaro::toggleUserCreated({items_, state_, *repository_, this}));
}

void FormServerConfig::pressMainButton() {
  if (!repository_) return;
  const Steps s{items_, state_, *repository_, this};
  // Chosen by the account flag as it is now, the same flag mainButtonText reads.
  start(items_->userCreated ? testOrPair(s) : createUser(s));
}

void FormServerConfig::changePassword() {
  if (repository_) start(voltaro::changePassword({items_, state_, *repository_, this}));
}

void FormServerConfig::deleteUser() {
  if (repository_) start(voltaro::deleteUser({items_, state_, *repository_, this}));
}

void FormServerConfig::resetFcmToken() {
  if (repository_) start(voltaro::resetFcmToken({items_, state_, *repository_, this}));
}

void FormServerConfig::newApiKey() {
  // The new key stays only in the account record; datenSpeichern sends it on leaving if it differs
  // from the key at opening.
  account().apiKey = ProxyServerGlobalConfig::generateAlphanumericApiKey();
  emit changed();
}

void FormServerConfig::copyApiKey() {
  copyToClipboard(apiKey());
  // Restarting the running timer pushes its end back, so the notice lasts from the latest copy.
  copiedNotice_.start();
  emit apiKeyCopiedChanged();
}

void FormServerConfig::leave() {
  // Leaving stores the items and the account even when nothing changed.
  if (repository_) start(datenSpeichern({items_, state_, *repository_, this}));
}

}  // namespace voltaro
