// The date-time parser: any text yields a time or nothing, and a time it yields is stored and
// read back as the same instant with the same kind (UTC or local).
#include <string_view>

#include "core/support/datetime.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/fuzz_target.h"

VOLTARO_FUZZ_TARGET(date_time) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = voltaro::DateTime::parse(text);
  if (!parsed) return 0;
  const auto again = voltaro::DateTime::parse(parsed->toIso());
  voltaro::fuzz::require(again.has_value(), "a stored date-time parses");
  voltaro::fuzz::require(
      again->microsSinceEpoch() == parsed->microsSinceEpoch() && again->isUtc() == parsed->isUtc(),
      "a stored date-time reads back as the same instant");
  return 0;
}
