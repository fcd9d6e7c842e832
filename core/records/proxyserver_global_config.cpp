/*
 * Makes the proxy account record with a new API key and copies it with a new password. The key
 * comes from OpenSSL's RAND_bytes, turned into characters by rejection sampling over 62 letters
 * and digits.
 */
#include "core/records/proxyserver_global_config.h"

#include <openssl/rand.h>

#include <stdexcept>
#include <string_view>

namespace voltaro {

ProxyServerGlobalConfig ProxyServerGlobalConfig::create() {
  ProxyServerGlobalConfig r;
  r.apiKey = generateAlphanumericApiKey();
  return r;
}

ProxyServerGlobalConfig ProxyServerGlobalConfig::copyWith(std::string passwort) const {
  ProxyServerGlobalConfig r = *this;
  r.dbPasswort = std::move(passwort);
  return r;
}

std::string ProxyServerGlobalConfig::generateAlphanumericApiKey() {
  constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr size_t kLength = 32;
  // 248 is the largest multiple of 62 that fits a byte: rejecting bytes from there on keeps
  // every character equally likely.
  constexpr unsigned kReject = 248;
  std::string key;
  // Bytes 248 to 255 are skipped, so one 64-byte batch may fall short of 32 characters and the
  // loop draws again.
  while (key.size() < kLength) {
    unsigned char buffer[64];
    if (RAND_bytes(buffer, sizeof buffer) != 1) {
      // A failing random source throws rather than return a short or predictable key.
      throw std::runtime_error("secure random source unavailable");
    }
    for (unsigned char b : buffer) {
      if (b < kReject && key.size() < kLength) key += kAlphabet[b % kAlphabet.size()];
    }
  }
  return key;
}

}  // namespace voltaro
