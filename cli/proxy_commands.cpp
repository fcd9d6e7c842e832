// `voltaro-cli proxy ...`: the server form's operations for a home server without a window,
// with the same steps, results and texts as the form.
#include <algorithm>
#include <iostream>
#include <set>
#include <string>

#include "cli/commands.h"
#include "core/repository/benachrichtigung_settings.h"
#include "core/repository/proxy_account_actions.h"
#include "core/support/block_on.h"

namespace voltaro::cli {
namespace {

ProxyServerGlobalConfig& account(Core& core) {
  return *core.state().proxyServerGlobalConfig;
}

// The form's saving sequence: the account record, then the shown car.
void saveSettings(Core& core) {
  blockOn(core.repository().saveProxyServerGlobalconfig());
  blockOn(core.repository().saveAutoProfile(core.state().anzeigeAutoProfile));
}

ProxyAccountActions actions(Core& core) {
  return ProxyAccountActions(core.repository(), core.state());
}

// The form's dialog as one line on standard output, "Titel: Meldung"; 1 for a failure.
int report(const ProxyAccountOutcome& outcome) {
  const std::string& title = outcome.title;
  std::cout << title << (title.ends_with(':') ? " " : ": ") << outcome.message << std::endl;
  return outcome.success ? 0 : 1;
}

int address(Core& core, const Options& o) {
  if (o.positional.size() != 2) throw UsageError("proxy address: URL is missing");
  account(core).dbAdresse = o.positional[1];
  blockOn(core.repository().saveProxyServerGlobalconfig());
  std::cout << "Adress-Name: " << account(core).dbAdresse << std::endl;
  return 0;
}

int registerUser(Core& core) {
  const ProxyAccountOutcome created =
      blockOn(actions(core).createUser(core.state().anzeigeAutoProfile));
  if (created.success) saveSettings(core);
  return report(created);
}

int testLogin(Core& core) {
  return report(blockOn(actions(core).testLogin()));
}

// A second device: the account's login, a test sign-in, then every car of the account.
int pair(Core& core, const Options& o) {
  if (o.positional.size() != 2) throw UsageError("proxy pair: NAME is missing");
  ProxyServerGlobalConfig& a = account(core);
  a.dbUserName = o.positional[1];
  a.dbPasswort = readPassword("Proxy password: ");
  if (a.dbPasswort.empty()) throw UsageError("proxy pair: Bitte ein Passwort eingeben");
  const ProxyAccountOutcome login = blockOn(actions(core).testLogin());
  if (!login.success) return report(login);
  const ProxyAccountOutcome paired = blockOn(actions(core).pairSecondDevice());
  for (const auto& p : core.state().autoProfiles) {
    std::cout << p->id << "  " << p->daciaAnmeldedaten.autoName << std::endl;
  }
  return report(paired);
}

int onOff(Core& core, const Options& o, bool on) {
  const auto car = chosenCar(core.state(), o);
  if (car->config.proxyBenutzen != on) {
    const ProxyAccountOutcome switched =
        blockOn(actions(core).switchProxy(car, account(core).userErzeugt));
    if (!switched.success) return report(switched);
  }
  std::cout << (on ? "Proxy ist Aktiv" : "Proxy ist aus") << std::endl;
  return 0;
}

// The current password, then the new one, both from standard input. A refused change keeps
// the stored password.
int password(Core& core) {
  ProxyServerGlobalConfig& a = account(core);
  const std::string current = readPassword("Current proxy password: ");
  const std::string wanted = readPassword("New proxy password: ");
  if (wanted.empty()) throw UsageError("proxy password: Bitte ein Passwort eingeben");
  const std::string stored = a.dbPasswort;
  a.dbPasswort = wanted;
  return report(blockOn(actions(core).changePassword(current, stored)));
}

int apiKey(Core& core, const Options& o) {
  ProxyServerGlobalConfig& a = account(core);
  if (o.flag("new")) {
    a.apiKey = ProxyServerGlobalConfig::generateAlphanumericApiKey();
    blockOn(core.repository().saveProxyServerGlobalconfig());
    const Result r = blockOn(core.repository().updateProxyApiKey(a));
    if (!r.success) {
      std::cout << a.apiKey << std::endl;
      return report({false, "API-Key", r.error.value_or("")});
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
  const ProxyAccountOutcome deleted = blockOn(actions(core).deleteAccount());
  if (deleted.success) saveSettings(core);
  return report(deleted);
}

// Without arguments the seven flags; with FLAG on|off one of them, saved and sent to the proxy
// server only when it changes (as leaving the notification form does).
int notify(Core& core, const Options& o) {
  BenachrichtigungConfig& config = core.state().lokaleDaten->benachrichtigungConfig;
  const auto& flags = benachrichtigungFlags();
  if (o.positional.size() == 1) {
    for (const auto& f : flags) {
      std::cout << (config.*f.flag ? "an   " : "aus  ") << f.name << "  (" << f.label << ")"
                << std::endl;
    }
    return 0;
  }
  if (o.positional.size() != 3 || (o.positional[2] != "on" && o.positional[2] != "off")) {
    throw UsageError("proxy notify: expected FLAG on|off");
  }
  const auto found = std::find_if(flags.begin(), flags.end(),
                                  [&](const auto& f) { return f.name == o.positional[1]; });
  if (found == flags.end()) throw UsageError("proxy notify: unknown flag " + o.positional[1]);
  const bool on = o.positional[2] == "on";
  BenachrichtigungConfig edited = config;
  edited.*(found->flag) = on;
  blockOn(storeChangedFlags(core.repository(), config, edited));
  std::cout << (on ? "an   " : "aus  ") << found->name << std::endl;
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
