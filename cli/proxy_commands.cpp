// `voltaro-cli proxy ...`: the server form's operations for a home server without a window,
// with the same steps, results and texts as the form.
#include <iostream>
#include <map>

#include "cli/commands.h"
#include "core/support/block_on.h"

namespace voltaro::cli {
namespace {

ProxyServerGlobalConfig& account(Core& core) {
  return *core.state().proxyServerGlobalConfig;
}

// The form's saving sequence: the shown car's proxy use, the account record, then the car.
void saveSettings(Core& core) {
  blockOn(core.repository().saveProxyServerGlobalconfig());
  blockOn(core.repository().saveAutoProfile(core.state().anzeigeAutoProfile));
}

// The form's dialog as one line on standard output, "Titel: Meldung"; 1 for a failure.
int report(const std::string& title, const std::string& message, bool success) {
  std::cout << title << (title.ends_with(':') ? " " : ": ") << message << std::endl;
  return success ? 0 : 1;
}

int address(Core& core, const Options& o) {
  if (o.positional.size() != 2) throw UsageError("proxy address: URL is missing");
  account(core).dbAdresse = o.positional[1];
  blockOn(core.repository().saveProxyServerGlobalconfig());
  std::cout << "Adress-Name: " << account(core).dbAdresse << std::endl;
  return 0;
}

int registerUser(Core& core) {
  const std::string answer =
      blockOn(core.repository().createProxyUser(core.state().anzeigeAutoProfile));
  if (answer != "ok" && answer != "Benutzer existiert bereits.") {
    return report("Datenbank User anlegen Fehler:", answer, false);
  }
  account(core).userErzeugt = true;
  saveSettings(core);
  return report("Datenbank User anlegen", answer, true);
}

int testLogin(Core& core) {
  const Result r = blockOn(core.repository().testeProxyZugang());
  if (!r.success) return report("Datenbank Problem", r.error.value_or(""), false);
  return report("Datenbank Test", "Anmeldung ok", true);
}

// A second device: the account's login, a test sign-in, then every car of the account.
int pair(Core& core, const Options& o) {
  if (o.positional.size() != 2) throw UsageError("proxy pair: NAME is missing");
  ProxyServerGlobalConfig& a = account(core);
  a.dbUserName = o.positional[1];
  a.dbPasswort = readPassword("Proxy password: ");
  if (a.dbPasswort.empty()) throw UsageError("proxy pair: Bitte ein Passwort eingeben");
  const Result r = blockOn(core.repository().testeProxyZugang());
  if (!r.success) return report("Datenbank Problem", r.error.value_or(""), false);
  blockOn(core.repository().loadAllClientProxyAutoProfiles());
  a.userErzeugt = true;
  blockOn(core.repository().saveProxyServerGlobalconfig());
  for (const auto& p : core.state().autoProfiles) {
    std::cout << p->id << "  " << p->daciaAnmeldedaten.autoName << std::endl;
  }
  return report("Zweithandy", "Anmeldung ok", true);
}

int onOff(Core& core, const Options& o, bool on) {
  const auto car = chosenCar(core.state(), o);
  if (on && !account(core).userErzeugt) return report("Proxy Fehler", "Erst User Erzeugen", false);
  if (car->config.proxyBenutzen == on) {
    std::cout << (on ? "Proxy ist Aktiv" : "Proxy ist aus") << std::endl;
    return 0;
  }
  // Turning on uploads the whole profile; turning off saves it.
  blockOn(core.repository().changeProxyOnOff(car));
  car->config.proxyBenutzen = on;
  blockOn(core.repository().saveAutoProfile(car));
  std::cout << (on ? "Proxy ist Aktiv" : "Proxy ist aus") << std::endl;
  return 0;
}

// The current password, then the new one, both from standard input.
int password(Core& core) {
  ProxyServerGlobalConfig& a = account(core);
  const std::string current = readPassword("Current proxy password: ");
  const std::string wanted = readPassword("New proxy password: ");
  if (wanted.empty()) throw UsageError("proxy password: Bitte ein Passwort eingeben");
  const std::string previous = a.dbPasswort;
  a.dbPasswort = wanted;
  const Result r = blockOn(core.repository().changeProxyPassword(current));
  if (!r.success) a.dbPasswort = previous;
  blockOn(core.repository().saveProxyServerGlobalconfig());
  if (!r.success) return report("Passwort Ändern", r.error.value_or(""), false);
  return report("Passwort", r.message.value_or(""), true);
}

int apiKey(Core& core, const Options& o) {
  ProxyServerGlobalConfig& a = account(core);
  if (o.flag("new")) {
    a.apiKey = ProxyServerGlobalConfig::generateAlphanumericApiKey();
    blockOn(core.repository().saveProxyServerGlobalconfig());
    const Result r = blockOn(core.repository().updateProxyApiKey(a));
    if (!r.success) {
      std::cout << a.apiKey << std::endl;
      return report("API-Key", r.error.value_or(""), false);
    }
  }
  std::cout << a.apiKey << std::endl;
  return 0;
}

bool confirmed(const Options& o, const std::string& question) {
  if (o.flag("yes")) return true;
  std::cerr << question << " [y/N] " << std::flush;
  std::string answer;
  std::getline(std::cin, answer);
  return answer == "y" || answer == "yes";
}

int deleteAccount(Core& core, const Options& o) {
  if (!confirmed(o, "Delete the proxy account " + account(core).dbUserName +
                        " and every car stored on the server?")) {
    std::cerr << "Nothing deleted" << std::endl;
    return 2;
  }
  const Result r = blockOn(core.repository().deleteProxyUserAccount());
  if (!r.success) return report("Datenbank", r.error.value_or(""), false);
  for (const auto& p : core.state().autoProfiles) {
    p->config.proxyBenutzen = false;
    blockOn(core.repository().saveAutoProfile(p));
  }
  account(core).userErzeugt = false;
  saveSettings(core);
  return report("Datenbank", "Löschen User ok.", true);
}

// The seven notification flags with the form's labels.
const std::vector<std::pair<std::string, bool BenachrichtigungConfig::*>>& notificationFlags() {
  using B = BenachrichtigungConfig;
  static const std::vector<std::pair<std::string, bool B::*>> flags = {
      {"benachrichtigeBeiAkkuVoll", &B::benachrichtigeBeiAkkuVoll},
      {"benachrichtigeBeiBewegung", &B::benachrichtigeBeiBewegung},
      {"benachrichtigungKlimaStart", &B::benachrichtigungKlimaStart},
      {"benachrichtigungLadenStart", &B::benachrichtigungLadenStart},
      {"benachrichtigungSendeKlimaStart", &B::benachrichtigungSendeKlimaStart},
      {"benachrichtigungKlimaFehler", &B::benachrichtigungKlimaFehler},
      {"benachrichtigungSendeLadenStart", &B::benachrichtigungSendeLadenStart}};
  return flags;
}

const std::map<std::string, std::string>& notificationLabels() {
  static const std::map<std::string, std::string> labels = {
      {"benachrichtigeBeiAkkuVoll", "Akku Ladegrenze erreicht"},
      {"benachrichtigeBeiBewegung", "Bei Bewegung"},
      {"benachrichtigungKlimaStart", "Klima läuft"},
      {"benachrichtigungLadenStart", "Laden-Start (kommt noch)"},
      {"benachrichtigungSendeKlimaStart", "Bei Sende Klimastart"},
      {"benachrichtigungKlimaFehler", "Bei Sende Klimastart-Error"},
      {"benachrichtigungSendeLadenStart", "Bei Sende Laden-Start"}};
  return labels;
}

// Without arguments the seven flags; with FLAG on|off one of them, saved and sent to the proxy
// server only when it changes (as leaving the notification form does).
int notify(Core& core, const Options& o) {
  BenachrichtigungConfig& config = core.state().lokaleDaten->benachrichtigungConfig;
  if (o.positional.size() == 1) {
    for (const auto& [name, flag] : notificationFlags()) {
      std::cout << (config.*flag ? "an   " : "aus  ") << name << "  ("
                << notificationLabels().at(name) << ")" << std::endl;
    }
    return 0;
  }
  if (o.positional.size() != 3 || (o.positional[2] != "on" && o.positional[2] != "off")) {
    throw UsageError("proxy notify: expected FLAG on|off");
  }
  const auto& flags = notificationFlags();
  const auto found = std::find_if(flags.begin(), flags.end(),
                                  [&](const auto& f) { return f.first == o.positional[1]; });
  if (found == flags.end()) throw UsageError("proxy notify: unknown flag " + o.positional[1]);
  const bool on = o.positional[2] == "on";
  if (config.*(found->second) != on) {
    config.*(found->second) = on;
    blockOn(core.repository().saveLocalData());
    blockOn(core.repository().updateBenachrichtigungConfig());
  }
  std::cout << (on ? "an   " : "aus  ") << found->first << std::endl;
  return 0;
}

int runProxyOperation(Core& core, const Options& o, const std::string& what) {
  if (what == "address") return address(core, o);
  if (what == "register") return registerUser(core);
  if (what == "test") return testLogin(core);
  if (what == "pair") return pair(core, o);
  if (what == "on" || what == "off") return onOff(core, o, what == "on");
  if (what == "password") return password(core);
  if (what == "apikey") return apiKey(core, o);
  if (what == "delete-account") return deleteAccount(core, o);
  return notify(core, o);
}

}  // namespace

int proxyCommand(Core& core, const Options& o) {
  static const std::set<std::string> known = {
      "address", "register", "test",   "pair",           "on",
      "off",     "password", "apikey", "delete-account", "notify"};
  if (o.positional.empty() || !known.contains(o.positional.front())) {
    throw UsageError(
        "proxy: expected address|register|test|pair|on|off|password|apikey|"
        "delete-account|notify");
  }
  const std::string& what = o.positional.front();
  const bool takesWords = what == "address" || what == "pair" || what == "notify";
  if (!takesWords && o.positional.size() > 1) {
    throw UsageError("proxy " + what + ": unexpected argument " + o.positional[1]);
  }
  // What the proxy client reports goes into the first car's log (a server that asks for a
  // newer program, say); the window's minute tick would save it, here the command does.
  const auto first = core.state().autoProfiles.front();
  const auto logBefore = first->logging.verbindungen;
  const int result = runProxyOperation(core, o, what);
  if (first->logging.verbindungen != logBefore) {
    blockOn(core.repository().saveAutoProfile(first));
  }
  return result;
}

}  // namespace voltaro::cli
