#pragma once

#include "core/records/json_form.h"

namespace voltaro {

// Charge requests from outside (through the proxy server); obeyed when allowed, cleared when
// taken.
struct Extern : JsonRecord<Extern> {
  bool ladenStart = false;
  bool ladenStop = false;

  static Extern create() { return {}; }

  static auto fields() {
    return std::make_tuple(field("ladenStart", &Extern::ladenStart),
                           field("ladenStop", &Extern::ladenStop));
  }
};

}  // namespace voltaro
