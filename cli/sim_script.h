#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/records/enums.h"
#include "core/support/datetime.h"

namespace voltaro::cli {

// One timed event of a simulation script: what the owner (or bad luck) does at a moment of the
// simulated night. Times are local times of the simulation's virtual clock.
struct ScriptEvent {
  enum class Kind {
    Plug,            // plug LEVEL: plugged in at LEVEL %
    Unplug,          // unplug
    Drive,           // drive KM: unplugged, the level falls as the drive uses energy
    ChargeStart,     // charge start: the "Sofort Laden" button
    ChargeStop,      // charge stop: the "Stop" button
    ClimateStart,    // climate start: the "Sofort Starten" button
    Refresh,         // refresh: the home screen's refresh
    Limit,           // limit P
    Program,         // program none|start-at|finish-by|finish-by-x ...
    ClimateProgram,  // climate-program none|once|daily ...
    FaultyFull,      // faulty-full on|off: the car reports 100 % while charging
    Fault,           // fault KIND on|off: the simulated cloud answers with a fault
  };

  int line = 0;  // in the script, from 1
  DateTime at;
  Kind kind = Kind::Unplug;
  double number = 0;  // LEVEL, KM or P
  bool on = false;    // faulty-full, fault
  std::string fault;  // fault KIND
  LadeProgrammArt program = LadeProgrammArt::Kein_Programm;
  KlimaProgramm climateProgram = KlimaProgramm::Kein_Programm;
  std::optional<DateTime> programTime;  // the next such time after `at`
  std::optional<int> x;                 // finish-by-x: the second limit
  bool repeat = false;                  // program ... repeat
  std::optional<int> climateStarts;     // climate-program daily ... STARTS
};

// The fault kinds a script may switch on: "429", "500", "503" (that status with an HTML page)
// and the simulated cloud's named kinds with their defaults ("http-status" is a 503, "stall"
// lasts until switched off, "redirect" goes to another origin, "wrong-shape" answers []).
const std::vector<std::string>& scriptFaultKinds();

// Reads a script: one event per line, "HH:MM ACTION ..." on the day the simulation starts or
// "+N HH:MM ACTION ..." N days later; "#" starts a comment. The events come back in time order
// (lines at the same time in script order). A bad line throws std::invalid_argument naming
// its line number; nothing of the script is used then.
std::vector<ScriptEvent> readScript(const std::string& text, DateTime start);

}  // namespace voltaro::cli
