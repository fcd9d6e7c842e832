#include "server/password_hash.h"

#include <sodium.h>

#include <stdexcept>

namespace voltaro::server {
namespace {

void ensureSodium() {
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("libsodium could not be initialised");
}

}  // namespace

std::string hashPassword(const std::string& password) {
  ensureSodium();
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    throw std::runtime_error("out of memory while hashing a password");
  }
  return hash;
}

bool passwordMatches(const std::string& storedHash, const std::string& password) {
  ensureSodium();
  return crypto_pwhash_str_verify(storedHash.c_str(), password.data(), password.size()) == 0;
}

void spendPasswordCheckEffort(const std::string& password) {
  static const std::string unused = hashPassword("no account has this password");
  passwordMatches(unused, password);
}

}  // namespace voltaro::server
