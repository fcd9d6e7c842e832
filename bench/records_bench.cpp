// JSON writing and reading of a full profile: 500 log lines and 50 statistics rows.
#include <benchmark/benchmark.h>

#include "core/records/autoprofile.h"

namespace {

// Builds the profile both benchmarks measure: the 500 log lines are identical, and each of the 50
// rows is a copy of Fahrt::create().
voltaro::AutoProfile fullProfile() {
  auto p = voltaro::AutoProfile::create();
  for (int i = 0; i < 500; ++i) p.logging.verbindungen.push_back("01.06 22:00 Batterie 55 %");
  p.statistik.fahrtListe.assign(50, voltaro::Fahrt::create());
  return p;
}

void BM_ProfileToJsonText(benchmark::State& state) {
  const auto p = fullProfile();
  for (auto _ : state) benchmark::DoNotOptimize(p.toJson().dump());
}
BENCHMARK(BM_ProfileToJsonText);

void BM_ProfileFromJsonText(benchmark::State& state) {
  // The text is produced once, outside the loop, so only parsing and fromJson are timed.
  const std::string text = fullProfile().toJson().dump();
  for (auto _ : state) {
    benchmark::DoNotOptimize(voltaro::AutoProfile::fromJson(voltaro::Json::parse(text)));
  }
}
BENCHMARK(BM_ProfileFromJsonText);

}  // namespace
