// voltaro-cli: the Voltaro core without a window, for home servers and scripts.
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "cli/commands.h"
#include "cli/options.h"
#include "core/app_initializer_service.h"
#include "core/core.h"
#include "core/repository/auto_profile_repository.h"
#include "core/repository/dacia_anmeldedaten_form.h"
#include "core/storage/secure_storage_impl.h"
#include "core/support/block_on.h"
#include "core/support/settings.h"
#include "core/support/text.h"
#include "core/version.h"

namespace voltaro::cli {
namespace {

namespace fs = std::filesystem;

// Printed with exit 0 for --help, and with exit 2 when no command is given.
constexpr const char* kHelp =
    R"(Voltaro on the command line: the same core as the window, without it.

usage: voltaro-cli [--data-dir DIR] [--settings FILE] COMMAND [OPTIONS]

Every command starts Voltaro as the window does: it loads every car and fetches it once.

commands:
  profiles [--json]                 one line per car; --json prints the profiles as JSON
                                    with password and token hidden
  status [--car ID] [--json]        fetch the car now and show its status
  login --car ID --name EMAIL --vin VIN --country CC [--car-name NAME]
                                    store the car's sign-in data after a sign-in test; the
                                    password is read from standard input (not echoed)
  add-car                           add a car with default settings (id 1234)
  remove-car --car ID               remove a car (the last car cannot be removed)
  log [--car ID] [--proxy]          the car's connection log (or the proxy server's log)
  stats [--car ID] [--csv]          the car's charge statistics
  run                               the minute cycle for every car until SIGINT or SIGTERM;
                                    each new connection-log line is echoed with the car's name
  charge start|stop --car ID        "Sofort Laden" / "Stop", then one pass of the cycle
  climate start --car ID            "Sofort Starten", then one pass of the cycle
  limit PERCENT --car ID            the charge limit (one of the car's six presets)
  program none|start-at TIME|finish-by TIME|finish-by-x TIME [--x PERCENT] [--repeat] --car ID
                                    the charge program (TIME as HH:MM, the next such time)
  climate-program none|once TIME|daily TIME [--starts 1-3] --car ID
                                    the climate program
  proxy address URL                 the proxy server's address ("Adress-Name")
  proxy register                    the shown car's sign-in data become the proxy account
  proxy test                        a sign-in at the proxy server with the account
  proxy pair NAME                   this device joins the account NAME (password from standard
                                    input) and loads every car of the account
  proxy on|off --car ID             the car is served by the proxy server, or not
  proxy password                    changes the account's password (current, then new one
                                    from standard input)
  proxy apikey [--new]              the API key for external charge control (--new: a new one,
                                    sent to the server)
  proxy delete-account [--yes]      deletes the account and its cars on the server (asks first)
  proxy notify [FLAG on|off]        the seven notification flags, or one of them switched
  simulate [--hours H] [--start-level P] [--limit P] [--power KW] [--plugged-at HH:MM]
           [--program KIND[@HH:MM]] [--x P] [--repeat] [--zyklus MIN] [--script FILE] [--json]
                                    the real cycle against a simulated car on virtual time,
                                    from 18:00 today; prints a timeline and the figures of
                                    the night. A script has one timed event a line:
                                    [+DAYS] HH:MM plug LEVEL | unplug | drive KM |
                                    charge start|stop | climate start | refresh | limit P |
                                    program none|start-at T|finish-by T|finish-by-x T X [repeat] |
                                    climate-program none|once T|daily T STARTS |
                                    faulty-full on|off | fault KIND on|off, with KIND one of
                                    429, 500, 503, not-json, stall, redirect, trickle,
                                    cut-after-headers, empty-error, no-charset, wrong-shape

global options:
  --data-dir DIR    data folder (default: the documents folder + voltaro_db)
  --settings FILE   service settings (JSON); also the variable VOLTARO_SETTINGS
  --help            this text

exit codes: 0 done, 1 the operation failed (e.g. the sign-in), 2 bad input.
)";

