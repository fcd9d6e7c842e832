#include "server/secret_sealer.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

#include "server/key_file.h"

namespace voltaro::server {
namespace {

constexpr size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr int kBase64 = sodium_base64_VARIANT_ORIGINAL;

const unsigned char* bytes(const std::string& text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

std::string base64(const std::vector<unsigned char>& raw) {
  std::string text(sodium_base64_encoded_len(raw.size(), kBase64), '\0');
  sodium_bin2base64(text.data(), text.size(), raw.data(), raw.size(), kBase64);
  text.resize(text.size() - 1);  // the terminating zero
  return text;
}

std::optional<std::vector<unsigned char>> fromBase64(const std::string& text) {
  std::vector<unsigned char> raw(text.size());
  size_t length = 0;
  if (sodium_base642bin(raw.data(), raw.size(), text.data(), text.size(), nullptr, &length, nullptr,
                        kBase64) != 0) {
    return std::nullopt;
  }
  raw.resize(length);
  return raw;
}

}  // namespace

SecretSealer SecretSealer::fromKeyFile(const std::string& path) {
  return SecretSealer(readOrCreateKeyFile(path, crypto_aead_xchacha20poly1305_ietf_KEYBYTES));
}

SecretSealer::SecretSealer(std::string key) : key_(std::move(key)) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
  if (key_.size() != crypto_aead_xchacha20poly1305_ietf_KEYBYTES) {
    throw std::invalid_argument("data key of the wrong length");
  }
}

std::string SecretSealer::seal(const std::string& clear, const std::string& context) const {
  std::vector<unsigned char> out(kNonceBytes + clear.size() + kTagBytes);
  randombytes_buf(out.data(), kNonceBytes);
  unsigned long long written = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(out.data() + kNonceBytes, &written, bytes(clear),
                                             clear.size(), bytes(context), context.size(), nullptr,
                                             out.data(), bytes(key_));
  out.resize(kNonceBytes + written);
  return kPrefix + base64(out);
}

std::optional<std::string> SecretSealer::open(const std::string& sealed,
                                              const std::string& context) const {
  if (!isSealed(sealed)) return std::nullopt;
  const auto raw = fromBase64(sealed.substr(std::string(kPrefix).size()));
  if (!raw || raw->size() < kNonceBytes + kTagBytes) return std::nullopt;
  std::string clear(raw->size() - kNonceBytes - kTagBytes, '\0');
  unsigned long long length = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(clear.data()),
                                                 &length, nullptr, raw->data() + kNonceBytes,
                                                 raw->size() - kNonceBytes, bytes(context),
                                                 context.size(), raw->data(), bytes(key_)) != 0) {
    return std::nullopt;
  }
  clear.resize(length);
  return clear;
}

bool SecretSealer::isSealed(const std::string& text) {
  return text.starts_with(kPrefix);
}

}  // namespace voltaro::server
