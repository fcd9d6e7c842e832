#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cli/options.h"
#include "core/core.h"
#include "core/records/autoprofile.h"
#include "core/support/datetime.h"

namespace voltaro::cli {

// A line about what the program is doing, on standard error (standard output carries results).
void progress(const std::string& line);

// A line from standard input; on a terminal after `prompt` and without echo.
std::string readPassword(const std::string& prompt);

// The car named by --car, or the shown car without it; UsageError for an unknown id.
std::shared_ptr<AutoProfile> chosenCar(const Globals& state, const Options& o);

// Saves the car; throws std::runtime_error with the store's reason when it was not stored.
void saveCar(Core& core, const std::shared_ptr<AutoProfile>& p);

// A program time: "HH:MM" is the next such local time after `now` (today while still ahead,
// else tomorrow); "YYYY-MM-DD HH:MM" is that local time. Nothing for anything else.
std::optional<DateTime> naechsteZeit(const std::string& text, DateTime now);

// The home screen's charge buttons as the command line and the simulation press them: the
// request, its log line and the save; the next pass acts on it.
void pressChargeButton(Core& core, const std::shared_ptr<AutoProfile>& p, bool start);
// "Sofort Starten": the request, its log line, the save, and the car's evaluation at once.
void pressClimateButton(Core& core, const std::shared_ptr<AutoProfile>& p);
// The charge and climate programs as the program forms set them (nothing is saved).
void setChargeProgram(AutoProfile& p, LadeProgrammArt kind, std::optional<DateTime> at,
                      std::optional<int> x, bool repeat);
void setClimateProgram(LadeKlimaKonfig& lk, KlimaProgramm kind, std::optional<DateTime> at,
                       std::optional<int> starts);

// Commands that act on the started core.
int runCommand(Core& core, const Options& o);             // run
int chargeCommand(Core& core, const Options& o);          // charge start|stop --car ID
int climateCommand(Core& core, const Options& o);         // climate start --car ID
int limitCommand(Core& core, const Options& o);           // limit PERCENT --car ID
int programCommand(Core& core, const Options& o);         // program none|start-at|finish-by|...
int climateProgramCommand(Core& core, const Options& o);  // climate-program none|once|daily ...
int proxyCommand(Core& core, const Options& o);           // proxy address|register|test|...

// The simulation: its own start-up on a temporary folder against the in-process simulated
// cloud on virtual time.
int simulateCommand(const Options& o);

}  // namespace voltaro::cli
