// `voltaro-cli simulate`: the real start-up, repository, cloud client and minute cycle
// against a simulated car on virtual time, to judge the automation by a night's figures.
#include <QTemporaryDir>
#include <cstdio>
#include <iostream>

#include "cli/commands.h"
#include "core/app_initializer_service.h"
#include "core/automation/scheduler.h"
#include "core/core.h"
#include "core/support/block_on.h"
#include "core/support/clock.h"
#include "core/support/text.h"
#include "core/version.h"
#include "sim/car_cloud.h"
#include "sim/in_memory_secure_storage.h"

namespace voltaro::cli {
namespace {

constexpr const char* kEmail = "demo@voltaro.test";
constexpr const char* kPassword = "demo";
constexpr const char* kVin = "VF1SIMULATION0001";

struct Plan {
  int hours = 12;
  double startLevel = 50;
  int limit = 80;
  double powerKw = 7.4;
  int zyklus = 20;
  DateTime start;
  DateTime pluggedAt;
  LadeProgrammArt program = LadeProgrammArt::Kein_Programm;
  DateTime programTime;
  int x = 80;
  bool repeat = false;
  bool json = false;
};

int number(const Options& o, const std::string& name, int low, int high, int fallback) {
  const auto v = o.value(name);
  if (!v) return fallback;
  try {
    size_t used = 0;
    const int n = std::stoi(*v, &used);
    if (used == v->size() && n >= low && n <= high) return n;
  } catch (const std::exception&) {
  }
  throw UsageError("simulate: --" + name + " muss eine ganze Zahl von " + std::to_string(low) +
                   " bis " + std::to_string(high) + " sein");
}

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
  throw UsageError("simulate: --" + name + " muss eine Zahl von " + text::decimal(low) + " bis " +
                   text::decimal(high) + " sein");
}

DateTime timeOption(const std::string& text, DateTime after, const std::string& what) {
  const auto t = naechsteZeit(text, after);
  if (!t) throw UsageError("simulate: " + what + ": keine Uhrzeit (HH:MM): " + text);
  return *t;
}

// "--program finish-by 07:00" or "--program finish-by@07:00".
void readProgram(const Options& o, Plan& plan) {
  const auto value = o.value("program");
  if (!value || *value == "none") return;
  std::string kind = *value;
  std::string time;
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
    throw UsageError("simulate: --program none|start-at|finish-by|finish-by-x, nicht " + kind);
  }
  plan.programTime = timeOption(time, plan.start, "--program");
}

Plan readPlan(const Options& o) {
  Plan plan;
  // The evening the simulation starts; half a minute into the minute, as real ticks are.
  const DateTime today = clock::now();
  const auto f = today.fields();
  plan.start = DateTime::fromLocal(f.year, f.month, f.day, 18, 0, 30);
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
  if (o.positional.size() > 1 || (!o.positional.empty() && !o.value("program"))) {
    throw UsageError("simulate: unerwartetes Argument " + o.positional.back());
  }
  readProgram(o, plan);
  return plan;
}

