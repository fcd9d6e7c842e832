#pragma once

#include <QCoro/QCoroTask>
#include <memory>
#include <vector>

#include "core/records/autoprofile.h"
#include "core/records/programmart.h"
#include "core/repository/auto_profile_repository.h"
#include "core/storage/lokale_profile_daten_store.h"

namespace voltaro {

// The reasons for a pass to read the car now. A pass reads it when any is set and the contact
// budget allows.
struct PassTriggers {
  bool fetchDue = false;      // the cycle time has passed since the last read
  bool chargeEndDue = false;  // by the car's estimate the charge has reached the limit
  bool commandDue = false;    // the charge evaluation would start or stop the charge
  bool climateNow = false;    // the owner asked for an immediate climate start
  bool commandCheck = false;  // a command sent earlier must be seen to have taken effect
  bool climateCheck = false;  // a running climate is due for its next start
  bool any() const {
    return fetchDue || chargeEndDue || commandDue || climateNow || commandCheck || climateCheck;
  }
};

// The two triggers that the time since the last read sets: the regular cycle, and the limit
// that the car's estimate says is reached, judged by whether the car charged at the last real
// evaluation.
PassTriggers fetchTimeTriggers(const AutoProfile& profile, DateTime now);

// `fetchTime` completed with the other four: `commandDue` from the trial charge evaluation,
// the owner's climate request, a command of the previous pass (`beforePass`) or the end of the
// countdown to the check of an accepted command, and a running climate due for a re-start.
PassTriggers passTriggers(PassTriggers fetchTime, const AutoProfile& profile,
                          const LokaleProfileDaten& beforePass, bool commandDue, DateTime now);

// One pass of the minute cycle for one car: decides from six triggers whether the car must be
// read now (a fetch is due, the charge limit should have been reached, a charge command is
// due, a climate start was asked for, a sent command must be checked, a running climate must
// be looked at), within a budget of five fetching passes per 720 seconds; runs the climate
// evaluation on every pass. Holds no state: everything lives in the profile.
// The reads of the car that count against the budget at `now`: those of the last 720 seconds,
// oldest first.
std::vector<DateTime> abfragenImFenster(const Arbeitsdaten& a, DateTime now);

class SequenzManager {
 public:
  static constexpr int kFensterSekunden = 720;
  static constexpr int kMaxAbfragenProFenster = 5;
  static constexpr int kVeraltetNachZyklusPlusMinuten = 20;

  // Fetches and saves through `repository`; the sign-in throttle lives in `throttle`; `role`
  // tells whether the program re-starts a running climate.
  SequenzManager(AutoProfileRepository& repository, LokaleProfileDatenStore& throttle,
                 const ProgramRole& role)
      : repository_(repository), throttle_(throttle), role_(role) {}

  QCoro::Task<> ablauf(std::shared_ptr<AutoProfile> profile);

  // Whole minutes of charging still needed to reach the car's limit.
  static int ladeDauer(const AutoProfile& profile);

  // The climate start button's immediate evaluation (not for a proxy-served car), then a save.
  QCoro::Task<> loadClientAutoProfileAuswertungAusfuehrung(std::shared_ptr<AutoProfile> profile);
  // Charge evaluation, climate evaluation and statistics on the data at hand; no fetch.
  QCoro::Task<> clientAuswertungAusfuehrung(std::shared_ptr<AutoProfile> profile);

 private:
  QCoro::Task<LokaleProfileDaten> lokaleProfileDaten(std::shared_ptr<AutoProfile> profile);

  AutoProfileRepository& repository_;
  LokaleProfileDatenStore& throttle_;
  const ProgramRole& role_;
};

}  // namespace voltaro