// For each command, the options that take a value, handed to Options::parse. Every command that
// run dispatches has an entry here, climate-program included.
const std::map<std::string, std::set<std::string>> kValueOptions = {
    {"profiles", {}},
    {"status", {"car"}},
    {"login", {"car", "name", "vin", "country", "car-name"}},
    {"add-car", {}},
    {"remove-car", {"car"}},
    {"log", {"car"}},
    {"stats", {"car"}},
    {"run", {}},
    {"charge", {"car"}},
    {"climate", {"car"}},
    {"limit", {"car"}},
    {"program", {"car", "x"}},
    {"climate-program", {"car", "starts"}},
    {"proxy", {"car"}},
    {"simulate",
     {"hours", "start-level", "limit", "power", "plugged-at", "program", "zyklus", "x", "script"}},
};
// The options each command takes without a value; a command missing here takes none.
const std::map<std::string, std::set<std::string>> kFlagOptions = {
    {"profiles", {"json"}},   {"status", {"json"}},    {"log", {"proxy"}},
    {"stats", {"csv"}},       {"program", {"repeat"}}, {"simulate", {"json", "repeat"}},
    {"proxy", {"new", "yes"}}};

// Commands that take positional arguments after their name.
const std::set<std::string> kWithPositional = {"charge",          "climate",  "limit", "program",
                                               "climate-program", "simulate", "proxy"};

// Whether files can be created in `dir` (or, when it does not exist yet, in its nearest
// existing parent, where it will be created).
bool writable(fs::path dir) {
  // Walks up from the absolute path to the first existing part and tests that part for write
  // access. Example: --data-dir /srv/a/voltaro_db, with only /srv existing, tests /srv. A path
  // that absolute() cannot form comes back empty and counts as not writable.
  std::error_code ec;
  dir = fs::absolute(dir, ec);
  while (!dir.empty() && !fs::exists(dir, ec)) dir = dir.parent_path();
  return !dir.empty() && fs::is_directory(dir, ec) && ::access(dir.c_str(), W_OK) == 0;
}

// The ids of the cars stored in `dataDir`, read without opening the store (nothing is
// written before the input is known to be good).
std::vector<std::string> storedCarIds(const fs::path& dataDir) {
  // A car counts when its folder under db_car_data holds the document either plain or as .gzip;
  // the folder name is the id. A missing db_car_data gives an empty list.
  std::vector<std::string> ids;
  std::error_code ec;
  const fs::path cars = dataDir / "db_car_data";
  if (!fs::is_directory(cars, ec)) return ids;
  for (const auto& e : fs::directory_iterator(cars, ec)) {
    const fs::path folder = e.path();
    if (fs::exists(folder / "autoprofile.json", ec) ||
        fs::exists(folder / "autoprofile.json.gzip", ec)) {
      ids.push_back(folder.filename().string());
    }
  }
  return ids;
}

// No --car means nothing to check. When no car is stored yet, only AutoProfile::kStandardId
// passes.
void checkCar(const Options& o, const std::vector<std::string>& stored) {
  const auto car = o.value("car");
  if (!car) return;
  const bool known = std::find(stored.begin(), stored.end(), *car) != stored.end() ||
                     (stored.empty() && *car == AutoProfile::kStandardId);
  if (!known) throw UsageError("unknown car: " + *car);
}

// A negative value is an error, 3 cannot be determined, and 0 is not plugged in. Any other
// positive value, such as 1 or 2, is plugged in.
std::string plugText(int plugStatus) {
  if (plugStatus < 0) return "Fehler";
  if (plugStatus == 3) return "kann nicht bestimmt werden";
  return plugStatus >= 1 ? "angeschlossen" : "nicht angeschlossen";
}

// Masks the password and the token in the JSON copy only; the profile itself is left unchanged.
Json hiddenSecrets(const AutoProfile& p) {
  Json j = p.toJson();
  j["daciaAnmeldedaten"]["daciaPasswort"] = "<hidden>";
  j["daciaAnmeldedaten"]["id_token"] = "<hidden>";
  return j;
}

// With --json, one indented array of all profiles; otherwise one text line per car with battery,
// limit and last contact.
int profiles(Core& core, const Options& o) {
  if (o.flag("json")) {
    Json all = Json::array();
    for (const auto& p : core.state().autoProfiles) all.push_back(hiddenSecrets(*p));
    std::cout << all.dump(2) << std::endl;
    return 0;
  }
  for (const auto& p : core.state().autoProfiles) {
    std::cout << p->id << "  " << p->daciaAnmeldedaten.autoName << "  VIN "
              << p->daciaAnmeldedaten.vin << "  Batterie "
              << p->autoInfos.batteryStatus.batteryLevel << " %  Limit " << p->config.ladebegrenzung
              << " %  letzter Kontakt " << p->ladeKlimaKonfig.letzterKontakt.ddMMyyyyHHmm()
              << std::endl;
  }
  return 0;
}

