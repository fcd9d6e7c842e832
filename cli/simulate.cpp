// `voltaro-cli simulate`: the real start-up, repository, cloud client and minute cycle against
// a simulated car on virtual time, to ask what a night would do: with a plan from the options,
// or with a script of timed events (plug in, drive, press a button, a cloud fault, ...).
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "cli/commands.h"
#include "cli/sim_script.h"
#include "core/app_initializer_service.h"
#include "core/automation/scheduler.h"
#include "core/core.h"
#include "core/support/block_on.h"
#include "core/support/clock.h"
#include "core/support/files.h"
#include "core/support/http.h"
#include "core/support/text.h"
#include "core/version.h"
#include "sim/car_cloud.h"
#include "sim/in_memory_secure_storage.h"
#include "sim/sim_car.h"

namespace voltaro::cli {
namespace {

// The single account and car the simulated cloud is given. The stored profile signs in with them,
// and every cloud query of the night uses this VIN.
constexpr const char* kEmail = "demo@voltaro.test";
constexpr const char* kPassword = "demo";
constexpr const char* kVin = "VF1SIMULATION0001";
// Energy a drive takes from the battery: a small car's winter consumption.
constexpr double kKwhPer100Km = 15.0;

// The night's settings, each defaulting as written here. readPlan fills them from the options and
// the script, and everything after only reads them.
struct Plan {
  int hours = 12;
  double startLevel = 50;
  int limit = 80;
  double powerKw = 7.4;
  int zyklus = 20;
  // Today at 18:00. pluggedAt equals start when --plugged-at is absent, which means plugged in
  // from the beginning.
  DateTime start;
  DateTime pluggedAt;
  LadeProgrammArt program = LadeProgrammArt::Kein_Programm;
  // Set only when --program names a program; readProgram leaves it default for "none" or when
  // --program is absent.
  DateTime programTime;
  int x = 80;
  bool repeat = false;
  bool json = false;
  std::vector<ScriptEvent> script;
};

// Parses a whole-number option; a missing option gives the fallback. Trailing text, a value out of
// range, and a failed or overflowing stoi all end in the same usage error. For example, "--limit
// 80x" reads 80 but uses only 2 of 3 characters, so it is refused.
int number(const Options& o, const std::string& name, int low, int high, int fallback) {
  const auto v = o.value(name);
  if (!v) return fallback;
  try {
    size_t used = 0;
    const int n = std::stoi(*v, &used);
    if (used == v->size() && n >= low && n <= high) return n;
  } catch (const std::exception&) {
  }
  throw UsageError("simulate: --" + name + " must be a whole number from " + std::to_string(low) +
                   " to " + std::to_string(high));
}

// The decimal counterpart of number. For example, "--power 7,4" makes stod stop after "7" with 1
// of 3 characters used, so it is refused rather than read as 7.
double decimalOption(const Options& o, const std::string& name, double low, double high,
                     double fallback) {
  const auto v = o.value(name);
  if (!v) return fallback;
  try {
    size_t used = 0;
    const double d = std::stod(*v, &used);
    if (used == v->size() && d >= low && d <= high) return d;
  } catch (const std::exception&) {
  }
  throw UsageError("simulate: --" + name + " must be a number from " + text::decimal(low) + " to " +
                   text::decimal(high));
}

// An unreadable time gives an empty optional, which becomes a usage error naming the option and
// the text.
DateTime timeOption(const std::string& text, DateTime after, const std::string& what) {
  const auto t = naechsteZeit(text, after);
  if (!t) throw UsageError("simulate: " + what + ": no time of day (HH:MM): " + text);
  return *t;
}

// "--program finish-by 07:00" or "--program finish-by@07:00".
void readProgram(const Options& o, Plan& plan) {
  const auto value = o.value("program");
  if (!value || *value == "none") return;
  std::string kind = *value;
  std::string time;
  // The "@" form wins. Otherwise the first positional argument is the time; with neither, time
  // stays empty and timeOption refuses it.
  if (const auto at = kind.find('@'); at != std::string::npos) {
    time = kind.substr(at + 1);
    kind = kind.substr(0, at);
  } else if (!o.positional.empty()) {
    time = o.positional.front();
  }
  if (kind == "start-at") {
    plan.program = LadeProgrammArt::Beginnen_am;
  } else if (kind == "finish-by") {
    plan.program = LadeProgrammArt::Beenden_am;
  } else if (kind == "finish-by-x") {
    plan.program = LadeProgrammArt::Beenden80_am;
  } else {
    throw UsageError("simulate: --program none|start-at|finish-by|finish-by-x, not " + kind);
  }
  // The program time is the next such time counted from the night's start.
  plan.programTime = timeOption(time, plan.start, "--program");
}

// The script's events; a bad line is refused before anything runs. The night lasts at least
// until an hour after the last event.
void readScriptFile(const std::string& file, Plan& plan) {
  std::ifstream in(file);
  if (!in) throw UsageError("simulate: cannot read the script " + file);
  std::stringstream text;
  text << in.rdbuf();
  try {
    plan.script = readScript(text.str(), plan.start);
  } catch (const std::invalid_argument& e) {
    throw UsageError("simulate: " + file + ", " + e.what());
  }
  if (plan.script.empty()) return;
  // Keeps --hours when it is longer. Otherwise it rounds the last event down to whole hours and
  // adds two. For example, an event 330 minutes after start gives 5 + 2 = 7 hours: the night ends
  // 90 minutes after the event. This is at least an hour in every case, and may exceed the
  // 336-hour cap that --hours has.
  const auto lastMinute = plan.script.back().at.minutesSince(plan.start);
  plan.hours = std::max(plan.hours, static_cast<int>(lastMinute / 60) + 2);
}

Plan readPlan(const Options& o) {
  Plan plan;
  // The evening the simulation starts, at 18:00. Each simulated minute's tick runs 5 ms into
  // its minute, as the real timer fires a few milliseconds after the minute begins.
  const DateTime today = clock::now();
  const auto f = today.fields();
  plan.start = DateTime::fromLocal(f.year, f.month, f.day, 18, 0, 0, 5000);
  // At most two weeks: 24 × 14 = 336 hours.
  plan.hours = number(o, "hours", 1, 24 * 14, plan.hours);
  plan.startLevel = decimalOption(o, "start-level", 0, 100, plan.startLevel);
  plan.limit = number(o, "limit", 1, 100, plan.limit);
  plan.powerKw = decimalOption(o, "power", 0.5, 50, plan.powerKw);
  plan.zyklus = number(o, "zyklus", 1, 600, plan.zyklus);
  plan.x = number(o, "x", 0, 100, plan.x);
  plan.repeat = o.flag("repeat");
  plan.json = o.flag("json");
  plan.pluggedAt = o.value("plugged-at")
                       ? timeOption(*o.value("plugged-at"), plan.start, "--plugged-at")
                       : plan.start;
  // At most one positional argument is allowed, and only alongside --program, whose time it is.
  // For example, "--program finish-by 07:00" passes, while a bare "07:00" is refused.
  if (o.positional.size() > 1 || (!o.positional.empty() && !o.value("program"))) {
    throw UsageError("simulate: unexpected argument " + o.positional.back());
  }
  readProgram(o, plan);
  // Read after --hours, so the script can only lengthen the night, never shorten it.
  if (const auto file = o.value("script")) readScriptFile(*file, plan);
  return plan;
}

// The car as its owner left it: signed up, with the limit and program of the plan. The limit
// becomes the first preset, so it is always one of the six.
void storeCar(SimpleDataBaseService& database, const Plan& plan) {
  // Saved straight to the database before startUp runs, so the initial load finds this car and
  // autoProfiles.front() is it.
  auto p = AutoProfile::createShared();
  p->id = kVin;
  auto& login = p->daciaAnmeldedaten;
  login.vin = kVin;
  login.daciaName = kEmail;
  login.daciaPasswort = kPassword;
  login.autoName = "Simulation";
  p->config.ladebegrenzungB1 = plan.limit;
  p->config.ladebegrenzung = plan.limit;
  p->config.zyklus = plan.zyklus;
  p->config.beendenXAm = plan.x;
  p->ladeKlimaKonfig.ladeProgrammArt = plan.program;
  p->ladeKlimaKonfig.ladenDatumZeit = plan.programTime;
  p->ladeKlimaKonfig.wiederholungLadeprogramm = plan.repeat;
  blockOn(database.saveAutoProfile(p));
}

// One thing that happened in the night, as the timeline shows it.
struct Moment {
  DateTime at;
  std::string what;  // "read", "pause sent", "charging", "limit reached", ...
  // The level last observed when the moment was noted; notes made in record carry the level
  // observed at the end of that minute.
  double level;
};

// The night's results, derived once by Night::figures after run has finished.
struct Figures {
  double finalLevel = 0;
  double overshoot = 0;
  std::optional<DateTime> limitReachedAt;
  std::optional<DateTime> chargeStoppedAt;
  int reads = 0;
  int commands = 0;
  int signIns = 0;
  int contacts = 0;
  double contactsPerDay = 0;
  // The most contacts falling within any 720 s window, as sim::mostWithin counts them over the
  // sorted times.
  int maxContactsIn720s = 0;
  int maxReadsIn720s = 0;
  // The program time minus the time the charge ended. For example, with 07:00 and a stop at 05:40
  // it is 80. It is set only for a finish-by program taken from the plan.
  std::optional<int> finishMinutesBeforeProgramTime;
};

// The car's state as the night's observer compares it from minute to minute.
struct Seen {
  double level = 0;
  bool plugged = false;
  bool charging = false;
  bool climateOn = false;
};

// Plays the night: applies the script's events, ticks every minute, and records what the car
// and the cloud saw.
class Night {
 public:
  // pluggedByPlan_ starts true when the car was already plugged at the start, matching how
  // simulateCommand added it to the cloud.
  Night(const Plan& plan, ManualClock& clock, sim::CarCloud& cloud, Core& core)
      : plan_(plan),
        clock_(clock),
        cloud_(cloud),
        core_(core),
        pluggedByPlan_(!plan.pluggedAt.isAfter(plan.start)) {}

