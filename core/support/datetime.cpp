/*
 * Converts between the DateTime microsecond count and calendar fields, and reads and writes its
 * text forms. UTC fields come from plain day arithmetic on the Gregorian calendar, with no C
 * library call. Local fields and local parsing go through the C library's mktime and localtime,
 * with whatever zone rules those apply. parse walks a Cursor through the text field by field and
 * rejects anything unexpected. It ends with microsOf, so an out-of-range year yields nothing
 * instead of wrapping. toIso and format both read fields(); format first makes the value local.
 */
#include "core/support/datetime.h"

#include <cctype>
#include <ctime>
#include <limits>

namespace voltaro {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Rounds toward negative infinity where the / operator truncates: floorDiv(-7, 2) is -4, while -7
// / 2 is -3, so instants before 1970 land on the earlier day.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
  // Years are counted from March, so the leap day ends the year: 2024-02-10 counts in year 2023.
  y -= m <= 2;
  const std::int64_t era = floorDiv(y, 400);
  const std::int64_t yoe = y - era * 400;
  // Day of the March-based year: for March 1, m - 3 is 0, and (0 + 2) / 5 + 1 - 1 gives 0.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 the era sum is exactly 719468, so the epoch comes out as day 0.
  return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d) {
  // Inverse of daysFromCivil: shifts to the March-based count, then splits the days into era,
  // year, month and day.
  z += 719468;
  const std::int64_t era = floorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts months from March, so mp 10 and 11 map back to January and February, whose calendar
  // year is one higher.
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2);
}

bool isLeap(std::int64_t y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(std::int64_t y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// A small cursor over the text being parsed.
struct Cursor {
  std::string_view s;
  size_t pos = 0;

  bool atEnd() const { return pos == s.size(); }
  bool peek(char c) const { return pos < s.size() && s[pos] == c; }
  bool take(char c) {
    if (!peek(c)) return false;
    ++pos;
    return true;
  }
  // Exactly `n` digits.
  std::optional<int> digits(size_t n) {
    // Fails without moving when fewer than n characters remain or any of them is not a digit; the
    // cursor advances only on success.
    if (pos + n > s.size()) return std::nullopt;
    int v = 0;
    for (size_t i = 0; i < n; ++i) {
      const char c = s[pos + i];
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      v = v * 10 + (c - '0');
    }
    pos += n;
    return v;
  }
  // Counts digits ahead without moving the cursor.
  size_t digitRun() const {
    size_t n = 0;
    while (pos + n < s.size() && std::isdigit(static_cast<unsigned char>(s[pos + n]))) ++n;
    return n;
  }
};

std::optional<std::int64_t> parseYear(Cursor& c) {
  const bool negative = c.peek('-');
  const bool sign = negative || c.peek('+');
  if (sign) ++c.pos;
  const size_t run = c.digitRun();
  // An unsigned year takes four to six digits, while a signed one needs exactly six, as in -000044
  // or +012345.
  if (run < 4 || run > 6 || (sign && run != 6)) return std::nullopt;
  const auto v = c.digits(run);
  if (!v) return std::nullopt;
  return negative ? -static_cast<std::int64_t>(*v) : *v;
}

// Parses the fraction after the decimal point; digits beyond the sixth are dropped.
std::optional<int> parseFraction(Cursor& c) {
  const size_t run = c.digitRun();
  if (run == 0) return std::nullopt;
  int micro = 0;
  // Pads or cuts to six digits: .5 gives 500000, and .1234567 gives 123456.
  for (size_t i = 0; i < 6; ++i) {
    micro = micro * 10 + (i < run ? c.s[c.pos + i] - '0' : 0);
  }
  // Skips the whole run, not just six digits, so extra digits do not leave text behind that would
  // fail the parse.
  c.pos += run;
  return micro;
}

// "Z" gives 0; "+HH", "+HH:MM" or "+HHMM" give the offset in minutes; nothing gives nullopt.
std::optional<int> parseZone(Cursor& c, bool& ok) {
  // ok reports a malformed zone separately from the nullopt that means no zone was written.
  ok = true;
  if (c.take('Z') || c.take('z')) return 0;
  if (!(c.peek('+') || c.peek('-'))) return std::nullopt;
  // The comma expression consumes the '+' once the '-' test has failed, and yields 1.
  const int sign = c.take('-') ? -1 : (c.take('+'), 1);
  const auto hh = c.digits(2);
  if (!hh) {
    ok = false;
    return std::nullopt;
  }
  int mm = 0;
  // Minutes follow a colon, or come directly when exactly two more digits follow: +0530 and +05:30
  // give 330 minutes, while +05 gives 300.
  if (c.take(':') || c.digitRun() == 2) {
    const auto m = c.digits(2);
    if (!m) {
      ok = false;
      return std::nullopt;
    }
    mm = *m;
  }
  // Out-of-range hours or minutes still return a value but clear ok, which parse treats as
  // failure.
  if (*hh > 23 || mm > 59) ok = false;
  return sign * (*hh * 60 + mm);
}

std::string pad(std::int64_t v, int width) {
  // Writes the magnitude only; any sign is added by the caller, as yearText does.
  std::string s = std::to_string(v < 0 ? -v : v);
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), '0');
  return s;
}

