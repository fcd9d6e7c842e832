// Charge management: the decision table in trial and real mode, the charge programs and the
// faulty 100 % reading, with real commands going to the simulated cloud.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/automation/lademanagement.h"
#include "tests/support/sim_car_fixture.h"

namespace voltaro {
namespace {

using Lage = Lademanagement::Lage;
using Strings = std::vector<std::string>;

// Fixture for charge management on the simulated car. The decision reads everything from
// `profile`: config, readings and the charge program. Real commands go to the fixture's simulated
// cloud, and `commands()` collects them for the whole test.
class LademanagementTest : public testing::SimCarFixture {
 protected:
  // blockOn waits for the asynchronous factory, so each call hands back an instance built on the
  // same profile, saver and database.
  Lademanagement create() {
    return blockOn(Lademanagement::create(profile, saver, dir.database()));
  }

  // Runs the decision table as the charge evaluation would; the log holds only what this run
  // wrote.
  bool entscheiden(Lage lage, bool execute) {
    // A fresh instance per decision means each run sees whatever the test has just written into
    // the profile.
    Lademanagement lm = create();
    // The connection log is cleared before the run, so actionLog compares only this run's lines.
    // Without it, the lines of earlier cases and of the trial run would pile up ahead of the
    // expected ones.
    profile->logging.verbindungen.clear();
    return blockOn(lm.entscheiden(lage, execute));
  }

  // The log lines of charge management itself, without those of the command client.
  Strings actionLog() const {
    // Lines starting with "Laden " or "Befehl Laden " are dropped. The rest, such as the rule
    // names ending in ":stop 0" or ":start 0", are kept in the order written.
    Strings out;
    for (const auto& line : logTexts()) {
      if (!line.starts_with("Laden ") && !line.starts_with("Befehl Laden ")) out.push_back(line);
    }
    return out;
  }

