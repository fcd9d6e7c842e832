// The commands that act on the cycle: the minute tick, the home screen's buttons and the
// program forms.
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <iostream>
#include <map>
#include <regex>

#include "cli/commands.h"
#include "core/automation/charge_requests.h"
#include "core/automation/scheduler.h"
#include "core/automation/sequenzmanager.h"
#include "core/repository/auto_profile_repository.h"
#include "core/support/block_on.h"
#include "core/support/clock.h"

namespace voltaro::cli {
namespace {

// A whole number without sign, or nothing.
std::optional<int> ganzeZahl(const std::string& text) {
  // std::from_chars for int accepts a leading minus, so "-5" is refused here explicitly. Trailing
  // text as in "80%" leaves rest short of end, and a value past int's range sets an error; both
  // give nothing, as does empty text.
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [rest, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || text.front() == '-' || error != std::errc() || rest != end) {
    return std::nullopt;
  }
  return value;
}

// The command's positional words from `first` on, joined by blanks ("2025-05-01 07:00" may
// come quoted or as two words).
std::string wordsFrom(const Options& o, size_t first) {
  // Example: positional {"start-at", "2025-05-01", "07:00"} from 1 gives "2025-05-01 07:00"; with
  // no words from `first` on, the result is empty.
  std::string joined;
  for (size_t i = first; i < o.positional.size(); ++i) {
    if (!joined.empty()) joined += ' ';
    joined += o.positional[i];
  }
  return joined;
}

// The first word, one of `allowed`.
std::string kind(const Options& o, const std::vector<std::string>& allowed) {
  // The '|'-joined list only feeds the error text, e.g. "charge: expected start|stop" when the
  // first word is missing or not allowed.
  std::string list;
  for (const auto& a : allowed) list += (list.empty() ? "" : "|") + a;
  if (o.positional.empty() ||
      std::find(allowed.begin(), allowed.end(), o.positional.front()) == allowed.end()) {
    throw UsageError(o.command + ": " + "expected " + list);
  }
  return o.positional.front();
}

// With count 1 and words {"start", "now"}, the error names "now", the first word past the allowed
// count.
void noMoreWords(const Options& o, size_t count) {
  if (o.positional.size() > count) {
    throw UsageError(o.command + ": unexpected argument " + o.positional[count]);
  }
}

// Callers reach this only after kind() has accepted the first word, so positional.front() exists.
// The time is everything after that word, parsed by naechsteZeit against clock::now().
DateTime zeit(const Options& o) {
  const std::string text = wordsFrom(o, 1);
  if (text.empty()) throw UsageError(o.command + ": " + o.positional.front() + " needs TIME");
  const auto t = naechsteZeit(text, clock::now());
  if (!t) {
    throw UsageError(o.command + ": invalid time \"" + text + "\" (HH:MM or \"YYYY-MM-DD HH:MM\")");
  }
  return *t;
}

// Unlike a bare chosenCar call, --car is required here, so these commands never fall back to the
// shown car.
std::shared_ptr<AutoProfile> car(const Core& core, const Options& o) {
  o.required("car");
  return chosenCar(core.state(), o);
}

std::string name(const AutoProfile& p) {
  return p.daciaAnmeldedaten.autoName.empty() ? p.id : p.daciaAnmeldedaten.autoName;
}

std::string janein(bool b) {
  return b ? "ja" : "nein";
}

void printLines(const std::vector<std::string>& lines) {
  for (const auto& line : lines) std::cout << line << "\n";
  std::cout << std::flush;
}

// Both ends of the pipe that carries a byte from the signal handler to the event loop; -1 until
// runCommand opens it.
int signalPipe[2] = {-1, -1};

// Only write() and errno are touched, and both may be used in a signal handler. errno is restored
// so the interrupted code sees its own value. A failed write on a full non-blocking pipe is
// ignored, since a pending byte already wakes the loop.
void onSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
  errno = saved;
}

// Echoes every new connection-log line of every car with the car's name.
class LogEcho {
 public:
  // Starts from a copy of each car's current log, so only lines added after construction are
  // echoed.
  explicit LogEcho(const CarList& cars) : cars_(cars) {
    for (const auto& p : cars_) seen_[p->id] = p->logging.verbindungen;
  }

