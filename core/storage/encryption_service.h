#pragma once

#include <QCoro/QCoroTask>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace voltaro {

// A stored secret that cannot be decrypted: not in the three-part text form, not Base64,
// not authentic under the key (lost or replaced key file, changed text) or not UTF-8.
class EncryptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Encrypts single text values (passwords, tokens) with AES-256-GCM under one local key,
// kept as 32 raw bytes in {dir}/.voltaro/encryption_key.dat and created on first use with
// owner-only permissions. An encrypted value is written as
// Base64(cipher text) "::" Base64(nonce) "::" Base64(tag).
class EncryptionService {
 public:
  // `dataDir` is the data directory; the key file lives below it.
  explicit EncryptionService(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}

  QCoro::Task<std::string> encrypt(std::string text) const;
  QCoro::Task<std::string> decrypt(std::string text) const;

  std::filesystem::path _keyPath() const;

 private:
  // Reads the key file, or creates it: exactly one key wins even when two first uses (or two
  // processes) race, because the new key is linked into place only if none exists yet.
  std::string _getOrCreateKey() const;

  std::filesystem::path dataDir_;
};

}  // namespace voltaro