std::string yearText(std::int64_t y) {
  if (y >= 0 && y <= 9999) return pad(y, 4);
  // Years outside 0 to 9999 always get a sign and six digits: -44 becomes -000044, and 12345
  // becomes +012345.
  return (y < 0 ? "-" : "+") + pad(y, 6);
}

std::int64_t utcSeconds(std::int64_t year, int month, int day, int hour, int minute, int second) {
  return daysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

std::int64_t localSeconds(std::int64_t year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = static_cast<int>(year - 1900);
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // A value of -1 lets mktime decide whether daylight saving applies at that wall-clock time.
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&tm));
}

// The microsecond count of an instant; nothing when it does not fit (a year beyond about
// 292000 either side of 1970), so such a text never turns into another date.
std::optional<std::int64_t> microsOf(std::int64_t seconds, int micro) {
  constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kSmallest = std::numeric_limits<std::int64_t>::min();
  // The range is checked before multiplying, so the product itself cannot overflow.
  if (seconds > kLargest / DateTime::kMicrosPerSecond ||
      seconds < kSmallest / DateTime::kMicrosPerSecond) {
    return std::nullopt;
  }
  const std::int64_t micros = seconds * DateTime::kMicrosPerSecond;
  if (micro > 0 ? micros > kLargest - micro : micros < kSmallest - micro) return std::nullopt;
  return micros + micro;
}

// The local wall-clock fields of an instant, from the C library's thread-safe call.
std::tm localFields(std::time_t t) {
  std::tm tm{};
#if defined(_WIN32)
  localtime_s(&tm, &t);
#else
  localtime_r(&t, &tm);
#endif
  return tm;
}

}  // namespace

DateTime DateTime::fromUtc(std::int64_t year, int month, int day, int hour, int minute, int second,
                           int micro) {
  return DateTime(utcSeconds(year, month, day, hour, minute, second) * kMicrosPerSecond + micro,
                  true);
}

DateTime DateTime::fromLocal(std::int64_t year, int month, int day, int hour, int minute,
                             int second, int micro) {
  return DateTime(localSeconds(year, month, day, hour, minute, second) * kMicrosPerSecond + micro,
                  false);
}

DateTime::Fields DateTime::fields() const {
  // Floor division keeps micro within 0 to 999999 before 1970: -1 microsecond gives secs -1 and
  // micro 999999.
  const std::int64_t secs = floorDiv(micros_, kMicrosPerSecond);
  const int micro = static_cast<int>(micros_ - secs * kMicrosPerSecond);
  if (utc_) {
    const std::int64_t days = floorDiv(secs, kSecondsPerDay);
    const std::int64_t rest = secs - days * kSecondsPerDay;
    Fields f{};
    civilFromDays(days, f.year, f.month, f.day);
    f.hour = static_cast<int>(rest / 3600);
    f.minute = static_cast<int>(rest / 60 % 60);
    f.second = static_cast<int>(rest % 60);
    f.micro = micro;
    return f;
  }
  const std::tm tm = localFields(static_cast<std::time_t>(secs));
  return Fields{static_cast<std::int64_t>(tm.tm_year) + 1900,
                tm.tm_mon + 1,
                tm.tm_mday,
                tm.tm_hour,
                tm.tm_min,
                tm.tm_sec,
                micro};
}

