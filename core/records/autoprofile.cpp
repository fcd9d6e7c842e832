/*
 * Builds a default profile from each part's own factory, copies a profile with another login
 * record, and picks out the settings subset sent to the proxy server.
 */
#include "core/records/autoprofile.h"

namespace voltaro {

AutoProfile AutoProfile::create() {
  AutoProfile p;
  p.autoInfos = AutoInfos::create();
  p.daciaAnmeldedaten = DaciaAnmeldedaten::create();
  p.config = Config::create();
  p.statistik = Statistik::create();
  p.arbeitsdaten = Arbeitsdaten::create();
  p.extern_ = Extern::create();
  p.logging = Logging::create();
  p.lokaleDaten = LokaleDaten::create();
  p.ladeKlimaKonfig = LadeKlimaKonfig::create();
  return p;
}

AutoProfile AutoProfile::copyWith(DaciaAnmeldedaten anmeldedaten) const {
  // The whole profile is copied first, so the original keeps its login record.
  AutoProfile p = *this;
  p.daciaAnmeldedaten = std::move(anmeldedaten);
  return p;
}

ClientToProxy AutoProfile::clientToProxy() const {
  ClientToProxy c;
  c.id = id;
  c.daciaAnmeldedaten = daciaAnmeldedaten;
  c.ladeKlimaKonfig = ladeKlimaKonfig;
  c.config = config;
  c.extern_ = extern_;
  return c;
}

}  // namespace voltaro
