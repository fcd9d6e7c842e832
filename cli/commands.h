#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cli/options.h"
#include "core/records/autoprofile.h"
#include "core/support/datetime.h"

namespace voltaro::cli {

// A line about what the program is doing, on standard error (standard output carries results).
void progress(const std::string& line);

// The car named by --car, or the shown car without it; UsageError for an unknown id.
std::shared_ptr<AutoProfile> chosenCar(const Options& o);

// A program time: "HH:MM" is the next such local time after `now` (today while still ahead,
// else tomorrow); "YYYY-MM-DD HH:MM" is that local time. Nothing for anything else.
std::optional<DateTime> naechsteZeit(const std::string& text, DateTime now);

// Commands that act on the running core (after the start-up).
int runCommand(const Options& o);             // run
int chargeCommand(const Options& o);          // charge start|stop --car ID
int climateCommand(const Options& o);         // climate start --car ID
int limitCommand(const Options& o);           // limit PERCENT --car ID
int programCommand(const Options& o);         // program none|start-at|finish-by|finish-by-x ...
int climateProgramCommand(const Options& o);  // climate-program none|once|daily ...

// The simulation: its own start-up on a temporary folder against the in-process simulated
// cloud on virtual time.
int simulateCommand(const Options& o);

}  // namespace voltaro::cli