std::optional<DateTime> DateTime::parse(std::string_view text) {
  Cursor c{text};
  const auto year = parseYear(c);
  if (!year || !c.take('-')) return std::nullopt;
  const auto month = c.digits(2);
  if (!month || !c.take('-')) return std::nullopt;
  const auto day = c.digits(2);
  // The day is checked against the month's length in that year, so 2023-02-29 fails while
  // 2024-02-29 passes.
  if (!day || *month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(*year, *month)) {
    return std::nullopt;
  }
  int hour = 0, minute = 0, second = 0, micro = 0;
  std::optional<int> zone;
  // A date alone means midnight, read as local time.
  if (!c.atEnd()) {
    if (!(c.take('T') || c.take('t') || c.take(' '))) return std::nullopt;
    const auto h = c.digits(2);
    if (!h) return std::nullopt;
    hour = *h;
    // The parts nest: seconds need minutes, and a fraction needs seconds.
    if (c.take(':')) {
      const auto m = c.digits(2);
      if (!m) return std::nullopt;
      minute = *m;
      if (c.take(':')) {
        const auto s = c.digits(2);
        if (!s) return std::nullopt;
        second = *s;
        if (c.take('.') || c.take(',')) {
          const auto f = parseFraction(c);
          if (!f) return std::nullopt;
          micro = *f;
        }
      }
    }
    // Ranges are checked after all parts are read, so hour 24 or second 60 is rejected.
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    bool zoneOk = true;
    zone = parseZone(c, zoneOk);
    if (!zoneOk) return std::nullopt;
  }
  if (!c.atEnd()) return std::nullopt;
  // With a zone, the fields are read as UTC and the offset is subtracted, so 10:00+02:00 gives
  // 08:00 UTC; without one, mktime reads them as local time.
  const std::int64_t seconds =
      zone ? utcSeconds(*year, *month, *day, hour, minute, second) - *zone * 60LL
           : localSeconds(*year, *month, *day, hour, minute, second);
  const auto micros = microsOf(seconds, micro);
  if (!micros) return std::nullopt;
  // Any written zone, a numeric offset included, makes the value UTC.
  return DateTime(*micros, zone.has_value());
}

std::string DateTime::toIso() const {
  const Fields f = fields();
  std::string s = yearText(f.year) + '-' + pad(f.month, 2) + '-' + pad(f.day, 2) + 'T' +
                  pad(f.hour, 2) + ':' + pad(f.minute, 2) + ':' + pad(f.second, 2) + '.' +
                  pad(f.micro / 1000, 3);
  // Three more digits follow only when the sub-millisecond part is not zero: 123000 microseconds
  // gives .123, and 123456 gives .123456.
  if (f.micro % 1000 != 0) s += pad(f.micro % 1000, 3);
  if (utc_) s += 'Z';
  return s;
}

std::string DateTime::format(std::string_view pattern) const {
  // Always formats local wall-clock fields, even for a UTC value.
  const Fields f = toLocal().fields();
  struct Token {
    std::string_view text;
    std::int64_t value;
  };
  const Token tokens[] = {{"yyyy", f.year}, {"dd", f.day},    {"MM", f.month},
                          {"HH", f.hour},   {"mm", f.minute}, {"ss", f.second}};
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    const Token* match = nullptr;
    for (const Token& t : tokens) {
      // All tokens are tried at each position; none is a prefix of another, so at most one
      // matches.
      if (pattern.substr(i).starts_with(t.text)) match = &t;
    }
    if (match) {
      out += pad(match->value, static_cast<int>(match->text.size()));
      i += match->text.size();
    } else {
      // Any other character, such as '.' or ' ', is copied unchanged.
      out += pattern[i++];
    }
  }
  return out;
}

}  // namespace voltaro
