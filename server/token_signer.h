#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace voltaro::server {

// What a valid sign-in token says: whose it is and which generation of the account's tokens it
// belongs to (a new generation, after deleting and re-creating an account, refuses older ones).
struct TokenClaims {
  std::string userName;
  std::string generation;
};

// Signs and checks the sign-in tokens: JWT with HMAC-SHA256 under the server's own key, with an
// expiry time. The key lives in an owner-only file beside the database and is made on first
// start.
class TokenSigner {
 public:
  // Reads the key file, or creates it with a fresh random key; throws std::runtime_error when
  // it cannot, or when the file is readable by others than its owner.
  static TokenSigner fromKeyFile(const std::string& path, std::chrono::seconds lifetime);
  TokenSigner(std::string key, std::chrono::seconds lifetime);

  std::string issue(const TokenClaims& claims) const;
  // Signs claims with an explicit expiry (seconds since the Unix epoch), e.g. one already past.
  std::string issueExpiringAt(const TokenClaims& claims, long long expiresAt) const;
  // The claims of a token signed with this key, of the expected algorithm and not expired;
  // nothing otherwise.
  std::optional<TokenClaims> verify(const std::string& token) const;

 private:
  std::string key_;
  std::chrono::seconds lifetime_;
};

}  // namespace voltaro::server
