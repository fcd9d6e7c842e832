/*
 * Implements each proxy-account step as a repository call followed by changes to the account
 * record or the cars, plus a title and message for the owner. The repository does the server work.
 * This code decides what counts as success, marks the account created or not through account(),
 * and saves where a step requires it. account() dereferences state_.proxyServerGlobalConfig, so
 * that record must already exist when a step touches it.
 */
#include "core/repository/proxy_account_actions.h"

namespace voltaro {
namespace {

// The answer of a registration whose account exists already.
constexpr std::string_view kUserExists = "Benutzer existiert bereits.";

ProxyAccountOutcome succeeded(std::string title, std::string message) {
  return {true, std::move(title), std::move(message)};
}

ProxyAccountOutcome failed(std::string title, std::string message) {
  return {false, std::move(title), std::move(message)};
}

}  // namespace

QCoro::Task<ProxyAccountOutcome> ProxyAccountActions::createUser(std::shared_ptr<AutoProfile> car) {
  const std::string answer = co_await repository_.createProxyUser(std::move(car));
  // Besides "ok", the answer kUserExists also counts as success, so an existing account can be
  // adopted. Any other text is the server's error and is shown unchanged.
  if (answer != "ok" && answer != kUserExists) {
    co_return failed("Datenbank User anlegen Fehler:", answer);
  }
  // Only the in-memory record is marked; saving it is left to the caller.
  account().userErzeugt = true;
  co_return succeeded("Datenbank User anlegen", answer);
}

QCoro::Task<ProxyAccountOutcome> ProxyAccountActions::testLogin() {
  const Result login = co_await repository_.testeProxyZugang();
  // A failure without error text is shown with an empty message.
  if (!login.success) co_return failed("Datenbank Problem", login.error.value_or(""));
  co_return succeeded("Datenbank Test", "Anmeldung ok");
}

QCoro::Task<ProxyAccountOutcome> ProxyAccountActions::pairSecondDevice() {
  // The cars are loaded before the record is marked and saved. If the load throws, the record
  // stays unmarked and unsaved.
  co_await repository_.loadAllClientProxyAutoProfiles();
  account().userErzeugt = true;
  co_await repository_.saveProxyServerGlobalconfig();
  co_return succeeded("Zweithandy", "Anmeldung ok");
}

// Switching on without an account would upload the car to a server that does not know the
// owner and leave it marked as served, so the account is checked before the server is asked.
QCoro::Task<ProxyAccountOutcome> ProxyAccountActions::switchProxy(std::shared_ptr<AutoProfile> car,
                                                                  bool userCreated) {
  // wasOn is read before anything changes, so both the new flag and the message follow the state
  // the owner saw. For example, wasOn true gives proxyBenutzen false and "Proxy ist aus".
  const bool wasOn = car->config.proxyBenutzen;
  if (!wasOn && !userCreated) co_return failed("Proxy Fehler", "Erst User Erzeugen");
  // The server call runs before the flag flips, so changeProxyOnOff still sees the car's old
  // setting.
  co_await repository_.changeProxyOnOff(car);
  car->config.proxyBenutzen = !wasOn;
  // After the flip this save also uploads the settings when the car is now proxy-served.
  co_await repository_.saveAutoProfile(car);
  co_return succeeded(wasOn ? "Proxy ist aus" : "Proxy ist Aktiv", "");
}

QCoro::Task<ProxyAccountOutcome> ProxyAccountActions::changePassword(std::string current,
                                                                     std::string restoreTo) {
  const Result change = co_await repository_.changeProxyPassword(std::move(current));
  ProxyAccountOutcome outcome;
  if (change.success) {
    co_await repository_.saveProxyServerGlobalconfig();
    outcome = succeeded("Passwort", change.message.value_or(""));
  } else {
    // A refused change puts the earlier password back, so the save below does not store a password
    // the server refused.
    account().dbPasswort = std::move(restoreTo);
    outcome = failed("Passwort Ändern", change.error.value_or(""));
  }
  co_await repository_.saveProxyServerGlobalconfig();
  co_return outcome;
}

QCoro::Task<ProxyAccountOutcome> ProxyAccountActions::deleteAccount() {
  const Result deleted = co_await repository_.deleteProxyUserAccount();
  if (!deleted.success) co_return failed("Datenbank", deleted.error.value_or(""));
  // The loop runs over a copy of the list of shared pointers. The cars themselves are shared, so
  // the flag changes still reach state_.autoProfiles.
  const auto cars = state_.autoProfiles;
  for (const auto& car : cars) {
    car->config.proxyBenutzen = false;
    co_await repository_.saveAutoProfile(car);
  }
  // The account is marked not created only after every car was saved; the record itself is not
  // saved here.
  account().userErzeugt = false;
  co_return succeeded("Datenbank", "Löschen User ok.");
}

}  // namespace voltaro
