#pragma once

#include "core/records/ladeklimakonfig.h"

namespace voltaro {

// What the owner's charge buttons (and the external control through the proxy server) ask of
// the next passes. Set before anything is awaited, so a pass running meanwhile sees them.

// "Sofort Laden": one charge to the limit, now. The car's charge program keeps its kind and
// time; a stop that was asked for is withdrawn (the owner starts charging again).
void requestChargeNow(LadeKlimaKonfig& lk);

// "Stop": the charge stops and stays stopped until the car is seen not charging (with "start
// always" on: until the owner starts again or unplugs). A charge-now request is withdrawn.
void requestChargeStop(LadeKlimaKonfig& lk);

}  // namespace voltaro