  void run() {
    // One scheduler covers every stored car's pass; each minute below fires it and waits until it
    // is idle.
    MinuteScheduler scheduler(passForEveryCar(core_.sequenzManager(), core_.state().autoProfiles));
    auto next = plan_.script.begin();
    // Events at or before the start are applied before the first observation, so the opening
    // "plugged" and "charging" notes already reflect them.
    for (; next != plan_.script.end() && !next->at.isAfter(plan_.start); ++next) apply(*next);
    seen_ = observe();
    // A charge already running at the start is measured from the starting level.
    if (seen_.charging) chargeBeganAt_ = seen_.level;
    note(plan_.start, seen_.plugged ? "plugged" : "unplugged");
    note(plan_.start, seen_.charging ? "charging" : "not charging");
    // Each minute follows a fixed order. The clock advances first, so now is the new minute.
    // Requests are cleared next, before this minute's cloud traffic, and the planned plug-in goes
    // before this minute's script events, so a script unplug at the same minute wins. Then the
    // cycle runs to idle, and only then is the result recorded.
    for (int minute = 0; minute < plan_.hours * 60; ++minute) {
      clock_.advanceMinutes(1);
      const DateTime now = clock::now();
      cloud_.clearRequests();
      if (!pluggedByPlan_ && !now.isBefore(plan_.pluggedAt)) {
        pluggedByPlan_ = true;
        cloud_.setPlugged(kVin, true);
      }
      for (; next != plan_.script.end() && !next->at.isAfter(now); ++next) apply(*next);
      scheduler.fire();
      blockOn(scheduler.idle());
      record(now);
    }
    // Notes are appended out of time order, because reads and commands carry the cloud's own times
    // and state changes carry the minute. The sort is stable so that equal times keep their order
    // of noting.
    std::stable_sort(timeline_.begin(), timeline_.end(),
                     [](const Moment& a, const Moment& b) { return a.at < b.at; });
  }

