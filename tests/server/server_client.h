#pragma once

// The program's own proxy client as the server tests use it.
#include <string>

#include "core/proxy/api.h"
#include "core/records/autoprofile.h"
#include "sim/in_memory_secure_storage.h"

namespace voltaro::testing {

// One device: the proxy client of build 176 with its own secure store.
struct Device {
  explicit Device(const std::string& baseUrl) : api(baseUrl, "176", storage) {}
  InMemorySecureStorage storage;
  Api api;
};

inline DaciaAnmeldedaten signIn(const std::string& name, const std::string& password) {
  DaciaAnmeldedaten data = DaciaAnmeldedaten::create();
  data.daciaName = name;
  data.daciaPasswort = password;
  return data;
}

inline AutoProfile carProfile(const std::string& id, int limit) {
  AutoProfile profile = AutoProfile::create();
  profile.id = id;
  profile.config.ladebegrenzung = limit;
  return profile;
}

}  // namespace voltaro::testing
