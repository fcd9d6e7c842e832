/*
 * A new record stamps the last sign-in and the earliest allowed sign-in with one current time.
 */
#include "core/records/lokale_profile_daten.h"

#include "core/support/clock.h"

namespace voltaro {

LokaleProfileDaten LokaleProfileDaten::create() {
  LokaleProfileDaten r;
  r.lastDaciaLoginTime = r.anmeldungErlaubtAb = clock::now();
  return r;
}

}  // namespace voltaro
