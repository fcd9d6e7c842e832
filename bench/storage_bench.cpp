// Saving and loading a full car profile (500 log lines, 50 statistics rows) through the
// database service, with the document stored plain and compressed.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "core/globals.h"
#include "core/storage/simple_database_service.h"
#include "core/support/block_on.h"

namespace {

using namespace voltaro;

std::shared_ptr<AutoProfile> fullProfile() {
  auto p = AutoProfile::createShared();
  p->id = "VF1BENCH000000001";
  for (int i = 0; i < 500; ++i) {
    p->logging.verbindungen.push_back("01.06 22:" + std::to_string(i % 60) +
                                      " Batterie: 55 % Reichweite 120 km, Stecker angeschlossen");
  }
  p->statistik.fahrtListe.assign(50, Fahrt::create());
  return p;
}

class DataFolder {
 public:
  explicit DataFolder(bool compressed) {
    resetGlobals();
    globals().dir = tmp_.path().toStdString();
    globals().encryptionService = std::make_shared<EncryptionService>(globals().dir);
    SimpleDataBaseService::reset();
    blockOn(SimpleDataBaseService::instance().setLocalCompressiondbCarData(compressed));
  }
  ~DataFolder() { SimpleDataBaseService::reset(); }

 private:
  QTemporaryDir tmp_;
};

void BM_SaveProfile(benchmark::State& state) {
  DataFolder folder(state.range(0) != 0);
  const auto profile = fullProfile();
  for (auto _ : state) blockOn(SimpleDataBaseService::instance().saveAutoProfile(profile));
}
BENCHMARK(BM_SaveProfile)->ArgName("compressed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LoadProfile(benchmark::State& state) {
  DataFolder folder(state.range(0) != 0);
  const auto profile = fullProfile();
  blockOn(SimpleDataBaseService::instance().saveAutoProfile(profile));
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        blockOn(SimpleDataBaseService::instance().loadAutoProfile(profile->id)));
  }
}
BENCHMARK(BM_LoadProfile)->ArgName("compressed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
