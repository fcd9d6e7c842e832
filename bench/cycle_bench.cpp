// The minute cycle without network: one pass over 1, 10 and 50 cars whose last read is recent,
// so no trigger fires, each car with a full connection log (500 lines) and statistics (50 rows),
// stored plain and compressed, with the saves flushed to the disk as the program does and
// without (as a simulation saves); and the window's start-up from the store with as many stored
// cars. The cars are signed in at the simulated cloud before the measurement, and a run that
// sends any request to it is reported as an error: the figures are the pass's own work.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "core/app_initializer_service.h"
#include "core/automation/scheduler.h"
#include "core/cloud/dacia_anmeldung.h"
#include "core/core.h"
#include "core/support/block_on.h"
#include "core/support/clock.h"
#include "core/support/files.h"
#include "core/support/settings.h"
#include "sim/car_cloud.h"
#include "sim/in_memory_secure_storage.h"

namespace {

using namespace voltaro;

constexpr const char* kEmail = "bench@voltaro.test";
constexpr const char* kPassword = "bench";

std::string vinOf(int car) {
  const std::string number = std::to_string(car);
  return "VF1BENCH" + std::string(9 - number.size(), '0') + number;
}

// A car as a long-running program leaves it: signed up, a full log and statistics, read a
// minute ago, saved just now.
std::shared_ptr<AutoProfile> fullCar(const std::string& vin, DateTime now) {
  auto p = AutoProfile::createShared();
  p->id = vin;
  p->daciaAnmeldedaten.daciaName = kEmail;
  p->daciaAnmeldedaten.daciaPasswort = kPassword;
  p->daciaAnmeldedaten.vin = vin;
  for (int i = 0; i < 500; ++i) {
    p->logging.verbindungen.push_back("01.06 22:" + std::to_string(i % 60) +
                                      " Batterie: 55 % Reichweite 120 km, Stecker angeschlossen");
  }
  p->statistik.fahrtListe.assign(50, Fahrt::create());
  p->ladeKlimaKonfig.letzteAbfrage = now.addMinutes(-1);
  p->arbeitsdaten.letztesSpeichern = now;
  return p;
}

// The simulated cloud with `cars` cars of one account, a manual clock, and a data folder with a
// core on it in which those cars are stored (plain or compressed) and signed in.
class CycleSetup {
 public:
  CycleSetup(int cars, bool compressed)
      : clock_(std::make_shared<ManualClock>(DateTime::fromLocal(2026, 12, 15, 20, 0, 30))),
        core_(tmp_.path().toStdString(), storage_, "bench", state_) {
    clock::install(clock_);
    cloud_.addAccount(kEmail, kPassword);
    installServiceSettings(cloud_.settings());
    blockOn(core_.database().setLocalCompressiondbCarData(compressed));
    for (int i = 0; i < cars; ++i) {
      cloud_.addCar(kEmail, vinOf(i), 55, false);
      auto car = fullCar(vinOf(i), clock::now());
      blockOn(DaciaAnmeldung(car, core_.database()).tokenalterTest(false));
      blockOn(core_.database().saveAutoProfile(car));
    }
    cloud_.clearRequests();
  }
  ~CycleSetup() {
    installServiceSettings(ServiceSettings::defaults());
    clock::install(nullptr);
  }

  Core& core() { return core_; }
  Globals& state() { return state_; }
  size_t requestsSent() const { return cloud_.requests().size(); }

 private:
  std::shared_ptr<ManualClock> clock_;
  sim::CarCloud cloud_;
  QTemporaryDir tmp_;
  InMemorySecureStorage storage_;
  Globals state_;
  Core core_;
};

void reportRequests(benchmark::State& state, const CycleSetup& setup) {
  if (setup.requestsSent() != 0) {
    state.SkipWithError("the pass sent requests to the cloud");
  }
}

// One minute's run over every car: no read is due, the climate evaluation runs, each car and
// its device record are saved.
void BM_PassWithoutNetwork(benchmark::State& state) {
  CycleSetup setup(static_cast<int>(state.range(0)), state.range(1) != 0);
  blockOn(AppInitializerService::startUpFromStore(setup.core()));
  setup.state().client = Programmart::PC;
  const auto run = passForEveryCar(setup.core().sequenzManager(), setup.state().autoProfiles);
  files::setFlushToDisk(state.range(2) != 0);
  for (auto _ : state) blockOn(run());
  files::setFlushToDisk(true);
  reportRequests(state, setup);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PassWithoutNetwork)
    ->ArgNames({"cars", "compressed", "flushed"})
    ->ArgsProduct({{1, 10, 50}, {0, 1}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

// The window's start-up: the device records and every stored car loaded, the first car shown.
void BM_StartUpFromStore(benchmark::State& state) {
  CycleSetup setup(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    setup.state().autoProfiles.clear();
    blockOn(AppInitializerService::startUpFromStore(setup.core()));
    benchmark::DoNotOptimize(setup.state().anzeigeAutoProfile);
  }
  reportRequests(state, setup);
}
BENCHMARK(BM_StartUpFromStore)
    ->ArgNames({"cars", "compressed"})
    ->ArgsProduct({{1, 10, 50}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
