/*
 * Creates login data whose token time lies one day back, and copies a login record with a new
 * password and token.
 */
#include "core/records/daciaanmeldedaten.h"

#include "core/support/clock.h"

namespace voltaro {

DaciaAnmeldedaten DaciaAnmeldedaten::create() {
  DaciaAnmeldedaten r;
  r.tokenTime = clock::now().addSeconds(-86400);
  return r;
}

DaciaAnmeldedaten DaciaAnmeldedaten::copyWith(std::string passwort, std::string token) const {
  DaciaAnmeldedaten r = *this;
  r.daciaPasswort = std::move(passwort);
  r.id_token = std::move(token);
  return r;
}

}  // namespace voltaro
