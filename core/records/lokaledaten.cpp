/*
 * Builds the device record and its notification settings, and copies the record with only the
 * settings replaced.
 */
#include "core/records/lokaledaten.h"

namespace voltaro {

BenachrichtigungConfig BenachrichtigungConfig::create() {
  BenachrichtigungConfig r;
  r.lastUpdateTime = clock::now();
  return r;
}

LokaleDaten LokaleDaten::create() {
  // 31536000 seconds is 365 days, so both times start a year back.
  constexpr std::int64_t kOneYearSeconds = 31536000;
  LokaleDaten r;
  const DateTime yearAgo = clock::now().addSeconds(-kOneYearSeconds);
  r.letzteProxyAbfrage = yearAgo;
  r.tokenTime = yearAgo;
  r.benachrichtigungConfig = BenachrichtigungConfig::create();
  return r;
}

LokaleDaten LokaleDaten::copyWith(BenachrichtigungConfig config) const {
  LokaleDaten r = *this;
  r.benachrichtigungConfig = std::move(config);
  return r;
}

}  // namespace voltaro