  const std::vector<Moment>& timeline() const { return timeline_; }

  // The figures use the car's current limit, which a script's limit event may have changed during
  // the night.
  Figures figures() const {
    Figures f;
    f.finalLevel = seen_.level;
    // What the last charge added beyond the limit (a drive after it takes nothing back).
    const int limit = car()->config.ladebegrenzung;
    if (chargeBeganAt_) {
      // A charge still running uses the current level. An ended one uses its end level, so a later
      // drive does not shrink the overshoot. For example, with limit 80, a start at 50 and an end
      // at 83.2, the overshoot is 3.2. A charge begun at 85 counts only what was added beyond 85.
      const double ended = seen_.charging ? seen_.level : chargeEndedAt_.value_or(seen_.level);
      f.overshoot = std::max(0.0, ended - std::max<double>(limit, *chargeBeganAt_));
    }
    f.limitReachedAt = limitReachedAt_;
    f.chargeStoppedAt = chargeStoppedAt_;
    f.reads = static_cast<int>(readTimes_.size());
    f.commands = static_cast<int>(commandsSeen_);
    f.signIns = static_cast<int>(signInTimes_.size());
    // Contacts are the reads, the sign-ins and every command the cloud received. They are sorted
    // so mostWithin can slide its window over them.
    std::vector<DateTime> contacts = readTimes_;
    contacts.insert(contacts.end(), signInTimes_.begin(), signInTimes_.end());
    for (const auto& c : cloud_.commands(kVin)) contacts.push_back(c.at);
    std::sort(contacts.begin(), contacts.end());
    f.contacts = static_cast<int>(contacts.size());
    // Scaled to 24 hours. For example, 90 contacts in a 12-hour night give 180 a day.
    f.contactsPerDay = f.contacts * 24.0 / plan_.hours;
    f.maxContactsIn720s = sim::mostWithin(contacts, 720);
    f.maxReadsIn720s = sim::mostWithin(readTimes_, 720);
    const bool finishBy = plan_.program == LadeProgrammArt::Beenden_am ||
                          plan_.program == LadeProgrammArt::Beenden80_am;
    if (finishBy && f.chargeStoppedAt) {
      f.finishMinutesBeforeProgramTime =
          static_cast<int>(plan_.programTime.minutesSince(*f.chargeStoppedAt));
    }
    return f;
  }