// The car as its owner left it: signed up, with the limit and program of the plan. The limit
// becomes the first preset, so it is always one of the six.
void storeCar(SimpleDataBaseService& database, const Plan& plan) {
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

struct Minute {
  DateTime at;
  double level;
  bool charging;
  int contacts;
  std::vector<std::string> sent;
};

struct Figures {
  double finalLevel = 0;
  double overshoot = 0;
  std::optional<DateTime> limitReachedAt;
  std::optional<DateTime> chargeStoppedAt;
  int contacts = 0;
  double contactsPerDay = 0;
  int maxContactsIn720s = 0;
  int commandsSent = 0;
  std::optional<int> finishMinutesBeforeProgramTime;
};

Figures figures(const Plan& plan, const std::vector<Minute>& minutes,
                const std::vector<DateTime>& contactTimes, int commandsSent) {
  Figures f;
  f.finalLevel = minutes.empty() ? plan.startLevel : minutes.back().level;
  f.overshoot = std::max(0.0, f.finalLevel - plan.limit);
  bool wasCharging = false;
  for (const auto& m : minutes) {
    if (!f.limitReachedAt && m.level >= plan.limit) f.limitReachedAt = m.at;
    if (wasCharging && !m.charging) f.chargeStoppedAt = m.at;
    if (m.charging) f.chargeStoppedAt.reset();
    wasCharging = m.charging;
  }
  f.contacts = static_cast<int>(contactTimes.size());
  f.contactsPerDay = f.contacts * 24.0 / plan.hours;
  f.maxContactsIn720s = sim::mostWithin(contactTimes, 720);
  f.commandsSent = commandsSent;
  const bool finishBy =
      plan.program == LadeProgrammArt::Beenden_am || plan.program == LadeProgrammArt::Beenden80_am;
  if (finishBy && f.chargeStoppedAt) {
    f.finishMinutesBeforeProgramTime =
        static_cast<int>(plan.programTime.minutesSince(*f.chargeStoppedAt));
  }
  return f;
}

Json orNull(const std::optional<DateTime>& t) {
  return t ? Json(t->toIso()) : Json(nullptr);
}

void printFigures(const Plan& plan, const Figures& f) {
  if (plan.json) {
    const Json j = {
        {"finalLevel", f.finalLevel},
        {"overshoot", f.overshoot},
        {"limitReachedAt", orNull(f.limitReachedAt)},
        {"chargeStoppedAt", orNull(f.chargeStoppedAt)},
        {"contacts", f.contacts},
        {"contactsPerDay", f.contactsPerDay},
        {"maxContactsIn720s", f.maxContactsIn720s},
        {"commandsSent", f.commandsSent},
        {"finishMinutesBeforeProgramTime", f.finishMinutesBeforeProgramTime
                                               ? Json(*f.finishMinutesBeforeProgramTime)
                                               : Json(nullptr)},
    };
    std::cout << j.dump(2) << std::endl;
    return;
  }
  const auto when = [](const std::optional<DateTime>& t) {
    return t ? t->ddMMyyyyHHmm() : std::string("-");
  };
  std::printf("\nEnd-Akkustand:              %.1f %% (Limit %d %%, darüber %.1f)\n", f.finalLevel,
              plan.limit, f.overshoot);
  std::printf("Limit erreicht:             %s\n", when(f.limitReachedAt).c_str());
  std::printf("Laden beendet:              %s\n", when(f.chargeStoppedAt).c_str());
  std::printf("Kontakte zur Cloud:         %d (%.1f pro Tag, höchstens %d in 720 s)\n", f.contacts,
              f.contactsPerDay, f.maxContactsIn720s);
  std::printf("Befehle gesendet:           %d\n", f.commandsSent);
  if (f.finishMinutesBeforeProgramTime) {
    std::printf("Ende vor der Programmzeit:  %d min\n", *f.finishMinutesBeforeProgramTime);
  }
}

void printMinute(const Minute& m) {
  std::string sent;
  for (const auto& s : m.sent) sent += (sent.empty() ? "" : ", ") + s;
  std::printf("%s  %5.1f %%  %-10s  Kontakte %2d  %s\n", m.at.ddMMyyyyHHmm().c_str(), m.level,
              m.charging ? "lädt" : "lädt nicht", m.contacts,
              sent.empty() ? "" : ("gesendet: " + sent).c_str());
}

}  // namespace

int simulateCommand(const Options& o) {
  const Plan plan = readPlan(o);
  auto virtualTime = std::make_shared<ManualClock>(plan.start);
  clock::install(virtualTime);
  QTemporaryDir folder;
  const std::filesystem::path dataDir = folder.path().toStdString();

  sim::CarCloud cloud;
  cloud.addAccount(kEmail, kPassword);
  cloud.addCar(kEmail, kVin, plan.startLevel, !plan.pluggedAt.isAfter(plan.start));
  cloud.setChargePower(kVin, plan.powerKw);
  ServiceSettings settings = cloud.settings();
  settings.httpTimeoutSeconds = 5;
  installServiceSettings(settings);

  InMemorySecureStorage storage;
  Core core(dataDir, storage, VOLTARO_BUILD_NUMBER);
  storeCar(core.database(), plan);
  blockOn(AppInitializerService::startUp(core));
  core.state().client = Programmart::PC;
  MinuteScheduler scheduler(passForEveryCar(core.sequenzManager(), core.state().autoProfiles));
  if (!plan.json)
    progress("Simuliere " + std::to_string(plan.hours) + " Stunden ab " +
             plan.start.ddMMyyyyHHmm() + " ...");

  std::vector<Minute> minutes;
  std::vector<DateTime> contactTimes;
  size_t commandsSeen = 0;
  for (int i = 0; i < plan.hours * 60; ++i) {
    virtualTime->advanceMinutes(1);
    const DateTime now = clock::now();
    if (!cloud.car(kVin).plugged && !now.isBefore(plan.pluggedAt)) cloud.setPlugged(kVin, true);
    cloud.clearRequests();
    scheduler.fire();
    blockOn(scheduler.idle());

    Minute m{now, 0, false, 0, {}};
    for (const DateTime t : cloud.batteryReadTimes()) contactTimes.push_back(t);
    const auto state = cloud.car(kVin);
    m.level = state.batteryLevel;
    m.charging = state.charging;
    m.contacts = static_cast<int>(contactTimes.size());
    const auto received = cloud.commands(kVin);
    for (; commandsSeen < received.size(); ++commandsSeen) {
      m.sent.push_back(received[commandsSeen].action);
    }
    const bool event = !m.sent.empty() || minutes.empty() ||
                       m.charging != minutes.back().charging ||
                       m.contacts != minutes.back().contacts;
    if (event && !plan.json) printMinute(m);
    minutes.push_back(std::move(m));
  }
  printFigures(plan, figures(plan, minutes, contactTimes, static_cast<int>(commandsSeen)));
  clock::install(nullptr);
  return 0;
}

}  // namespace voltaro::cli
