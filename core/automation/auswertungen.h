#pragma once

#include <QCoro/QCoroTask>
#include <memory>

#include "core/records/autoprofile.h"
#include "core/records/programmart.h"
#include "core/storage/auto_profile_saver.h"
#include "core/storage/lokale_profile_daten_store.h"

namespace voltaro {

// Looks at a car's latest readings and acts on them: the charge evaluation (is the car
// charging, its bookkeeping, then charge management) and the climate evaluation (immediate,
// programmed and repeated climate starts, and the registration of a running climate). Lives
// for one pass; all state is in the profile.
class Auswertungen {
 public:
  // The climate is started up to three times per request, this far apart.
  static constexpr int kKlimaNachstartSekunden = 720;
  // A running climate is registered again only after more whole minutes than this.
  static constexpr int kKlimaLaeuftMinuten = 12;

  // Saves go through `saver`, the sign-in throttle lives in `throttle`, and `role` tells
  // whether this program re-starts a running climate (only a PC does).
  Auswertungen(std::shared_ptr<AutoProfile> profile, AutoProfileSaver& saver,
               LokaleProfileDatenStore& throttle, const ProgramRole& role);

  // Whether the readings show a charge: a charging status reported as running (new, or 1.0),
  // or else a level that rose since the previous read.
  static bool laedt(const AutoProfile& profile);

  // The charge evaluation. With `execute` false (trial) no command is sent; the answer tells
  // whether a charge command is due. A transport failure of a command reaches the caller.
  QCoro::Task<bool> auswertungLademanagement(bool execute);

  // The climate evaluation; always acts. A transport failure of a start reaches the caller.
  QCoro::Task<> auswertungKlimamanagement();

 private:
  QCoro::Task<> save();

  std::shared_ptr<AutoProfile> profile_;
  AutoProfileSaver& saver_;
  LokaleProfileDatenStore& throttle_;
  const ProgramRole& role_;
};

}  // namespace voltaro