// A failed fetch does not stop the output. The profile is shown as it stands after the attempt,
// the fetch line carries the message or the error, and the exit code is 1 when the fetch failed.
int status(Core& core, const Options& o) {
  const auto car = chosenCar(core.state(), o);
  progress("Reading " + car->daciaAnmeldedaten.autoName + " (" + car->id + ") ...");
  const Result fetched = blockOn(core.repository().holeClientAutoDatenSpeicher(car));
  const auto& b = car->autoInfos.batteryStatus;
  const auto& loc = car->autoInfos.location;
  // At most the first five log lines; std::min keeps the end inside a shorter log.
  const std::vector<std::string> lastLines(
      car->logging.verbindungen.begin(),
      car->logging.verbindungen.begin() +
          std::min<std::ptrdiff_t>(5,
                                   static_cast<std::ptrdiff_t>(car->logging.verbindungen.size())));
  // One JSON object serves both outputs. The text form reads its strings back from it, so both
  // show the same values.
  Json j = {
      {"id", car->id},
      {"name", car->daciaAnmeldedaten.autoName},
      {"fetch", fetched.success ? fetched.message.value_or("") : fetched.error.value_or("")},
      {"batteryLevel", b.batteryLevel},
      {"range", b.batteryAutonomy},
      {"plug", plugText(b.plugStatus)},
      {"charging", b.chargingStatus > 0 ? "wird geladen" : "wird nicht geladen"},
      {"remainingMinutes", b.chargingRemainingTime},
      {"mileage", car->autoInfos.cockpit.totalMileage},
      {"latitude", loc.gpsLatitude},
      {"longitude", loc.gpsLongitude},
      {"climate", car->autoInfos.hvacStatus.hvacStatus},
      {"lastQuery", car->ladeKlimaKonfig.letzteAbfrage.ddMMyyyyHHmm()},
      {"lastContact", car->ladeKlimaKonfig.letzterKontakt.ddMMyyyyHHmm()},
      {"log", lastLines},
  };
  if (o.flag("json")) {
    std::cout << j.dump(2) << std::endl;
    return fetched.success ? 0 : 1;
  }
  std::cout << "Auto:             " << j["name"].get<std::string>() << " (" << car->id << ")\n"
            << "Abruf:            " << j["fetch"].get<std::string>() << "\n"
            << "Batterie:         " << b.batteryLevel << " %\n"
            << "Reichweite:       " << b.batteryAutonomy << " km\n"
            << "Stecker:          " << j["plug"].get<std::string>() << "\n"
            << "Ladestatus:       " << j["charging"].get<std::string>() << "\n"
            << "Kilometerstand:   " << car->autoInfos.cockpit.totalMileage << " km\n"
            << "Position:         " << text::decimal(loc.gpsLatitude) << ", "
            << text::decimal(loc.gpsLongitude) << "\n"
            << "Klimaanlage:      " << car->autoInfos.hvacStatus.hvacStatus << "\n"
            << "Letzte Abfrage:   " << j["lastQuery"].get<std::string>() << "\n"
            << "Letzter Kontakt:  " << j["lastContact"].get<std::string>() << "\n"
            << "Log:\n";
  for (const auto& line : lastLines) std::cout << "  " << line << "\n";
  std::cout << std::flush;
  return fetched.success ? 0 : 1;
}

