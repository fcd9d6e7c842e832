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

  // The first row (1-16) of the decision table that matches the profile and `lage`.
  static int regel(const AutoProfile& profile, Lage lage);

  // Runs the action of the matching row; answers whether a charge command is due (and, with
  // `execute`, was sent).
  QCoro::Task<bool> entscheiden(Lage lage, bool execute);

  // Whole minutes of charging from the present level to the limit, from the car's estimate.
  int ladeDauer() const;

  // The actions of the decision table.
  QCoro::Task<> keinPlugin();
  QCoro::Task<> unterschwellwertKeinLadenStop();
  QCoro::Task<> unterSchwellwertKeinProgrammNichtLaden();
  QCoro::Task<bool> unterSchwellwertProgrammAbNichtLaden(bool execute);
  QCoro::Task<bool> unterSchwellwertProgrammAbLaden(bool execute);
  QCoro::Task<bool> unterSchwellwertProgrammBisNichtLaden(bool execute, bool variante80);
  QCoro::Task<bool> unterSchwellwertProgrammBisLaden(bool execute, bool variante80);
  QCoro::Task<> ueberSchwellwertLadenOderSofortStopp();

 private:
  Lademanagement(std::shared_ptr<AutoProfile> profile, AutoProfileSaver& saver);

  // A reading of 100 % under a lower limit that the owner lets count as faulty: the car goes
  // on charging. An explicit stop request is still carried out.
  bool fehlerhafte100Prozent() const;
  // Minutes needed to reach the limit in time: the estimate plus the safety margin.
  int benoetigt() const;
  QCoro::Task<> save();
  QCoro::Task<> ladenStarten();
  QCoro::Task<> ladenStoppen();
  void log(const std::string& text) { profile_->logging.insertElement(text); }

  std::shared_ptr<AutoProfile> profile_;
  AutoProfileSaver& saver_;
  DaciaBefehle befehle_;
};

}  // namespace voltaro
