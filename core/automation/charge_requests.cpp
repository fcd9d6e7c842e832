/*
 * Turns the owner's charge buttons into flags on the profile's charge configuration.
 */
#include "core/automation/charge_requests.h"

namespace voltaro {

void requestChargeNow(LadeKlimaKonfig& lk) {
  lk.sofortLaden = true;
  lk.stop = false;
}

void requestChargeStop(LadeKlimaKonfig& lk) {
  lk.stop = true;
  lk.sofortLaden = false;
}

}  // namespace voltaro
