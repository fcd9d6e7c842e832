#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace voltaro {

// A point in time with microsecond resolution, plus whether it is a UTC value or a local one.
// The microseconds always count the instant since the Unix epoch; the flag only decides how
// the value is written: local values in the C library's local time without a zone, UTC values
// with a trailing "Z". Comparison and arithmetic work on the instant.
class DateTime {
 public:
  constexpr DateTime() = default;
  constexpr DateTime(std::int64_t microsSinceEpoch, bool isUtc)
      : micros_(microsSinceEpoch), utc_(isUtc) {}

  static constexpr std::int64_t kMicrosPerSecond = 1'000'000;
  static constexpr std::int64_t kMicrosPerMinute = 60 * kMicrosPerSecond;

  // The Unix epoch as a local value.
  static constexpr DateTime epochLocal() { return DateTime(0, false); }

  // Reads "YYYY-MM-DD", optionally followed by "T" or a blank and "HH[:MM[:SS[.f]]]", and
  // an optional "Z" or numeric offset ("+HH", "+HH:MM", "+HHMM"), which makes the value UTC.
  // Years may carry a sign and up to six digits. Anything else, and an instant the microsecond
  // count cannot hold, yields nothing.
  static std::optional<DateTime> parse(std::string_view text);

  // ISO 8601 as stored: YYYY-MM-DDTHH:MM:SS.mmm, three more digits only when the microseconds
  // are not 0, "Z" only for UTC values; years outside 0-9999 as a sign and six digits.
  std::string toIso() const;

  // Local wall-clock texts as the logs and cards show them.
  std::string format(std::string_view pattern) const;  // "dd", "MM", "yyyy", "HH", "mm", "ss"
  std::string ddMMHHmm() const { return format("dd.MM HH:mm"); }
  std::string ddMMHHmmss() const { return format("dd.MM HH:mm:ss"); }
  std::string ddMMyyyyHHmm() const { return format("dd.MM.yyyy HH:mm"); }
  std::string HHmm() const { return format("HH:mm"); }

  std::int64_t microsSinceEpoch() const { return micros_; }
  bool isUtc() const { return utc_; }
  DateTime toLocal() const { return DateTime(micros_, false); }
  DateTime toUtc() const { return DateTime(micros_, true); }

  // Exact durations on the instant (24 hours, not "same wall-clock time tomorrow").
  DateTime addMicros(std::int64_t us) const { return DateTime(micros_ + us, utc_); }
  DateTime addSeconds(std::int64_t s) const { return addMicros(s * kMicrosPerSecond); }
  DateTime addMinutes(std::int64_t m) const { return addMicros(m * kMicrosPerMinute); }
  DateTime addHours(std::int64_t h) const { return addMinutes(h * 60); }
  DateTime addDays(std::int64_t d) const { return addHours(d * 24); }

  // Whole units from `earlier` to this value, truncated toward zero.
  std::int64_t secondsSince(DateTime earlier) const {
    return (micros_ - earlier.micros_) / kMicrosPerSecond;
  }
  std::int64_t minutesSince(DateTime earlier) const {
    return (micros_ - earlier.micros_) / kMicrosPerMinute;
  }

  bool isBefore(DateTime other) const { return micros_ < other.micros_; }
  bool isAfter(DateTime other) const { return micros_ > other.micros_; }

  // Same instant; the UTC flag does not matter, as with the car cloud's and our own times.
  friend bool operator==(DateTime a, DateTime b) { return a.micros_ == b.micros_; }
  friend std::strong_ordering operator<=>(DateTime a, DateTime b) {
    return a.micros_ <=> b.micros_;
  }

  // Broken-down wall-clock fields in the value's own zone (local or UTC).
  struct Fields {
    std::int64_t year;
    int month, day, hour, minute, second, micro;
  };
  Fields fields() const;

  // Builds a local value from wall-clock fields, as the C library's mktime resolves them.
  static DateTime fromLocal(std::int64_t year, int month, int day, int hour = 0, int minute = 0,
                            int second = 0, int micro = 0);
  static DateTime fromUtc(std::int64_t year, int month, int day, int hour = 0, int minute = 0,
                          int second = 0, int micro = 0);

 private:
  std::int64_t micros_ = 0;
  bool utc_ = false;
};

}  // namespace voltaro