  // Each poll prints what Logging::addedLines reports between the stored copy and the current log,
  // then stores the current log. A car whose id was not seen before is only recorded, so its
  // existing lines are not echoed.
  void poll() {
    for (const auto& p : cars_) {
      const auto& lines = p->logging.verbindungen;
      const auto known = seen_.find(p->id);
      if (known != seen_.end()) {
        for (const auto& line : Logging::addedLines(known->second, lines)) {
          std::cout << name(*p) << ": " << line << "\n";
        }
      }
      seen_[p->id] = lines;
    }
    std::cout << std::flush;
  }

 private:
  // Held by reference: the echo reads the live list and must not outlive it.
  const CarList& cars_;
  std::map<std::string, std::vector<std::string>> seen_;
};

// The order matters. Stopping first and awaiting idle lets the pass under way finish, and the last
// poll prints that pass's lines before the event loop quits.
QCoro::Task<> shutDown(MinuteScheduler& scheduler, LogEcho& echo) {
  scheduler.stop();
  co_await scheduler.idle();
  echo.poll();
  QCoreApplication::quit();
}

}  // namespace

// A failure without an error text still throws, with "not saved".
void saveCar(Core& core, const std::shared_ptr<AutoProfile>& p) {
  const Result saved = blockOn(core.repository().trySaveAutoProfile(p));
  if (!saved.success) throw std::runtime_error(saved.error.value_or("not saved"));
}

// Example: for "07:00" at a local now of 20:00, today's 07:00 is not after now, so the same time
// on day + 1 is returned. A time equal to now also counts as past. The hour may have one digit,
// but the minute needs two.
std::optional<DateTime> naechsteZeit(const std::string& text, DateTime now) {
  static const std::regex uhrzeit(R"((\d{1,2}):(\d{2}))");
  static const std::regex datumUhrzeit(R"((\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}))");
  std::smatch m;
  const auto number = [&m](size_t i) { return std::stoi(m[i].str()); };
  if (std::regex_match(text, m, uhrzeit)) {
    const int hour = number(1), minute = number(2);
    if (hour > 23 || minute > 59) return std::nullopt;
    const auto today = now.toLocal().fields();
    const DateTime at = DateTime::fromLocal(today.year, today.month, today.day, hour, minute);
    return at.isAfter(now)
               ? at
               : DateTime::fromLocal(today.year, today.month, today.day + 1, hour, minute);
  }
  if (std::regex_match(text, m, datumUhrzeit)) {
    const int year = number(1), month = number(2), day = number(3);
    const int hour = number(4), minute = number(5);
    if (hour > 23 || minute > 59) return std::nullopt;
    const DateTime at = DateTime::fromLocal(year, month, day, hour, minute);
    const auto f = at.fields();
    // A date is accepted only when year, month and day read back unchanged from the built
    // DateTime.
    if (f.year != year || f.month != month || f.day != day) return std::nullopt;
    return at;
  }
  return std::nullopt;
}

// Signals become event-loop work through a pipe: the handler writes a byte, and a QSocketNotifier
// on the read end calls shutDown, which quits exec(). Meanwhile the scheduler from cronJobMinute
// runs the cycle, and a 250 ms timer echoes new log lines.
int runCommand(Core& core, const Options&) {
  core.state().client = Programmart::PC;

  // O_NONBLOCK keeps both the handler's write and the drain loop's reads from blocking; O_CLOEXEC
  // keeps the pipe out of any program started later.
  if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::runtime_error("no pipe for the signals");
  }
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);

  const CarList& cars = core.state().autoProfiles;
  LogEcho echo(cars);
  const auto scheduler = cronJobMinute(core.sequenzManager(), cars);
  QTimer echoTimer;
  QObject::connect(&echoTimer, &QTimer::timeout, [&echo] { echo.poll(); });
  echoTimer.start(250);

  QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
  // Reads until the pipe is empty, so several signals count as one. Disabling the notifier keeps a
  // later signal from starting a second shut-down.
  QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
    char bytes[16];
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    notifier.setEnabled(false);
    progress("Ending after the pass under way ...");
    shutDown(*scheduler, echo);
  });

  progress("Minute cycle running for " + std::to_string(cars.size()) +
           " Auto(s); Ende mit SIGINT oder SIGTERM");
  QCoreApplication::exec();
  progress("Ended");
  return 0;
}

