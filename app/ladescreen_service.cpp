/*
 * Counts nested overlay uses; signals only on leaving or reaching zero, ignoring extra stops.
 */
#include "app/ladescreen_service.h"

namespace voltaro {

void LadescreenService::startLadescreen() {
  if (depth_++ == 0) emit activeChanged();
}

void LadescreenService::stopLadescreen() {
  if (depth_ == 0) return;
  if (--depth_ == 0) emit activeChanged();
}

}  // namespace voltaro
