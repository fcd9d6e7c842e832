#pragma once

#include <QCoro/QCoroTask>
#include <memory>

#include "core/records/autoprofile.h"
#include "core/records/programmart.h"
#include "core/repository/auto_profile_repository.h"
#include "core/storage/lokale_profile_daten_store.h"

namespace voltaro {

// One pass of the minute cycle for one car: decides from six triggers whether the car must be
// read now (a fetch is due, the charge limit should have been reached, a charge command is
// due, a climate start was asked for, a sent command must be checked, a running climate must
// be looked at), within a budget of five fetching passes per 720 seconds; runs the climate
// evaluation on every pass. Holds no state: everything lives in the profile.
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