// Only ladeKlimaKonfig and the log change here. saveCar throws if the store refuses, and by then
// the log line has already been added.
void pressChargeButton(Core& core, const std::shared_ptr<AutoProfile>& p, bool start) {
  auto& lk = p->ladeKlimaKonfig;
  if (start) {
    requestChargeNow(lk);
    p->logging.insertElement("Sofort Laden Button gedrückt");
  } else {
    requestChargeStop(lk);
    p->logging.insertElement("Stopp-Button gedrückt");
  }
  saveCar(core, p);
}

// The save comes before the evaluation, so the request is already stored when
// loadClientAutoProfileAuswertungAusfuehrung runs.
void pressClimateButton(Core& core, const std::shared_ptr<AutoProfile>& p) {
  p->ladeKlimaKonfig.klimaSofortStarten = true;
  p->logging.insertElement("Klima sofort Start Button gedrückt");
  saveCar(core, p);
  blockOn(core.sequenzManager().loadClientAutoProfileAuswertungAusfuehrung(p));
}

// Only given values overwrite. Without `at` the earlier charge time stays stored, and without `x`
// config.beendenXAm keeps its value.
void setChargeProgram(AutoProfile& p, LadeProgrammArt kind, std::optional<DateTime> at,
                      std::optional<int> x, bool repeat) {
  auto& lk = p.ladeKlimaKonfig;
  lk.ladeProgrammArt = kind;
  if (at) lk.ladenDatumZeit = *at;
  lk.wiederholungLadeprogramm = repeat;
  if (x) p.config.beendenXAm = *x;
}

// For Kein_Programm the repeat flag and the time are left as they were; `starts` applies with any
// kind.
void setClimateProgram(LadeKlimaKonfig& lk, KlimaProgramm kind, std::optional<DateTime> at,
                       std::optional<int> starts) {
  lk.klimaProgramm = kind;
  if (kind != KlimaProgramm::Kein_Programm) {
    lk.wiederholungKlimaprogramm = kind == KlimaProgramm::Wiederholung;
    if (at) lk.klimaDatumZeit = *at;
  }
  if (starts) lk.anzahlKlimaAufrufe = *starts;
}

// The log is copied before the press, so the printed lines are exactly those that the press and
// one ablauf pass added.
int chargeCommand(Core& core, const Options& o) {
  const bool start = kind(o, {"start", "stop"}) == "start";
  noMoreWords(o, 1);
  const auto p = car(core, o);
  core.state().client = Programmart::PC;
  const auto before = p->logging.verbindungen;
  pressChargeButton(core, p, start);
  blockOn(core.sequenzManager().ablauf(p));
  printLines(Logging::addedLines(before, p->logging.verbindungen));
  return 0;
}

// Exits with 1 when any added line ends with " Klima Start Fehler", otherwise 0. Unlike charge, no
// separate ablauf pass runs here.
int climateCommand(Core& core, const Options& o) {
  kind(o, {"start"});
  noMoreWords(o, 1);
  const auto p = car(core, o);
  core.state().client = Programmart::PC;
  const auto before = p->logging.verbindungen;
  if (p->config.proxyBenutzen)
    progress("The car is served by the proxy server; the server starts it.");
  pressClimateButton(core, p);
  const auto lines = Logging::addedLines(before, p->logging.verbindungen);
  printLines(lines);
  const bool refused = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.ends_with(" Klima Start Fehler");
  });
  return refused ? 1 : 0;
}

// Only one of the car's presets is accepted. A value that is not a whole number, or is not in
// presets(), gives a usage error listing the presets, comma-separated.
int limitCommand(Core& core, const Options& o) {
  if (o.positional.empty()) throw UsageError("limit: PERCENT is missing");
  noMoreWords(o, 1);
  const auto p = car(core, o);
  const auto presets = p->config.presets();
  const auto percent = ganzeZahl(o.positional.front());
  if (!percent || std::find(presets.begin(), presets.end(), *percent) == presets.end()) {
    std::string list;
    for (const int v : presets) list += (list.empty() ? "" : ", ") + std::to_string(v);
    throw UsageError("limit: " + o.positional.front() + " is none of the presets " + list);
  }
  p->config.ladebegrenzung = *percent;
  saveCar(core, p);
  std::cout << "Ladebegrenzung: " << *percent << " %" << std::endl;
  return 0;
}

