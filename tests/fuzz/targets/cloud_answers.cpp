// The car cloud's answer parsers over any body: each reads its answer or throws an exception
// the caller turns into a log line; nothing else.
#include <exception>
#include <string>

#include "core/cloud/cloud_parsers.h"
#include "core/records/auto_infos.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

using Parser = void (*)(const std::string&);
constexpr Parser kParsers[] = {
    [](const std::string& body) { voltaro::readLoginAnswer(body); },
    [](const std::string& body) {
      voltaro::http::Response r;
      r.status = 200;
      r.body = body;
      voltaro::readJwtAnswer(r);
    },
    [](const std::string& body) { voltaro::readAccountId(body); },
    [](const std::string& body) { voltaro::readVehicleRecord<voltaro::BatteryStatus>(body); },
    [](const std::string& body) { voltaro::readVehicleRecord<voltaro::Cockpit>(body); },
    [](const std::string& body) { voltaro::readVehicleRecord<voltaro::Location>(body); },
    [](const std::string& body) { voltaro::readVehicleRecord<voltaro::HvacStatus>(body); },
};

}  // namespace

VOLTARO_FUZZ_TARGET(cloud_answers) {
  const auto input = voltaro::fuzz::split(data, size);
  try {
    kParsers[input.choice % std::size(kParsers)](input.text);
  } catch (const std::exception&) {
  }
  return 0;
}
