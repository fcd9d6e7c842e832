/*
 * Creates default settings and ends an hours-long pause of cloud queries once its end time has
 * passed.
 */
#include "core/records/config.h"

#include "core/support/clock.h"

namespace voltaro {

Config Config::create() {
  Config c;
  c.daciaAbfrageAusBis = clock::now();
  return c;
}

void Config::daciaAbfrageTest() {
  if (daciaKontaktMode == DaciaKontaktMode::Stunden && daciaAbfrageAusBis.isBefore(clock::now())) {
    daciaKontaktMode = DaciaKontaktMode::An;
    daciaAbfrageEin = true;
  }
}

}  // namespace voltaro
