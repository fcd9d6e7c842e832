#pragma once

#include <QCoro/QCoroTask>
#include <memory>
#include <string>

#include "core/cloud/daciabefehle.h"
#include "core/records/autoprofile.h"
#include "core/storage/auto_profile_saver.h"
#include "core/storage/lokale_profile_daten_store.h"
#include "core/support/datetime.h"

namespace voltaro {

// The next run of a daily program at `zeit`: whole 24-hour steps (exact durations, so the wall
// clock shifts by an hour across a daylight-saving change), at least one, until it lies after
// `now`. A program left in the past while the computer was off runs once, not once per missed
// day.
DateTime naechsterTaeglicherLauf(DateTime zeit, DateTime now);

// The rows of the charge decision table, in the order they are tried: the first that matches
// the car's readings and the profile's settings applies. "Idle" is a car that is plugged in
// but not charging.
enum class ChargeRow {
  NotPlugged,                    // requests end; a program whose time passed moves on
  BelowLimitIdleStopDone,        // a stop request has taken effect: it is cleared
  BelowLimitIdleStopHeld,        // "start always" is on: the stop holds until a new start
  BelowLimitIdleChargeNow,       // "Sofort Laden" was asked for: start
  BelowLimitIdleNoProgram,       // no program and no start without one: nothing to do
  BelowLimitIdleStartAlways,     // no program, but the owner always wants a start: start
  BelowLimitIdleStartAt,         // start at a time: start once the time has come
  BelowLimitIdleFinishBy,        // finish by a time: start once the charge needs the time left
  BelowLimitIdleFinishBy80,      // the same, but up to the second limit start at once
  BelowLimitStopRequested,       // charging while the owner asked to stop: stop
  BelowLimitChargingNoProgram,   // charging towards the limit, untimed: nothing to do
  BelowLimitChargingStartAt,     // charging before the program's start time: stop
  BelowLimitChargingFinishBy,    // charging so early it would end too soon: pause until later
  BelowLimitChargingFinishBy80,  // the same, above the second limit
  LimitReachedIdle,              // at the limit, not charging: the charge is over
  FullCarStopsItself,            // a limit of 100 % that the car ends by itself
  LimitOnlyWithProgram,          // the owner enforces the limit only under a program
  LimitReachedStop,              // at the limit while charging (or a stop request): stop
};

// Charge management of one car for one evaluation: picks the row of the decision table from
// the car's readings and the profile's settings, and runs its action. All state lives in the
// profile. Every action takes part in trial runs (`execute` false): they send no command and
// answer whether one would be due, but keep their bookkeeping (flags, program expiry, log).
class Lademanagement {
 public:
  // The inputs the charge evaluation decides from the fresh readings.
  struct Lage {
    bool plugged = false;  // plug status at least 1 and no plug error
    bool charging = false;
  };

  // Refreshes the car's sign-in when its token has aged, then builds the command client.
  static QCoro::Task<Lademanagement> create(std::shared_ptr<AutoProfile> profile,
                                            AutoProfileSaver& saver,
                                            LokaleProfileDatenStore& throttle);

  // The first row of the decision table that matches the profile and `lage`.
  static ChargeRow regel(const AutoProfile& profile, Lage lage);

  // Runs the action of the matching row; answers whether a charge command is due (and, with
  // `execute`, was sent).
  QCoro::Task<bool> entscheiden(Lage lage, bool execute);

  // Whole minutes of charging from the present level to the limit, from the car's estimate.
  int ladeDauer() const;

  // The actions of the decision table.
  // Not plugged in: on fresh readings (`execute`) a stop or charge-now request ends; a program
  // whose time passed moves on (or, one-off, is dropped).
  QCoro::Task<> keinPlugin(bool execute);
  QCoro::Task<> unterschwellwertKeinLadenStop();
  QCoro::Task<> unterSchwellwertKeinProgrammNichtLaden();
  QCoro::Task<bool> unterSchwellwertProgrammAbNichtLaden(bool execute);
  QCoro::Task<bool> unterSchwellwertProgrammAbLaden(bool execute);
  QCoro::Task<bool> unterSchwellwertProgrammBisNichtLaden(bool execute, bool variante80);
  QCoro::Task<bool> unterSchwellwertProgrammBisLaden(bool execute, bool variante80);
  QCoro::Task<> ueberSchwellwertLadenOderSofortStopp();
  // At the limit and not charging: on fresh readings (`execute`) a charge-now request is used
  // up and a stop request has taken effect (unless "start always" holds it); a program whose
  // time passed moves on.
  QCoro::Task<> ladungBeendet(bool execute);

 private:
  Lademanagement(std::shared_ptr<AutoProfile> profile, AutoProfileSaver& saver);

  // A reading of 100 % under a lower limit that the owner lets count as faulty: the car goes
  // on charging. An explicit stop request is still carried out.
  bool fehlerhafte100Prozent() const;
  // The stop at the limit or on request; answers whether a stop is due.
  QCoro::Task<bool> stoppen(bool execute);
  // Minutes needed to reach the limit in time: the estimate plus the safety margin.
  int benoetigt() const;
  // Once a program's time plus the margin has passed, a one-off program (`einmalige`) is
  // dropped and a repeating one moves to its next daily time; answers whether it changed.
  bool abgelaufenesProgrammWeiterschalten(bool einmalige);
  // The charge is over (unplugged, or at the limit and idle): on fresh readings (`execute`) a
  // charge-now request ends, and a stop unless `stopHaelt`; a passed program moves on.
  QCoro::Task<> ladungVorbei(bool execute, bool stopHaelt);
  QCoro::Task<> save();
  QCoro::Task<> ladenStarten();
  QCoro::Task<> ladenStoppen();
  void log(const std::string& text) { profile_->logging.insertElement(text); }

  std::shared_ptr<AutoProfile> profile_;
  AutoProfileSaver& saver_;
  DaciaBefehle befehle_;
};

}  // namespace voltaro
