/*
 * Builds and checks HS256 JWTs that carry a user name ("sub") and a token generation ("gen"),
 * keyed with a 32-byte secret that `fromKeyFile` reads from, or first writes to, a key file.
 * `issue` sets the expiry to the lifetime added to the current second and hands over to
 * `issueExpiringAt`. `verify` accepts a token only if it decodes under the same key, names HS256,
 * has a readable "exp" later than now and holds both string grants.
 */
#include "server/token_signer.h"

#include <jwt.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "server/key_file.h"

namespace voltaro::server {
namespace {

// Length of a newly made key: 32 bytes, the output size of SHA-256.
constexpr size_t kKeyBytes = 32;

// Deleter for `JwtPtr`, so the libjwt object is freed on every path out, throws included.
struct JwtFree {
  void operator()(jwt_t* jwt) const { jwt_free(jwt); }
};
using JwtPtr = std::unique_ptr<jwt_t, JwtFree>;

// Whole Unix seconds, the unit of the "iat" and "exp" grants.
long long secondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

TokenSigner TokenSigner::fromKeyFile(const std::string& path, std::chrono::seconds lifetime) {
  return TokenSigner(readOrCreateKeyFile(path, kKeyBytes), lifetime);
}

TokenSigner::TokenSigner(std::string key, std::chrono::seconds lifetime)
    : key_(std::move(key)), lifetime_(lifetime) {}

std::string TokenSigner::issue(const TokenClaims& claims) const {
  return issueExpiringAt(claims, secondsNow() + lifetime_.count());
}

std::string TokenSigner::issueExpiringAt(const TokenClaims& claims, long long expiresAt) const {
  jwt_t* raw = nullptr;
  if (jwt_new(&raw) != 0) throw std::runtime_error("no memory for a token");
  // Taken into `JwtPtr` before any call that can throw, so a failed grant or signing step still
  // frees it.
  const JwtPtr jwt(raw);
  const auto* key = reinterpret_cast<const unsigned char*>(key_.data());
  // The `||` chain stops at the first call that returns non-zero; any failure gives the same
  // exception.
  if (jwt_add_grant(jwt.get(), "sub", claims.userName.c_str()) != 0 ||
      jwt_add_grant(jwt.get(), "gen", claims.generation.c_str()) != 0 ||
      jwt_add_grant_int(jwt.get(), "iat", secondsNow()) != 0 ||
      jwt_add_grant_int(jwt.get(), "exp", expiresAt) != 0 ||
      jwt_set_alg(jwt.get(), JWT_ALG_HS256, key, static_cast<int>(key_.size())) != 0) {
    throw std::runtime_error("a token could not be built");
  }
  // libjwt allocates the encoded text, so it is copied into a std::string and then released with
  // `free`.
  char* encoded = jwt_encode_str(jwt.get());
  if (!encoded) throw std::runtime_error("a token could not be signed");
  std::string token(encoded);
  std::free(encoded);
  return token;
}

std::optional<TokenClaims> TokenSigner::verify(const std::string& token) const {
  jwt_t* raw = nullptr;
  const auto* key = reinterpret_cast<const unsigned char*>(key_.data());
  // A wrong signature, a malformed text or an empty token all fail here.
  if (jwt_decode(&raw, token.c_str(), key, static_cast<int>(key_.size())) != 0) {
    return std::nullopt;
  }
  const JwtPtr jwt(raw);
  // Only our own algorithm: a token that names another one (or none) is not ours.
  if (jwt_get_alg(jwt.get()) != JWT_ALG_HS256) return std::nullopt;
  // `jwt_get_grant_int` reports a missing or non-integer grant only through errno, so errno is
  // cleared first.
  errno = 0;
  const long expiresAt = jwt_get_grant_int(jwt.get(), "exp");
  // A token is refused in its own expiry second: with "exp" 1000 and now 1000, it is already
  // rejected.
  if (errno != 0 || expiresAt <= secondsNow()) return std::nullopt;
  const char* userName = jwt_get_grant(jwt.get(), "sub");
  const char* generation = jwt_get_grant(jwt.get(), "gen");
  // Both pointers belong to the jwt object and are copied into the returned strings before `jwt`
  // frees it.
  if (!userName || !generation) return std::nullopt;
  return TokenClaims{userName, generation};
}

}  // namespace voltaro::server