 private:
  std::shared_ptr<AutoProfile> car() const { return core_.state().autoProfiles.front(); }

  Seen observe() const {
    const auto state = cloud_.car(kVin);
    return {state.batteryLevel, state.plugged, state.charging, state.climateOn};
  }

  void note(DateTime at, std::string what) {
    timeline_.push_back({at, std::move(what), seen_.level});
  }

  // Script events act either on the simulated cloud directly (plug, drive, faults) or on the app
  // side through its buttons and repository. The app-side events are saved so the next cycle pass
  // works from them.
  void apply(const ScriptEvent& e) {
    using Kind = ScriptEvent::Kind;
    const auto p = car();
    switch (e.kind) {
      case Kind::Plug:
        cloud_.setBatteryLevel(kVin, e.number);
        cloud_.setPlugged(kVin, true);
        break;
      case Kind::Unplug:
        cloud_.setPlugged(kVin, false);
        break;
      case Kind::Drive: {
        const auto state = cloud_.car(kVin);
        // Percentage points of capacity used. For example, 40 km at 15 kWh per 100 km uses 6 kWh,
        // expressed as a share of kCapacityKwh times 100. The level never drops below 0.
        const double used = e.number * kKwhPer100Km / 100.0 / sim::SimCar::kCapacityKwh * 100.0;
        cloud_.setPlugged(kVin, false);
        cloud_.setBatteryLevel(kVin, std::max(0.0, state.batteryLevel - used));
        cloud_.setMileage(kVin, state.mileageKm + e.number);
        break;
      }
      case Kind::ChargeStart:
      case Kind::ChargeStop:
        pressChargeButton(core_, p, e.kind == Kind::ChargeStart);
        break;
      case Kind::ClimateStart:
        pressClimateButton(core_, p);
        break;
      case Kind::Refresh:
        // The data is fetched first; only then is buttonHoleAutoDaten set on the profile.
        blockOn(core_.repository().holeClientAutoDatenSpeicher(p));
        p->ladeKlimaKonfig.buttonHoleAutoDaten = true;
        break;
      case Kind::Limit:
        // The first preset relabelled, as a long press on the limit card does.
        p->config.ladebegrenzungB1 = static_cast<int>(e.number);
        p->config.ladebegrenzung = static_cast<int>(e.number);
        blockOn(core_.repository().saveAutoProfile(p));
        break;
      case Kind::Program:
        setChargeProgram(*p, e.program, e.programTime, e.x, e.repeat);
        blockOn(core_.repository().saveAutoProfile(p));
        break;
      case Kind::ClimateProgram:
        setClimateProgram(p->ladeKlimaKonfig, e.climateProgram, e.programTime, e.climateStarts);
        blockOn(core_.repository().saveAutoProfile(p));
        break;
      case Kind::FaultyFull:
        cloud_.setReportsFullWhileCharging(kVin, e.on);
        break;
      case Kind::Fault:
        switchFault(e.fault, e.on);
        break;
    }
  }