int programCommand(Core& core, const Options& o) {
  static const std::map<std::string, LadeProgrammArt> kinds = {
      {"none", LadeProgrammArt::Kein_Programm},
      {"start-at", LadeProgrammArt::Beginnen_am},
      {"finish-by", LadeProgrammArt::Beenden_am},
      {"finish-by-x", LadeProgrammArt::Beenden80_am}};
  // All input is checked before --car is resolved, so a bad kind, time or --x is reported first.
  // --x is allowed only with finish-by-x and must lie in 0 to 100.
  const std::string k = kind(o, {"none", "start-at", "finish-by", "finish-by-x"});
  std::optional<DateTime> at;
  if (k == "none") {
    noMoreWords(o, 1);
  } else {
    at = zeit(o);
  }
  std::optional<int> x;
  if (const auto text = o.value("x")) {
    if (k != "finish-by-x") throw UsageError("program: --x only with finish-by-x");
    x = ganzeZahl(*text);
    if (!x || *x > 100) throw UsageError("program: --x needs 0 to 100, not " + *text);
  }
  const auto p = car(core, o);

  // A reference, so the lines below show the values after setChargeProgram and the save.
  const auto& lk = p->ladeKlimaKonfig;
  setChargeProgram(*p, kinds.at(k), at, x, o.flag("repeat"));
  saveCar(core, p);

  static const std::map<LadeProgrammArt, std::string> texts = {
      {LadeProgrammArt::Kein_Programm, "Kein Programm"},
      {LadeProgrammArt::Beginnen_am, "Beginnen am"},
      {LadeProgrammArt::Beenden_am, "Beenden am"},
      {LadeProgrammArt::Beenden80_am, "Beenden" + std::to_string(p->config.beendenXAm) + " am"}};
  std::cout << "Ladeprogramm: " << texts.at(lk.ladeProgrammArt) << "\n";
  if (lk.ladeProgrammArt != LadeProgrammArt::Kein_Programm) {
    std::cout << "Zeit:         " << lk.ladenDatumZeit.ddMMyyyyHHmm() << "\n";
  }
  std::cout << "Wiederholung: " << janein(lk.wiederholungLadeprogramm) << std::endl;
  return 0;
}

int climateProgramCommand(Core& core, const Options& o) {
  // once maps to Einmalig and daily to Wiederholung. --starts must be 1, 2 or 3, and it is checked
  // before the car is looked up.
  const std::string k = kind(o, {"none", "once", "daily"});
  std::optional<DateTime> at;
  if (k == "none") {
    noMoreWords(o, 1);
  } else {
    at = zeit(o);
  }
  std::optional<int> starts;
  if (const auto text = o.value("starts")) {
    starts = ganzeZahl(*text);
    if (!starts || *starts < 1 || *starts > 3) {
      throw UsageError("climate-program: --starts needs 1, 2 or 3, not " + *text);
    }
  }
  const auto p = car(core, o);

  auto& lk = p->ladeKlimaKonfig;
  const KlimaProgramm chosen = k == "none"    ? KlimaProgramm::Kein_Programm
                               : k == "daily" ? KlimaProgramm::Wiederholung
                                              : KlimaProgramm::Einmalig;
  setClimateProgram(lk, chosen, at, starts);
  saveCar(core, p);

  static const std::map<KlimaProgramm, std::string> texts = {
      {KlimaProgramm::Kein_Programm, "Kein Programm"},
      {KlimaProgramm::Beginnen_am, "Beginnen am"},
      {KlimaProgramm::Wiederholung, "Wiederholung"},
      {KlimaProgramm::Einmalig, "Einmalig"}};
  std::cout << "Klimaprogramm: " << texts.at(lk.klimaProgramm) << "\n";
  if (lk.klimaProgramm != KlimaProgramm::Kein_Programm) {
    std::cout << "Zeit:          " << lk.klimaDatumZeit.ddMMyyyyHHmm() << "\n";
  }
  std::cout << "Wiederholung:  " << janein(lk.wiederholungKlimaprogramm) << "\n"
            << "Klimastarts:   " << lk.anzahlKlimaAufrufe << std::endl;
  return 0;
}

}  // namespace voltaro::cli
