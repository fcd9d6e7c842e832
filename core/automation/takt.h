#pragma once

#include "core/support/datetime.h"

namespace voltaro {

// Whether a time that is due falls to the minute tick running at `now`. Ticks come once a
// minute, a little after the minute began, while the due times were taken a little later in
// an earlier pass; a time up to half a minute ahead therefore belongs to this tick, not the
// next one (otherwise "every 20 minutes" becomes every 21, and a charge stop comes a minute
// late).
inline bool faelligImTakt(DateTime due, DateTime now) {
  return !due.isAfter(now.addSeconds(30));
}

}  // namespace voltaro
