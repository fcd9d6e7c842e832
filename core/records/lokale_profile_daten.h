#pragma once

#include "core/records/json_form.h"

namespace voltaro {

// Device-local state of one car, stored beside its profile: the sign-in throttle and whether
// the last cycle gave a command.
struct LokaleProfileDaten : JsonRecord<LokaleProfileDaten> {
  bool testAusfuehren = false;
  bool befehlGegeben = false;
  DateTime lastDaciaLoginTime;
  DateTime anmeldungErlaubtAb;
  int counterAnmeldung = 0;

  static LokaleProfileDaten create();

  static auto fields() {
    using R = LokaleProfileDaten;
    return std::make_tuple(field("testAusfuehren", &R::testAusfuehren),
                           field("befehlGegeben", &R::befehlGegeben),
                           field("lastDaciaLoginTime", &R::lastDaciaLoginTime),
                           field("anmeldungErlaubtAb", &R::anmeldungErlaubtAb),
                           field("counterAnmeldung", &R::counterAnmeldung));
  }
};

}  // namespace voltaro
