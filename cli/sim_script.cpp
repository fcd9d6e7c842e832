/*
 * Turns a simulation script into ScriptEvents sorted by time: each line, after '#' comments are
 * cut, is an optional +N day offset, an HH:MM time and an action with its words. readScript feeds
 * lines to readLine, which fixes the event time before readAction parses the rest, because program
 * times are found as the next such clock time after the event. Helpers throw LineError, which
 * readScript rewraps with the line number.
 */
#include "cli/sim_script.h"

#include <algorithm>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace voltaro::cli {
namespace {

using Kind = ScriptEvent::Kind;

// Thrown for a line; readScript adds the line number.
struct LineError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Splits on whitespace, so runs of spaces or tabs count as one separator and an all-blank line
// yields an empty list.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

double decimal(const std::string& text, double low, double high, const std::string& what) {
  try {
    size_t used = 0;
    const double d = std::stod(text, &used);
    // Accepts only when stod consumed the whole text and the value lies in [low, high]; "12abc"
    // stops after 2 of 5 characters and fails, and stod's own exceptions fall through to the same
    // message.
    if (used == text.size() && d >= low && d <= high) return d;
  } catch (const std::exception&) {
  }
  std::ostringstream message;
  message << what << " must be a number from " << low << " to " << high << ", not " << text;
  throw LineError(message.str());
}

int whole(const std::string& text, int low, int high, const std::string& what) {
  const double d = decimal(text, low, high, what);
  // decimal checks the range first, so "2.5" for 1..3 passes that and is refused here as not
  // whole.
  if (d != static_cast<int>(d)) throw LineError(what + " must be a whole number, not " + text);
  return static_cast<int>(d);
}

// "HH:MM" as hours and minutes.
std::pair<int, int> clockTime(const std::string& text) {
  // One or two hour digits and exactly two minute digits: "7:05" matches, "7:5" does not; "24:00"
  // matches the pattern but the range check below refuses it.
  static const std::regex pattern(R"((\d{1,2}):(\d{2}))");
  std::smatch m;
  if (!std::regex_match(text, m, pattern)) throw LineError("no time of day (HH:MM): " + text);
  const int hour = std::stoi(m[1]);
  const int minute = std::stoi(m[2]);
  if (hour > 23 || minute > 59) throw LineError("no time of day (HH:MM): " + text);
  return {hour, minute};
}

DateTime onDay(DateTime start, int day, std::pair<int, int> hm) {
  const auto f = start.fields();
  return DateTime::fromLocal(f.year, f.month, f.day + day, hm.first, hm.second);
}

// The next such time of day after `after`.
DateTime nextTime(const std::string& text, DateTime after) {
  const auto hm = clockTime(text);
  // Day 0 is the same calendar day as `after`; with after at 22:00, "06:00" fails isAfter on day
  // 0, so the day-1 value is returned.
  for (int day = 0;; ++day) {
    const DateTime t = onDay(after, day, hm);
    if (t.isAfter(after)) return t;
  }
}

bool onOff(const std::string& text) {
  if (text == "on") return true;
  if (text == "off") return false;
  throw LineError("on or off, not " + text);
}

void expectCount(const std::vector<std::string>& w, size_t count, const std::string& form) {
  if (w.size() != count) throw LineError("expected: " + form);
}

void readProgram(const std::vector<std::string>& w, ScriptEvent& e) {
  const std::string form =
      "program none | start-at HH:MM [repeat] | finish-by HH:MM [repeat] | "
      "finish-by-x HH:MM X [repeat]";
  if (w.size() < 2) throw LineError("expected: " + form);
  const std::string& kind = w[1];
  if (kind == "none") {
    expectCount(w, 2, form);
    return;
  }
  // Index where the optional repeat word may stand: after the time for start-at and finish-by,
  // after X for finish-by-x.
  size_t next = 3;
  if (kind == "start-at") {
    e.program = LadeProgrammArt::Beginnen_am;
  } else if (kind == "finish-by") {
    e.program = LadeProgrammArt::Beenden_am;
  } else if (kind == "finish-by-x") {
    e.program = LadeProgrammArt::Beenden80_am;
    if (w.size() < 4) throw LineError("expected: " + form);
    e.x = whole(w[3], 0, 100, "X");
    next = 4;
  } else {
    throw LineError("expected: " + form);
  }
  // Checked once the kind is known, before w[2] is read; the time is taken relative to e.at, so
  // readLine must set e.at first.
  if (w.size() < 3) throw LineError("expected: " + form);
  e.programTime = nextTime(w[2], e.at);
  // Example: "program finish-by-x 07:00 80 repeat" has five words, next is 4 and w[4] is repeat,
  // so repeat is set; any other count is refused.
  if (w.size() == next + 1 && w[next] == "repeat") {
    e.repeat = true;
  } else if (w.size() != next) {
    throw LineError("expected: " + form);
  }
}

void readClimateProgram(const std::vector<std::string>& w, ScriptEvent& e) {
  const std::string form = "climate-program none | once HH:MM | daily HH:MM STARTS";
  if (w.size() == 2 && w[1] == "none") return;
  if (w.size() == 3 && w[1] == "once") {
    e.climateProgram = KlimaProgramm::Einmalig;
  } else if (w.size() == 4 && w[1] == "daily") {
    e.climateProgram = KlimaProgramm::Wiederholung;
    e.climateStarts = whole(w[3], 1, 3, "STARTS");
  } else {
    throw LineError("expected: " + form);
  }
  e.programTime = nextTime(w[2], e.at);
}

void readAction(const std::vector<std::string>& w, ScriptEvent& e) {
  const std::string& a = w.front();
  if (a == "plug") {
    expectCount(w, 2, "plug LEVEL");
    e.kind = Kind::Plug;
    e.number = decimal(w[1], 0, 100, "LEVEL");
  } else if (a == "unplug") {
    expectCount(w, 1, "unplug");
    e.kind = Kind::Unplug;
  } else if (a == "drive") {
    expectCount(w, 2, "drive KM");
    e.kind = Kind::Drive;
    e.number = decimal(w[1], 0, 1000, "KM");
  } else if (a == "charge") {
    if (w.size() != 2 || (w[1] != "start" && w[1] != "stop")) {
      throw LineError("expected: charge start|stop");
    }
    e.kind = w[1] == "start" ? Kind::ChargeStart : Kind::ChargeStop;
  } else if (a == "climate") {
    if (w.size() != 2 || w[1] != "start") throw LineError("expected: climate start");
    e.kind = Kind::ClimateStart;
  } else if (a == "refresh") {
    expectCount(w, 1, "refresh");
    e.kind = Kind::Refresh;
  } else if (a == "limit") {
    expectCount(w, 2, "limit P");
    e.kind = Kind::Limit;
    e.number = whole(w[1], 1, 100, "P");
  } else if (a == "program") {
    e.kind = Kind::Program;
    readProgram(w, e);
  } else if (a == "climate-program") {
    e.kind = Kind::ClimateProgram;
    readClimateProgram(w, e);
  } else if (a == "faulty-full") {
    expectCount(w, 2, "faulty-full on|off");
    e.kind = Kind::FaultyFull;
    e.on = onOff(w[1]);
  } else if (a == "fault") {
    expectCount(w, 3, "fault KIND on|off");
    const auto& kinds = scriptFaultKinds();
    if (std::find(kinds.begin(), kinds.end(), w[1]) == kinds.end()) {
      std::string list;
      for (const auto& k : kinds) list += (list.empty() ? "" : ", ") + k;
      throw LineError("unknown fault " + w[1] + " (known: " + list + ")");
    }
    e.kind = Kind::Fault;
    e.fault = w[1];
    e.on = onOff(w[2]);
  } else {
    throw LineError("unknown action " + a);
  }
}

ScriptEvent readLine(const std::string& line, DateTime start) {
  std::vector<std::string> w = words(line);
  int day = 0;
  // w has at least one word because readScript skips blank lines; +N moves the event N days past
  // the start, 1 to 365.
  if (w.front().starts_with('+')) {
    day = whole(w.front().substr(1), 1, 365, "the day after the start");
    w.erase(w.begin());
  }
  if (w.empty()) throw LineError("expected a time (HH:MM) and an action");
  ScriptEvent e;
  e.at = onDay(start, day, clockTime(w.front()));
  const auto f = start.fields();
  // The start is taken on day 0 at its hour and minute, so a start at 14:37:20 still admits
  // "14:37", while "14:30" is refused and needs "+1 14:30".
  if (e.at.isBefore(onDay(start, 0, {f.hour, f.minute}))) {
    throw LineError(w.front() + " lies before the start (" + start.ddMMyyyyHHmm() + "); write +1 " +
                    w.front() + " for the next day");
  }
  w.erase(w.begin());
  if (w.empty()) throw LineError("expected an action after the time");
  readAction(w, e);
  return e;
}

}  // namespace

// The same static list serves the fault check in readAction and its error text.
const std::vector<std::string>& scriptFaultKinds() {
  static const std::vector<std::string> kinds = {
      "429",         "500",        "503",      "http-status",
      "not-json",    "stall",      "redirect", "cut-after-headers",
      "empty-error", "no-charset", "trickle",  "wrong-shape"};
  return kinds;
}

std::vector<ScriptEvent> readScript(const std::string& text, DateTime start) {
  std::vector<ScriptEvent> events;
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    // Everything from the first # is dropped; lines left blank make no event but still count for
    // the line numbers.
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    if (words(line).empty()) continue;
    try {
      ScriptEvent e = readLine(line, start);
      e.line = number;
      events.push_back(std::move(e));
    } catch (const LineError& e) {
      throw std::invalid_argument("line " + std::to_string(number) + ": " + e.what());
    }
  }
  // stable_sort keeps events with the same time in file order, so two actions at 08:00 run as
  // written.
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.at < b.at; });
  return events;
}

}  // namespace voltaro::cli
