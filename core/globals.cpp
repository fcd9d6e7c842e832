/*
 * Holds the single process-wide Globals and shorthands for the shown car's records. Each shorthand
 * goes through shown(), which throws std::logic_error while anzeigeAutoProfile is empty.
 */
#include "core/globals.h"

#include <stdexcept>

namespace voltaro {
namespace {
AutoProfile& shown() {
  auto& p = globals().anzeigeAutoProfile;
  if (!p) throw std::logic_error("no car is shown yet");
  return *p;
}
}  // namespace

Globals& globals() {
  // A function-local static is built on the first call and is the same object for the rest of the
  // process.
  static Globals instance;
  return instance;
}

DaciaAnmeldedaten& daciaAnmeldedaten() {
  return shown().daciaAnmeldedaten;
}
AutoInfos& autoInfos() {
  return shown().autoInfos;
}
Arbeitsdaten& arbeitsdaten() {
  return shown().arbeitsdaten;
}
LadeKlimaKonfig& ladeKlimaKonfig() {
  return shown().ladeKlimaKonfig;
}
Logging& logging() {
  return shown().logging;
}
Statistik& statistik() {
  return shown().statistik;
}

}  // namespace voltaro
