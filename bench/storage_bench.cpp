// Saving and loading a full car profile (500 log lines, 50 statistics rows) through the
// database service, with the document stored plain and compressed.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "core/storage/encryption_service.h"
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

// Failures of device records do not occur here: only car documents are written.
struct NoDeviceLog final : DeviceLog {
  void report(const std::string&) override {}
};

// A temporary data folder with its own database service.
class DataFolder {
 public:
  explicit DataFolder(bool compressed) : encryption_(root()), database_(root(), encryption_, log_) {
    blockOn(database_.setLocalCompressiondbCarData(compressed));
  }
  SimpleDataBaseService& database() { return database_; }

 private:
  std::filesystem::path root() const { return tmp_.path().toStdString(); }

  QTemporaryDir tmp_;
  NoDeviceLog log_;
  EncryptionService encryption_;
  SimpleDataBaseService database_;
};

void BM_SaveProfile(benchmark::State& state) {
  DataFolder folder(state.range(0) != 0);
  const auto profile = fullProfile();
  for (auto _ : state) blockOn(folder.database().saveAutoProfile(profile));
}
BENCHMARK(BM_SaveProfile)->ArgName("compressed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LoadProfile(benchmark::State& state) {
  DataFolder folder(state.range(0) != 0);
  const auto profile = fullProfile();
  blockOn(folder.database().saveAutoProfile(profile));
  for (auto _ : state) {
    benchmark::DoNotOptimize(blockOn(folder.database().loadAutoProfile(profile->id)));
  }
}
BENCHMARK(BM_LoadProfile)->ArgName("compressed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
