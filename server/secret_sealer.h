#pragma once

#include <optional>
#include <string>

namespace voltaro::server {

// Seals the secrets the server keeps for the automation (a car's cloud password and sign-in
// token) with the server's data key: XChaCha20-Poly1305 from libsodium, a fresh random nonce per
// value, and a context (whose secret, which field) bound into the seal, so a sealed value copied
// to another car or field does not open. The key lives in an owner-only file beside the
// database, apart from the token key.
class SecretSealer {
 public:
  static constexpr const char* kPrefix = "sealed:v1:";

  // Reads the key file, or creates it with a fresh random key; throws std::runtime_error when
  // it cannot, or when the file is readable by others than its owner.
  static SecretSealer fromKeyFile(const std::string& path);
  explicit SecretSealer(std::string key);

  // The sealed text: the prefix and the nonce with the cipher text in base64.
  std::string seal(const std::string& clear, const std::string& context) const;
  // The clear text of a value sealed with this key and context; nothing otherwise.
  std::optional<std::string> open(const std::string& sealed, const std::string& context) const;
  static bool isSealed(const std::string& text);

 private:
  std::string key_;
};

}  // namespace voltaro::server
