// The simulation's script: what each line means, and lines that are refused with their number.
#include "cli/sim_script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sim/sim_server.h"

namespace voltaro::cli {
namespace {

using ::testing::HasSubstr;
using Kind = ScriptEvent::Kind;

// Wednesday 16 December 2026, 18:00 (5 ms into the minute, as the simulation's ticks).
const DateTime kStart = DateTime::fromLocal(2026, 12, 16, 18, 0, 0, 5000);

// Builds a local time in December 2026 with seconds left at zero. Event times come out at whole
// minutes even though kStart is not.
DateTime at(int day, int hour, int minute) {
  return DateTime::fromLocal(2026, 12, day, hour, minute);
}

TEST(SimScript, EachActionWithItsTimeAndArguments) {
  const auto events = readScript(
      "# the evening\n"
      "18:00 unplug\n"
      "18:30 plug 35.5   # home\n"
      "\n"
      "18:31 program finish-by-x 07:00 60 repeat\n"
      "18:32 climate-program daily 06:45 2\n"
      "+1 07:30 drive 40\n"
      "+1 08:00 fault 503 on\n"
      "+1 08:10 faulty-full off\n"
      "+1 08:20 limit 90\n"
      "+1 08:30 charge stop\n",
      kStart);
  ASSERT_EQ(events.size(), 9u);
  EXPECT_EQ(events[0].kind, Kind::Unplug);
  EXPECT_EQ(events[0].at, at(16, 18, 0));
  EXPECT_EQ(events[0].line, 2);
  EXPECT_EQ(events[1].kind, Kind::Plug);
  EXPECT_EQ(events[1].number, 35.5);
  EXPECT_EQ(events[2].program, LadeProgrammArt::Beenden80_am);
  // The program event is at 18:31 on the 16th, so the next 07:00 falls on the 17th.
  EXPECT_EQ(events[2].programTime, at(17, 7, 0)) << "the next 07:00 after the event";
  EXPECT_EQ(events[2].x, 60);
  EXPECT_TRUE(events[2].repeat);
  EXPECT_EQ(events[3].climateProgram, KlimaProgramm::Wiederholung);
  EXPECT_EQ(events[3].climateStarts, 2);
  EXPECT_EQ(events[4].kind, Kind::Drive);
  EXPECT_EQ(events[4].at, at(17, 7, 30));
  EXPECT_EQ(events[5].fault, "503");
  EXPECT_TRUE(events[5].on);
  EXPECT_FALSE(events[6].on);
  EXPECT_EQ(events[7].number, 90);
  EXPECT_EQ(events[8].kind, Kind::ChargeStop);
}

TEST(SimScript, EventsComeInTimeOrderAndSameTimesKeepTheirOrder) {
  // The "+1 01:00" line is written first but comes last. The two 19:00 events keep their script
  // order, so the sort is stable, and each event keeps its source line number.
  const auto events = readScript("+1 01:00 unplug\n19:00 charge start\n19:00 refresh\n", kStart);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, Kind::ChargeStart);
  EXPECT_EQ(events[1].kind, Kind::Refresh);
  EXPECT_EQ(events[2].line, 1);
}

TEST(SimScript, ABadLineIsRefusedWithItsNumber) {
  struct Case {
    const char* script;
    const char* says;
  };
  // Each refusal throws std::invalid_argument naming the line. For example, "17:00" lies before
  // the 18:00 start, and "+0" is refused because day offsets must point after the start.
  const Case cases[] = {
      {"18:30 plug\n", "line 1: expected: plug LEVEL"},
      {"18:30 plug 120\n", "line 1: LEVEL must be a number from 0 to 100"},
      {"# fine\n18:30 unplug\n18:31 fly\n", "line 3: unknown action fly"},
      {"17:00 unplug\n", "line 1: 17:00 lies before the start"},
      {"25:00 unplug\n", "line 1: no time of day"},
      {"+0 19:00 unplug\n", "line 1: the day after the start must be"},
      {"19:00\n", "line 1: expected an action"},
      {"19:00 program start-at\n", "line 1: expected: program none"},
      {"19:00 program start-at 01:00 daily\n", "line 1: expected: program none"},
      {"19:00 climate-program daily 06:45 4\n", "line 1: STARTS must be a number from 1 to 3"},
      {"19:00 fault 404 on\n", "line 1: unknown fault 404"},
      {"19:00 faulty-full yes\n", "line 1: on or off, not yes"},
      {"19:00 charge now\n", "line 1: expected: charge start|stop"},
  };
  for (const Case& c : cases) {
    try {
      readScript(c.script, kStart);
      ADD_FAILURE() << "accepted: " << c.script;
    } catch (const std::invalid_argument& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.says)) << c.script;
    }
  }
}

TEST(SimScript, EveryNamedFaultIsOneOfTheSimulatedClouds) {
  // All-digit names are accepted without lookup, as in "fault 503". Any other name must be a fault
  // the simulated cloud knows, or a script could name a fault the simulation cannot produce.
  for (const auto& kind : scriptFaultKinds()) {
    const bool status = kind.find_first_not_of("0123456789") == std::string::npos;
    EXPECT_TRUE(status || sim::faultKindFromName(kind).has_value()) << kind;
  }
}

}  // namespace
}  // namespace voltaro::cli