  // Every route of the car's cloud answers with the fault (the map tiles are not its).
  void switchFault(const std::string& kind, bool on) {
    using sim::Route;
    // The fault is applied to each of these nine routes. Switching off clears all of them whatever
    // kind is named. A known kind name wins; otherwise the kind is taken as an HTTP status number.
    for (const Route r :
         {Route::Login, Route::GetJwt, Route::Persons, Route::BatteryStatus, Route::Cockpit,
          Route::Location, Route::HvacStatus, Route::ChargePauseResume, Route::HvacStart}) {
      if (!on) {
        cloud_.clearFault(r);
      } else if (const auto named = sim::faultKindFromName(kind)) {
        cloud_.setFault(r, sim::Fault::ofKind(*named));
      } else {
        cloud_.setFault(r, sim::Fault::httpStatus(std::stoi(kind)));
      }
    }
  }

  // Compares this minute's observation with the previous one. State changes are noted at the
  // minute's time, while reads, sign-ins and commands are noted at the times the cloud recorded
  // them.
  void record(DateTime now) {
    const Seen was = seen_;
    seen_ = observe();
    for (const DateTime t : cloud_.batteryReadTimes()) {
      readTimes_.push_back(t);
      note(t, "read");
    }
    for (const auto& r : cloud_.requests()) {
      // A sign-in is any request whose target contains "accounts.login".
      if (r.target.find("accounts.login") != std::string::npos) signInTimes_.push_back(r.at);
    }
    const auto received = cloud_.commands(kVin);
    // cloud_.commands returns every command received so far, so commandsSeen_ marks how many have
    // been noted and each one is noted once.
    for (; commandsSeen_ < received.size(); ++commandsSeen_) {
      const auto& c = received[commandsSeen_];
      note(c.at, c.action == "hvac-start" ? "climate sent" : c.action + " sent");
    }
    if (seen_.plugged != was.plugged) note(now, seen_.plugged ? "plugged" : "unplugged");
    if (seen_.charging != was.charging) note(now, seen_.charging ? "charging" : "not charging");
    if (seen_.climateOn != was.climateOn) note(now, seen_.climateOn ? "climate on" : "climate off");
    const int limit = car()->config.ladebegrenzung;
    // Only a crossing from below counts. For example, with limit 80, a move from 79.6 to 80.3 is
    // noted, while a night that starts at or above 80 never notes it. The first crossing's time is
    // kept.
    if (was.level < limit && seen_.level >= limit) {
      note(now, "limit reached");
      if (!limitReachedAt_) limitReachedAt_ = now;
    }
    if (seen_.charging && !was.charging) {
      // The previous minute's level is where the charge began. A new charge also forgets the
      // previous stop time.
      chargeBeganAt_ = was.level;
      chargeStoppedAt_.reset();
    }
    if (was.charging && !seen_.charging) {
      chargeStoppedAt_ = now;
      chargeEndedAt_ = seen_.level;
    }
  }

