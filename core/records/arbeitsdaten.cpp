/*
 * Builds a fresh working state in which all five time fields start at the same current clock time.
 */
#include "core/records/arbeitsdaten.h"

#include "core/support/clock.h"

namespace voltaro {

Arbeitsdaten Arbeitsdaten::create() {
  Arbeitsdaten r;
  const DateTime now = clock::now();
  r.letztesSpeichern = r.letzteProxyAbfrage = r.naechsteDaciaAbfrage = r.abfrageSequenzStart =
      r.klimaDatumZeitStart2 = now;
  return r;
}

}  // namespace voltaro
