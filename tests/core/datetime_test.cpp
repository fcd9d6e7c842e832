// Runs with TZ=Europe/Berlin (set by CTest), so local texts and daylight saving are real.
#include "core/support/datetime.h"

#include <gtest/gtest.h>

namespace voltaro {
namespace {

// A text to parse and the stored form toIso must write for it.
struct RoundTrip {
  const char* in;
  const char* out;
};

TEST(DateTime, ParsesAcceptedFormsAndWritesStoredForm) {
  // A Z or an offset gives UTC written with Z; no zone stays local. Offsets are subtracted:
  // 12:30+02:30 and 08:00−0200 both give 10:00Z. Microseconds are kept when given, otherwise three
  // digits are written.
  const RoundTrip cases[] = {
      {"2024-05-01T10:00:00Z", "2024-05-01T10:00:00.000Z"},
      {"2024-05-01T10:00:00.123456", "2024-05-01T10:00:00.123456"},
      {"2024-05-01", "2024-05-01T00:00:00.000"},
      {"2024-05-01 10:00:00.5", "2024-05-01T10:00:00.500"},
      {"2024-05-01T10:00:00.123", "2024-05-01T10:00:00.123"},
      {"2024-05-01T10:00:00.000001", "2024-05-01T10:00:00.000001"},
      {"2024-05-01T10:00", "2024-05-01T10:00:00.000"},
      {"2024-05-01T12:30:00+02:30", "2024-05-01T10:00:00.000Z"},
      {"2024-05-01T08:00:00-0200", "2024-05-01T10:00:00.000Z"},
      {"2024-02-29T23:59:59.999Z", "2024-02-29T23:59:59.999Z"},
      {"+012345-01-01T00:00:00.000Z", "+012345-01-01T00:00:00.000Z"},
      {"-000001-12-31T00:00:00.000Z", "-000001-12-31T00:00:00.000Z"},
      {"0001-01-01T00:00:00.000Z", "0001-01-01T00:00:00.000Z"},
  };
  for (const auto& c : cases) {
    const auto t = DateTime::parse(c.in);
    ASSERT_TRUE(t.has_value()) << c.in;
    EXPECT_EQ(t->toIso(), c.out) << c.in;
  }
}

TEST(DateTime, RefusesTextsThatAreNotIso) {
  // Each text is refused outright rather than read as a nearby date.
  for (const char* bad :
       {"", "2024", "2024-5-01", "2024-13-01", "2023-02-29", "01.05.2024", "2024-05-01T25:00",
        "2024-05-01T10:61", "2024-05-01T10:00:00Zx", "2024-05-01T10:00:00+2",
        "2024-05-01T10:00:00.", "2024-05-01X10:00", "2024-05-01T10:00:00 junk",
        // Beyond what the microsecond count holds: never another date.
        "+300000-01-01T00:00:00.000Z", "-300000-01-01T00:00:00.000Z", "+999999-12-31T23:59:59",
        "+294247-01-10T04:00:55Z", "+294247-01-10T04:00:54.775808Z"}) {
    EXPECT_FALSE(DateTime::parse(bad).has_value()) << bad;
  }
  // The second is the last instant the microsecond count holds; the refused list above ends one
  // microsecond after it.
  for (const char* far : {"+290000-12-31T23:59:59.000Z", "+294247-01-10T04:00:54.775807Z"}) {
    ASSERT_TRUE(DateTime::parse(far).has_value()) << far;
    EXPECT_EQ(DateTime::parse(far)->toIso(), far);
  }
}

TEST(DateTime, UtcFlagFollowsTheZone) {
  EXPECT_TRUE(DateTime::parse("2024-05-01T10:00:00Z")->isUtc());
  // Any explicit offset, not only Z, marks the value as UTC.
  EXPECT_TRUE(DateTime::parse("2024-05-01T10:00:00+01:00")->isUtc());
  EXPECT_FALSE(DateTime::parse("2024-05-01T10:00:00")->isUtc());
  // The same instant compares equal whatever the flag.
  EXPECT_EQ(*DateTime::parse("2024-05-01T10:00:00Z"), *DateTime::parse("2024-05-01T12:00:00"));
}

TEST(DateTime, LocalTextsOfLogsAndCards) {
  // Single-digit fields are written with a leading zero in each local form.
  const DateTime t = DateTime::fromLocal(2025, 3, 1, 7, 5, 9);
  EXPECT_EQ(t.ddMMHHmm(), "01.03 07:05");
  EXPECT_EQ(t.ddMMHHmmss(), "01.03 07:05:09");
  EXPECT_EQ(t.ddMMyyyyHHmm(), "01.03.2025 07:05");
  EXPECT_EQ(t.HHmm(), "07:05");
  // A UTC value from the car's cloud is shown in local time.
  EXPECT_EQ(DateTime::parse("2024-05-01T10:00:00Z")->HHmm(), "12:00");
}

TEST(DateTime, AddingDaysAddsExactHoursAcrossDaylightSaving) {
  const DateTime beforeSwitch = DateTime::fromLocal(2025, 3, 29, 12, 0);
  // The clocks go forward on 2025-03-30, so 24 hours after 12:00 on the day before reads 13:00
  // local.
  EXPECT_EQ(beforeSwitch.addDays(1).toIso(), "2025-03-30T13:00:00.000");
  EXPECT_EQ(beforeSwitch.addDays(1).minutesSince(beforeSwitch), 24 * 60);
}

TEST(DateTime, WholeUnitsBetweenTimesTruncate) {
  // Differences truncate toward zero: 119 s gives 1 minute, −119 s gives −1, and 1.999999 s gives
  // 1 second.
  const DateTime a = DateTime::fromLocal(2025, 1, 1, 10, 0);
  EXPECT_EQ(a.addSeconds(119).minutesSince(a), 1);
  EXPECT_EQ(a.minutesSince(a.addSeconds(119)), -1);
  EXPECT_EQ(a.addMicros(1'999'999).secondsSince(a), 1);
}

}  // namespace
}  // namespace voltaro