  const Plan& plan_;
  ManualClock& clock_;
  sim::CarCloud& cloud_;
  Core& core_;
  Seen seen_;
  bool pluggedByPlan_;  // --plugged-at has been carried out (or was the start)
  std::vector<Moment> timeline_;
  std::vector<DateTime> readTimes_;
  std::vector<DateTime> signInTimes_;
  size_t commandsSeen_ = 0;
  std::optional<DateTime> limitReachedAt_;
  std::optional<DateTime> chargeStoppedAt_;
  // Empty until a charge is observed, so figures reports no overshoot for a night without
  // charging.
  std::optional<double> chargeBeganAt_;  // the level when the last charge began
  std::optional<double> chargeEndedAt_;  // and when it ended
};

Json orNull(const std::optional<DateTime>& t) {
  return t ? Json(t->toIso()) : Json(nullptr);
}

void printJson(const Figures& f, const std::vector<Moment>& timeline) {
  Json moments = Json::array();
  for (const auto& m : timeline) {
    moments.push_back({{"at", m.at.toIso()}, {"what", m.what}, {"level", m.level}});
  }
  const Json j = {
      {"finalLevel", f.finalLevel},
      {"overshoot", f.overshoot},
      {"limitReachedAt", orNull(f.limitReachedAt)},
      {"chargeStoppedAt", orNull(f.chargeStoppedAt)},
      {"contacts", f.contacts},
      {"contactsPerDay", f.contactsPerDay},
      {"maxContactsIn720s", f.maxContactsIn720s},
      {"commandsSent", f.commands},
      {"finishMinutesBeforeProgramTime",
       f.finishMinutesBeforeProgramTime ? Json(*f.finishMinutesBeforeProgramTime) : Json(nullptr)},
      {"reads", f.reads},
      {"commands", f.commands},
      {"signIns", f.signIns},
      {"maxReadsIn720s", f.maxReadsIn720s},
      {"timeline", moments},
  };
  std::cout << j.dump(2) << std::endl;
}

void printText(const Plan& plan, const Figures& f, const std::vector<Moment>& timeline) {
  for (const auto& m : timeline) {
    std::printf("%s  %5.1f %%  %s\n", m.at.ddMMyyyyHHmm().c_str(), m.level, m.what.c_str());
  }
  const auto when = [](const std::optional<DateTime>& t) {
    return t ? t->ddMMyyyyHHmm() : std::string("-");
  };
  std::printf("\nFinal level:       %.1f %% (limit %d %%, charged beyond it: %.1f)\n", f.finalLevel,
              plan.limit, f.overshoot);
  std::printf("Limit reached:     %s\n", when(f.limitReachedAt).c_str());
  std::printf("Charge ended:      %s\n", when(f.chargeStoppedAt).c_str());
  std::printf("Cloud contacts:    %d (reads %d, commands %d, sign-ins %d; %.1f a day)\n",
              f.contacts, f.reads, f.commands, f.signIns, f.contactsPerDay);
  std::printf("Most in 720 s:     %d reads, %d contacts\n", f.maxReadsIn720s, f.maxContactsIn720s);
  if (f.finishMinutesBeforeProgramTime) {
    std::printf("Ended before the program time: %d min\n", *f.finishMinutesBeforeProgramTime);
  }
}

}  // namespace

// The real start-up, repository and cycle run against the simulated cloud under a virtual clock.
int simulateCommand(const Options& o) {
  // Runs before the virtual clock is installed, so the night starts on today's real date.
  const Plan plan = readPlan(o);
  auto virtualTime = std::make_shared<ManualClock>(plan.start);
  clock::install(virtualTime);
  // The night plays on a throwaway data folder: its saves need not wait for the disk.
  files::setFlushToDisk(false);
  QTemporaryDir folder;
  const std::filesystem::path dataDir = folder.path().toStdString();

  sim::CarCloud cloud;
  cloud.addAccount(kEmail, kPassword);
  // The car starts plugged when --plugged-at is not after the start; otherwise Night plugs it in
  // when that time comes.
  cloud.addCar(kEmail, kVin, plan.startLevel, !plan.pluggedAt.isAfter(plan.start));
  cloud.setChargePower(kVin, plan.powerKw);
  // The simulated cloud's settings are installed so the client talks to it, with a 2-second HTTP
  // timeout.
  ServiceSettings settings = cloud.settings();
  settings.httpTimeoutSeconds = 2;
  installServiceSettings(settings);

  InMemorySecureStorage storage;
  Core core(dataDir, storage, VOLTARO_BUILD_NUMBER);
  // The car is stored before startUp so the initial load picks it up as the first car.
  storeCar(core.database(), plan);
  blockOn(AppInitializerService::startUp(core));
  core.state().client = Programmart::PC;
  if (!plan.json) {
    progress("Simulating " + std::to_string(plan.hours) + " hours from " +
             plan.start.ddMMyyyyHHmm() + " ...");
  }
  Night night(plan, *virtualTime, cloud, core);
  night.run();
  const Figures f = night.figures();
  if (plan.json) {
    printJson(f, night.timeline());
  } else {
    printText(plan, f, night.timeline());
  }
  // The virtual clock is removed only after the results are printed; the temporary data folder
  // goes away when this function returns.
  clock::install(nullptr);
  // The simulated cloud stops when this returns; it need not wait for the idle connections.
  http::closeIdleConnections();
  return 0;
}

}  // namespace voltaro::cli