// Order: fields from the options, the password from standard input, the checks, the sign-in test,
// then leave(), which stores the data even when the test did not return "ok". A failed check is a
// usage error (exit 2), and a failed save throws (exit 1). A test result other than "ok" ends with
// exit 1 after saving.
int login(Core& core, const Options& o, std::shared_ptr<AutoProfile> car) {
  DaciaAnmeldedatenForm form(car, core.database());
  form.copy.daciaName = o.required("name");
  form.copy.vin = o.required("vin");
  form.copy.country = o.required("country");
  if (const auto name = o.value("car-name")) form.copy.autoName = *name;
  form.copy.daciaPasswort = readPassword("Password: ");
  const auto failed = form.checks();
  if (!failed.empty()) throw UsageError(failed.front());

  progress("Test sign-in ...");
  const std::string result = blockOn(form.signInTest());
  // The test's own text is printed as is when it is not "ok".
  std::cout << (result == "ok" ? "Alles ok" : result) << std::endl;
  progress("Saving the sign-in data under " + form.copy.vin + " ...");
  const Result saved = blockOn(form.leave(core.repository()));
  if (!saved.success) {
    throw std::runtime_error("the sign-in data were not saved: " + saved.error.value_or(""));
  }
  return result == "ok" ? 0 : 1;
}

// The new profile joins the in-memory list before the save; then loadAllClientAutoProfile reloads
// every car from the store.
int addCar(Core& core) {
  auto profile = AutoProfile::createShared();
  core.state().autoProfiles.push_back(profile);
  saveCar(core, profile);
  blockOn(core.repository().loadAllClientAutoProfile());
  std::cout << "Auto " << profile->id << " angelegt; Anmeldedaten mit 'voltaro-cli login --car "
            << profile->id << " ...'" << std::endl;
  return 0;
}

// When the proxy account exists (userErzeugt), the car is deleted on the proxy server first and
// then locally. Afterwards all cars are reloaded.
int removeCar(Core& core, const Options& o) {
  const auto car = chosenCar(core.state(), o);
  auto& repository = core.repository();
  if (core.state().proxyServerGlobalConfig->userErzeugt) {
    blockOn(repository.deleteProxyAutoProfile(car->id));
  }
  blockOn(repository.killAutoProfile(car->id));
  blockOn(repository.loadAllClientAutoProfile());
  std::cout << "Auto " << car->id << " gelöscht" << std::endl;
  return 0;
}

// --proxy switches to the proxy log; the lines are printed as stored, in order.
int log(Core& core, const Options& o) {
  const auto car = chosenCar(core.state(), o);
  const auto& lines = o.flag("proxy") ? car->logging.proxyLog : car->logging.verbindungen;
  for (const auto& line : lines) std::cout << line << "\n";
  std::cout << std::flush;
  return 0;
}

// --csv separates the columns by ';', otherwise by two blanks; there is one row per entry of
// fahrtListe.
int stats(Core& core, const Options& o) {
  const auto car = chosenCar(core.state(), o);
  const bool csv = o.flag("csv");
  const char* sep = csv ? ";" : "  ";
  std::cout << "Datum" << sep << "km-Stand" << sep << "gefahrene km" << sep << "geladen kWh" << sep
            << "Verbrauch kWh/100km"
            << "\n";
  for (const auto& f : car->statistik.fahrtListe) {
    std::cout << f.datum.ddMMyyyyHHmm() << sep << f.kmStandBeiLadung << sep
              << f.gefahreneKmSeitLadung << sep << text::decimal(f.geladen) << sep
              << text::decimal(f.durchschnittsverbrauch) << "\n";
  }
  std::cout << std::flush;
  return 0;
}

