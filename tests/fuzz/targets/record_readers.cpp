// Every record read from JSON: a record is either refused with RecordError or read, and what
// was read is written and read back to the same record (a stored profile stays loadable).
#include <functional>
#include <string>

#include "core/records/autoprofile.h"
#include "core/records/lokale_profile_daten.h"
#include "core/records/proxyserver_global_config.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

using voltaro::Json;

// Reads one record type R from the parsed JSON; a RecordError refusal ends the case quietly, while
// anything read must be written to text, parsed again and read again to the same text. R must be
// default-constructible. Records are compared by their written text, so R needs no equality
// operator.
template <class R>
void readAndRoundTrip(const Json& j) {
  R record;
  try {
    record = R::fromJson(j);
  } catch (const voltaro::RecordError&) {
    return;
  }
  // The written text is the reference: the reread record is compared with it and not with the
  // input JSON, so only the write-then-read cycle has to be stable.
  const std::string written = voltaro::jsonText(record.toJson());
  // With exceptions turned off (third argument false), parsing yields a discarded value instead of
  // throwing, and the next line checks for that.
  const Json again = Json::parse(written, nullptr, false);
  voltaro::fuzz::require(!again.is_discarded(), "a written record is JSON");
  try {
    const R reread = R::fromJson(again);
    voltaro::fuzz::require(voltaro::jsonText(reread.toJson()) == written,
                           "a written record reads back the same");
  } catch (const voltaro::RecordError&) {
    // A RecordError here means a record this code itself wrote is refused on reading, so it is
    // reported as a failure instead of being ignored as in the first read.
    voltaro::fuzz::require(false, "a written record reads back");
  }
}

using Reader = void (*)(const Json&);
// Each entry handles one record type, and the choice byte modulo the 18 entries picks one: choice
// 20 gives 20 % 18 = 2, the third entry, BatteryStatus.
constexpr Reader kReaders[] = {
    &readAndRoundTrip<voltaro::AutoProfile>,
    &readAndRoundTrip<voltaro::AutoInfos>,
    &readAndRoundTrip<voltaro::BatteryStatus>,
    &readAndRoundTrip<voltaro::Cockpit>,
    &readAndRoundTrip<voltaro::Location>,
    &readAndRoundTrip<voltaro::HvacStatus>,
    &readAndRoundTrip<voltaro::DaciaAnmeldedaten>,
    &readAndRoundTrip<voltaro::Config>,
    &readAndRoundTrip<voltaro::BenachrichtigungConfig>,
    &readAndRoundTrip<voltaro::Statistik>,
    &readAndRoundTrip<voltaro::Fahrt>,
    &readAndRoundTrip<voltaro::Arbeitsdaten>,
    &readAndRoundTrip<voltaro::Extern>,
    &readAndRoundTrip<voltaro::Logging>,
    &readAndRoundTrip<voltaro::LokaleDaten>,
    &readAndRoundTrip<voltaro::LadeKlimaKonfig>,
    &readAndRoundTrip<voltaro::LokaleProfileDaten>,
    &readAndRoundTrip<voltaro::ProxyServerGlobalConfig>,
};

}  // namespace

VOLTARO_FUZZ_TARGET(record_readers) {
  const auto input = voltaro::fuzz::split(data, size);
  const Json j = Json::parse(input.text, nullptr, false);
  // Text that is not JSON is skipped without any check, so only parsed documents reach the
  // readers.
  if (j.is_discarded()) return 0;
  kReaders[input.choice % std::size(kReaders)](j);
  return 0;
}