  // commands() grows over the whole test. The caller takes its size beforehand, and this returns
  // only the tail added since then. `before` must not exceed the current size.
  Strings commandsSince(size_t before) const {
    const Strings all = commands();
    return Strings(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  }

  // The decision estimates the time to the limit from these two values. For example, level 40 with
  // 600 minutes to full and a limit of 80 gives 600 × 40 / 60 = 400 minutes.
  void readings(int level, int remaining) {
    profile->autoInfos.batteryStatus.batteryLevel = level;
    profile->autoInfos.batteryStatus.chargingRemainingTime = remaining;
  }
  // Sets kind, time and repeat flag together. Leaving out `repeat` gives a one-off program.
  void program(LadeProgrammArt art, DateTime time, bool repeat = false) {
    auto& lk = profile->ladeKlimaKonfig;
    lk.ladeProgrammArt = art;
    lk.ladenDatumZeit = time;
    lk.wiederholungLadeprogramm = repeat;
  }
};

// Plugged in and idle: the rows that may start a charge.
constexpr Lage kNotCharging{.plugged = true, .charging = false};
constexpr Lage kCharging{.plugged = true, .charging = true};
// A contradictory reading: unplugged but charging. The table maps it to NotPlugged, so the plug
// state is weighed before the charging flag.
constexpr Lage kUnpluggedCharging{.plugged = false, .charging = true};

// "a | b" as {"a", "b"}; "" as none.
Strings lines(std::string_view joined) {
  // Splits on " | " only. An empty text yields no entries, which is how a row says "nothing
  // logged".
  Strings out;
  while (!joined.empty()) {
    const size_t bar = joined.find(" | ");
    out.emplace_back(joined.substr(0, bar));
    // With "a | b": the bar is found at 1, "a" is pushed and "b" is left. The next find gives
    // npos, "b" is pushed and the view is emptied. A trailing " | " leaves an empty rest, so it
    // adds no empty entry.
    joined = bar == std::string_view::npos ? std::string_view() : joined.substr(bar + 3);
  }
  return out;
}

// Each row runs twice, as a trial and for real. regel must pick the same row either way, and
// entscheiden must report the same `due`. Only a real run sends a command, and the logs may
// differ: some rows log only in real mode, others in both.
TEST_F(LademanagementTest, DecisionTableInTrialAndRealMode) {
  using P = LadeProgrammArt;
  using R = ChargeRow;
  // One row of the decision table, together with the state that produces it and what each mode
  // must show.
  struct Case {
    const char* what;
    int level, limit;
    Lage lage;
    bool stop;
    P program;
    int programInMinutes;  // the program's time, from now
    int remaining;         // the car's minutes to full
    // nullptr keeps the defaults of Config::create() apart from the limit.
    void (*config)(Config&);
    ChargeRow row;
    // What entscheiden returns, the same in trial and real mode.
    bool due;
    const char* command;   // what the car receives in real mode
    const char* realLog;   // lines of charge management, separated by " | "
    const char* trialLog;  // what a trial run logs
  };
  // Each of these changes one default, so a row shows what that switch alone changes.
  const auto startAlways = [](Config& c) { c.ladestartImmerAktiv = true; };
  const auto stopAt100 = [](Config& c) { c.app100PAbschaltung = true; };
  const auto limitOnlyWithProgram = [](Config& c) { c.ladegrenzeImmerAktiv = false; };
  const auto no100Fault = [](Config& c) { c.prozent100FehlerWeiterladen = false; };
  const char* stopLog = "ueberSchwellwertLadenOderSofortStopp:stop 0";
  const char* stopped = "unter schwellert kein Laden stop";
  const char* bis = "unterSchwellwertProgrammBisLaden";
  const char* bis80 = "unterSchwellwertProgrammBis80Laden";
  // Boundaries worth keeping: a finish-by program at 459 minutes starts, because 400 + 60 reaches
  // it. One already charging at 460 is left alone, at 1440 it is paused, and with no estimate
  // (remaining 0) it starts at once even three days ahead. A finish-by-80 program starts at 60 %,
  // and when charging is paused at 81 but not at 80. With a limit of 80, a 100 % reading while
  // charging keeps charging unless the fault switch is off or a stop is requested.
  const Case cases[] = {
      {"not plugged", 50, 80, kUnpluggedCharging, false, P::Kein_Programm, 0, 300, nullptr,
       R::NotPlugged, false, "", "", ""},
      {"stop request has taken effect", 50, 80, kNotCharging, true, P::Beginnen_am, -10, 300,
       nullptr, R::BelowLimitIdleStopDone, false, "", stopped, stopped},
      {"below, no program", 50, 80, kNotCharging, false, P::Kein_Programm, 0, 300, nullptr,
       R::BelowLimitIdleNoProgram, false, "", "", ""},
      {"below, no program, start always", 50, 80, kNotCharging, false, P::Kein_Programm, 0, 300,
       startAlways, R::BelowLimitIdleStartAlways, true, "resume",
       "unterSchwellwertKeinProgrammNichtLaden:start 0", ""},
      {"start at, not yet", 50, 80, kNotCharging, false, P::Beginnen_am, 30, 300, nullptr,
       R::BelowLimitIdleStartAt, false, "", "", ""},
      {"start at, time has come", 50, 80, kNotCharging, false, P::Beginnen_am, -1, 300, nullptr,
       R::BelowLimitIdleStartAt, true, "resume", "unterSchwellwertProgrammAbNichtLaden:start 0",
       ""},
      // 600 × 40 / 60 = 400 minutes to the limit, plus the margin of 60.
      {"finish by, time enough to wait", 40, 80, kNotCharging, false, P::Beenden_am, 1440, 600,
       nullptr, R::BelowLimitIdleFinishBy, false, "", "", ""},
      {"finish by, time to start", 40, 80, kNotCharging, false, P::Beenden_am, 459, 600, nullptr,
       R::BelowLimitIdleFinishBy, true, "resume", "unterSchwellwertProgrammBisNichtLaden:start 0",
       ""},
      {"finish by, no estimate from the car", 40, 80, kNotCharging, false, P::Beenden_am, 3 * 1440,
       0, nullptr, R::BelowLimitIdleFinishBy, true, "resume",
       "unterSchwellwertProgrammBisNichtLaden:start 0", ""},
      {"finish by 80, below the second limit", 60, 80, kNotCharging, false, P::Beenden80_am, 1440,
       600, nullptr, R::BelowLimitIdleFinishBy80, true, "resume",
       "unterSchwellwertProgrammBis80NichtLaden 0", ""},
      {"finish by 80, above the second limit", 81, 90, kNotCharging, false, P::Beenden80_am, 1440,
       600, nullptr, R::BelowLimitIdleFinishBy80, false, "", "", ""},
      {"stop request while charging", 50, 80, kCharging, true, P::Kein_Programm, 0, 300, nullptr,
       R::BelowLimitStopRequested, true, "pause", stopLog, ""},
      {"charging, no program", 50, 80, kCharging, false, P::Kein_Programm, 0, 300, nullptr,
       R::BelowLimitChargingNoProgram, false, "", "", ""},
      {"charging before the start time", 50, 80, kCharging, false, P::Beginnen_am, 30, 300, nullptr,
       R::BelowLimitChargingStartAt, true, "pause", "unterSchwellwertProgrammAbLaden:stop 0", ""},
      {"charging after the start time", 50, 80, kCharging, false, P::Beginnen_am, -1, 300, nullptr,
       R::BelowLimitChargingStartAt, false, "", "", ""},
      {"finish by, charging far too early", 40, 80, kCharging, false, P::Beenden_am, 1440, 600,
       nullptr, R::BelowLimitChargingFinishBy, true, "pause",
       "unterSchwellwertProgrammBisLaden | unterSchwellwertProgrammBisLaden:stop 0", bis},
      {"finish by, charging in time", 40, 80, kCharging, false, P::Beenden_am, 460, 600, nullptr,
       R::BelowLimitChargingFinishBy, false, "", bis, bis},
      {"finish by 80, charging up to the second limit", 80, 90, kCharging, false, P::Beenden80_am,
       1440, 600, nullptr, R::BelowLimitChargingFinishBy80, false, "", bis80, bis80},
      {"finish by 80, charging above the second limit", 81, 90, kCharging, false, P::Beenden80_am,
       1440, 600, nullptr, R::BelowLimitChargingFinishBy80, true, "pause",
       "unterSchwellwertProgrammBis80Laden | unterSchwellwertProgrammBis80Laden:stop 0", bis80},
      {"at the limit, not charging, stop request", 80, 80, kNotCharging, true, P::Kein_Programm, 0,
       0, nullptr, R::LimitReachedIdle, false, "", "", ""},
      {"full under limit 100: the car stops itself", 100, 100, kCharging, false, P::Beginnen_am,
       -60, 0, nullptr, R::FullCarStopsItself, false, "", "", ""},
      {"full under limit 100, stopped by us", 100, 100, kCharging, false, P::Kein_Programm, 0, 0,
       stopAt100, R::LimitReachedStop, true, "pause", stopLog, ""},
      {"full under limit 100, stop request", 100, 100, kCharging, true, P::Kein_Programm, 0, 0,
       nullptr, R::LimitReachedStop, true, "pause", stopLog, ""},
      {"at the limit, no program, limit only with a program", 80, 80, kCharging, false,
       P::Kein_Programm, 0, 60, limitOnlyWithProgram, R::LimitOnlyWithProgram, false, "", "", ""},
      {"at the limit, with a program, limit only with a program", 80, 80, kCharging, false,
       P::Beginnen_am, -60, 60, limitOnlyWithProgram, R::LimitReachedStop, true, "pause", stopLog,
       ""},
      {"at the limit", 80, 80, kCharging, false, P::Kein_Programm, 0, 60, nullptr,
       R::LimitReachedStop, true, "pause", stopLog, ""},
      {"faulty 100 %: charging goes on", 100, 80, kCharging, false, P::Kein_Programm, 0, 0, nullptr,
       R::LimitReachedStop, false, "", "100Fehler weiterladen", ""},
      {"100 % taken as read", 100, 80, kCharging, false, P::Kein_Programm, 0, 0, no100Fault,
       R::LimitReachedStop, true, "pause", stopLog, ""},
      {"faulty 100 % with a stop request", 100, 80, kCharging, true, P::Kein_Programm, 0, 0,
       nullptr, R::LimitReachedStop, true, "pause", stopLog, ""},
  };
  // Everything the table reads is rebuilt for each row and mode, so no stop flag, started flag or
  // config change leaks into the next case.
  for (const Case& c : cases) {
    for (const bool execute : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (execute ? " (real)" : " (trial)"));
      profile->config = Config::create();
      profile->config.ladebegrenzung = c.limit;
      if (c.config) c.config(profile->config);
      profile->arbeitsdaten = Arbeitsdaten::create();
      profile->ladeKlimaKonfig.stop = c.stop;
      profile->ladeKlimaKonfig.ladeprozessGestartet = false;
      // The program time is relative to the clock at this moment, so -1 means "a minute ago" and
      // 30 means "in half an hour".
      program(c.program, clock::now().addMinutes(c.programInMinutes));
      readings(c.level, c.remaining);
      const size_t before = commands().size();

      // regel is checked before entscheiden runs, on exactly the state the row was built for.
      // entscheiden can change the profile; the stop-done row clears `stop`.
      EXPECT_EQ(Lademanagement::regel(*profile, c.lage), c.row);
      EXPECT_EQ(entscheiden(c.lage, execute), c.due);
      // An empty `command` means no command even in real mode. A trial run must never reach the
      // cloud.
      EXPECT_EQ(commandsSince(before), execute && *c.command ? Strings{c.command} : Strings{});
      EXPECT_EQ(actionLog(), lines(execute ? c.realLog : c.trialLog));
      // Checked in both modes: even a trial run ends a stop request that has already taken effect.
      if (c.row == R::BelowLimitIdleStopDone) {
        EXPECT_FALSE(profile->ladeKlimaKonfig.stop) << "the stop request is done";
      }
    }
  }
}

// The clock is moved with at(), and commands() accumulates over the steps. At 12:19 and 12:20 the
// idle car is not yet due; the start first becomes due at 12:21. The trial run at 12:21 reports it
// due but sends nothing, and the real run then sends "resume".
TEST_F(LademanagementTest, FinishByStartsOnceEstimatePlusMarginReachesTheFinishTime) {
  // Finish at 20:00; 400 minutes to the limit plus 60 of margin: the charge starts at 12:20.
  program(LadeProgrammArt::Beenden_am, DateTime::fromLocal(2026, 10, 27, 20, 0));
  // Level 40, 600 minutes to full, so 400 minutes to the default limit of 80.
  readings(40, 600);
  struct Step {
    int hour, minute;
    Lage lage;
    bool execute;
    bool due;
    Strings commands;
  };
  const Step steps[] = {
      {8, 0, kNotCharging, true, false, {}},
      {10, 0, kCharging, true, true, {"pause"}},  // charging with ample time: held
      {12, 19, kNotCharging, true, false, {"pause"}},
      {12, 20, kNotCharging, true, false, {"pause"}},
      {12, 21, kNotCharging, false, true, {"pause"}},
      {12, 21, kNotCharging, true, true, {"pause", "resume"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.hour) + ":" + std::to_string(s.minute));
    at(DateTime::fromLocal(2026, 10, 27, s.hour, s.minute));
    EXPECT_EQ(entscheiden(s.lage, s.execute), s.due);
    EXPECT_EQ(commands(), s.commands);
  }
  // Only the real start marks the charge as started. The finish-by program itself stays in place.
  EXPECT_TRUE(profile->ladeKlimaKonfig.ladeprozessGestartet);
  EXPECT_EQ(profile->ladeKlimaKonfig.ladeProgrammArt, LadeProgrammArt::Beenden_am);
}

// Step one starts the program at 07:05 ("resume"). Step two stops at the limit ("pause") and moves
// the time on by 24 elapsed hours rather than to the same wall time. Step three stops again
// without moving the time a second time.
TEST_F(LademanagementTest, RepeatingStartAtMovesOnByExactly24HoursAtTheLimitStop) {
  // 07:00 on the day before the clocks go back: the next start is 24 hours later, which the
  // wall clock shows as 06:00.
  const DateTime seven = DateTime::fromLocal(2026, 10, 24, 7, 0);
  program(LadeProgrammArt::Beginnen_am, seven, true);
  at(seven.addMinutes(5));
  readings(50, 300);
  EXPECT_TRUE(entscheiden(kNotCharging, true));
  EXPECT_TRUE(profile->ladeKlimaKonfig.ladeprozessGestartet);

  at(DateTime::fromLocal(2026, 10, 24, 11, 0));
  readings(80, 60);
  EXPECT_TRUE(entscheiden(kCharging, true));
  const auto& lk = profile->ladeKlimaKonfig;
  // addHours(24) counts real hours, so across the clock change the stored time reads 06:00 and not
  // 07:00.
  EXPECT_EQ(lk.ladenDatumZeit, seven.addHours(24));
  EXPECT_EQ(lk.ladenDatumZeit.HHmm(), "06:00");
  EXPECT_EQ(lk.ladeProgrammArt, LadeProgrammArt::Beginnen_am);
  // Started is reset, so the next night's run begins from scratch.
  EXPECT_FALSE(lk.ladeprozessGestartet);

  // The car still charges (the stop was not carried out): stopped again, the time stays.
  at(DateTime::fromLocal(2026, 10, 24, 11, 1));
  EXPECT_TRUE(entscheiden(kCharging, true));
  EXPECT_EQ(lk.ladenDatumZeit, seven.addHours(24));
  // One resume from 07:05 and one pause from each limit stop.
  EXPECT_EQ(commands(), (Strings{"resume", "pause", "pause"}));
}

// What a limit stop does with a start-at program, by kind. A one-off program that has started
// ends, and its time is kept. A repeating one that never started keeps its time. A repeating one
// that started long ago moves to the first run still ahead: 20 Oct 07:00 + 5 × 24 h = 25 Oct
// 07:00, because 24 Oct 07:00 is already past at 11:00.
TEST_F(LademanagementTest, ProgramAfterTheLimitStop) {
  const DateTime seven = DateTime::fromLocal(2026, 10, 20, 7, 0);
  struct Case {
    const char* what;
    bool repeat;
    bool started;
    LadeProgrammArt after;
    DateTime timeAfter;
  };
  const Case cases[] = {
      {"one-off", false, true, LadeProgrammArt::Kein_Programm, seven},
      {"repeating, never started", true, false, LadeProgrammArt::Beginnen_am, seven},
      // Left in the past while the computer was off: the next run is tomorrow's, not a run
      // already missed.
      {"repeating, days old", true, true, LadeProgrammArt::Beginnen_am, seven.addHours(5 * 24)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The program time is absolute, so the clock is set again for every case.
    at(DateTime::fromLocal(2026, 10, 24, 11, 0));
    program(LadeProgrammArt::Beginnen_am, seven, c.repeat);
    profile->ladeKlimaKonfig.ladeprozessGestartet = c.started;
    readings(80, 60);
    EXPECT_TRUE(entscheiden(kCharging, true));
    EXPECT_EQ(profile->ladeKlimaKonfig.ladeProgrammArt, c.after);
    EXPECT_EQ(profile->ladeKlimaKonfig.ladenDatumZeit, c.timeAfter);
  }
}

// While the car is unplugged, a one-off program is dropped once its time lies more than the margin
// in the past: at 60 minutes it stays, at 61 it goes. A repeating program stays whatever its age.
// Neither mode reports anything due, and no command is sent.
TEST_F(LademanagementTest, OneOffProgramExpiresWhileUnplugged) {
  struct Case {
    const char* what;
    LadeProgrammArt art;
    bool repeat;
    int minutesAgo;  // of the program's time; the margin is 60
    LadeProgrammArt after;
  };
  const Case cases[] = {
      {"within the margin", LadeProgrammArt::Beenden_am, false, 60, LadeProgrammArt::Beenden_am},
      {"past the margin", LadeProgrammArt::Beenden_am, false, 61, LadeProgrammArt::Kein_Programm},
      {"start at, past the margin", LadeProgrammArt::Beginnen_am, false, 61,
       LadeProgrammArt::Kein_Programm},
      {"repeating", LadeProgrammArt::Beginnen_am, true, 3 * 1440, LadeProgrammArt::Beginnen_am},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    program(c.art, clock::now().addMinutes(-c.minutesAgo), c.repeat);
    for (const bool execute : {false, true}) {
      EXPECT_FALSE(entscheiden({.plugged = false, .charging = false}, execute));
    }
    EXPECT_EQ(profile->ladeKlimaKonfig.ladeProgrammArt, c.after);
  }
  EXPECT_TRUE(commands().empty());
}

// ladeDauer scales the car's time to full by the share of the remaining charge up to the limit.
// For 50 → 80 with 300 minutes left: 300 × 30 / 50 = 180. For 79 → 80 with 10 left, 10 × 1 / 21 is
// under a minute, which gives 0. At or above the limit, or with no reading from the car, the
// result is 0.
TEST_F(LademanagementTest, ChargeTimeEstimateScalesTheCarsTimeToFull) {
  struct Case {
    int level, limit, remaining, minutes;
  };
  const Case cases[] = {{50, 80, 300, 180}, {40, 80, 600, 400}, {79, 80, 10, 0},
                        {80, 80, 60, 0},    {100, 100, 0, 0},   {50, 80, 0, 0}};
  // One instance serves all cases: ladeDauer reads limit and readings from the profile at each
  // call.
  const Lademanagement lm = create();
  for (const Case& c : cases) {
    profile->config.ladebegrenzung = c.limit;
    readings(c.level, c.remaining);
    EXPECT_EQ(lm.ladeDauer(), c.minutes) << c.level << " → " << c.limit;
  }
}

// At the limit with a started program, the real stop must be sent. A refused connection makes
// entscheiden throw TransportError instead of returning a result.
TEST_F(LademanagementTest, TransportFailureOfTheCommandLeavesTheEvaluation) {
  readings(80, 60);
  program(LadeProgrammArt::Beginnen_am, clock::now().addMinutes(-60));
  Lademanagement lm = create();
  cloud->refuseConnections();
  EXPECT_THROW(blockOn(lm.entscheiden(kCharging, true)), http::TransportError);
  cloud->acceptConnections();
  EXPECT_EQ(profile->ladeKlimaKonfig.ladeProgrammArt, LadeProgrammArt::Beginnen_am)
      << "the program ends only after the stop was sent";
}

}  // namespace
}  // namespace voltaro