// Every input check happens before Core is built: positional words only for kWithPositional, a
// writable data folder, a known --car, remove-car's last-car rule and login's required options.
// simulate leaves before the data folder is looked at, because it makes its own start-up.
int run(const Options& o) {
  if (!o.positional.empty() && !kWithPositional.contains(o.command)) {
    throw UsageError(o.command + ": unerwartetes Argument " + o.positional.front());
  }
  if (o.command == "simulate") return simulateCommand(o);
  const fs::path dataDir =
      o.dataDir ? fs::path(*o.dataDir) : AppInitializerService::defaultDataDir();
  // A folder that cannot be written is reported as bad input, with exit 2, before anything is
  // created.
  if (!writable(dataDir)) throw UsageError("data folder not writable: " + dataDir.string());
  const auto stored = storedCarIds(dataDir);
  checkCar(o, stored);
  if (o.command == "remove-car") {
    o.required("car");
    // Counts the cars stored on disk, so with a single stored car remove-car fails before the
    // store is opened.
    if (stored.size() <= 1) throw UsageError("remove-car: the last car cannot be removed");
  }
  if (o.command == "login") {
    for (const char* name : {"car", "name", "vin", "country"}) o.required(name);
  }

  progress("Starting Voltaro with the data in " + dataDir.string() + " ...");
  SecureStorageImpl storage;
  // From here on the store is open, and startUp loads every car and fetches it once.
  Core core(dataDir, storage, VOLTARO_BUILD_NUMBER);
  blockOn(AppInitializerService::startUp(core));
  progress(std::to_string(core.state().autoProfiles.size()) + " car(s) loaded");

  if (o.command == "profiles") return profiles(core, o);
  if (o.command == "status") return status(core, o);
  // login's car comes from chosenCar; --car was already required above.
  if (o.command == "login") return login(core, o, chosenCar(core.state(), o));
  if (o.command == "add-car") return addCar(core);
  if (o.command == "remove-car") return removeCar(core, o);
  if (o.command == "log") return log(core, o);
  if (o.command == "stats") return stats(core, o);
  if (o.command == "run") return runCommand(core, o);
  if (o.command == "charge") return chargeCommand(core, o);
  if (o.command == "climate") return climateCommand(core, o);
  if (o.command == "limit") return limitCommand(core, o);
  if (o.command == "program") return programCommand(core, o);
  if (o.command == "proxy") return proxyCommand(core, o);
  // Any command not matched above reaches climateProgramCommand.
  return climateProgramCommand(core, o);
}

}  // namespace

// Echo is switched off only when standard input is a terminal, and the saved settings are restored
// after the line is read. The prompt goes to standard error, so standard output stays free for
// results. A trailing '\r' from CRLF input is dropped, and at end of input the result is empty.
std::string readPassword(const std::string& prompt) {
  const bool terminal = ::isatty(STDIN_FILENO);
  termios saved{};
  if (terminal) {
    std::cerr << prompt << std::flush;
    ::tcgetattr(STDIN_FILENO, &saved);
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  std::string password;
  std::getline(std::cin, password);
  if (terminal) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::cerr << std::endl;
  }
  if (!password.empty() && password.back() == '\r') password.pop_back();
  return password;
}

void progress(const std::string& line) {
  std::cerr << line << std::endl;
}

// Without --car the shown car (anzeigeAutoProfile) is returned; with it, the first profile whose
// id matches, or a UsageError if none does.
std::shared_ptr<AutoProfile> chosenCar(const Globals& state, const Options& o) {
  const auto car = o.value("car");
  if (!car) return state.anzeigeAutoProfile;
  for (const auto& p : state.autoProfiles) {
    if (p->id == *car) return p;
  }
  throw UsageError("unknown car: " + *car);
}

}  // namespace voltaro::cli

int main(int argc, char** argv) {
  using namespace voltaro;
  // Made before anything else, since the core's coroutines and the run command's event loop need a
  // Qt application.
  QCoreApplication app(argc, argv);
  // Debug and info output of every voltaro category is muted unless QT_LOGGING_RULES is set, so
  // standard error carries only progress and warnings.
  if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES")) {
    QLoggingCategory::setFilterRules("voltaro.*.debug=false\nvoltaro.*.info=false");
  }
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto options = cli::Options::parse(args, cli::kValueOptions, cli::kFlagOptions);
    // help is checked first, so --help prints the text with exit 0 even when a command is given;
    // an empty command prints it with exit 2.
    if (options.help || options.command.empty()) {
      std::cout << cli::kHelp;
      return options.help ? 0 : 2;
    }
    const char* fromEnvironment = std::getenv("VOLTARO_SETTINGS");
    // Settings file precedence: --settings first, then a non-empty VOLTARO_SETTINGS; otherwise no
    // file is installed.
    const auto settingsFile =
        options.settingsFile
            ? options.settingsFile
            : (fromEnvironment && *fromEnvironment ? std::optional<std::string>(fromEnvironment)
                                                   : std::nullopt);
    if (settingsFile) installServiceSettings(ServiceSettings::loadFile(*settingsFile));
    return cli::run(options);
  } catch (const cli::UsageError& e) {
    std::cerr << "voltaro-cli: " << e.what() << std::endl;
    return 2;
  } catch (const SettingsError& e) {
    std::cerr << "voltaro-cli: " << e.what() << std::endl;
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "voltaro-cli: error: " << e.what() << std::endl;
    return 1;
  }
}
