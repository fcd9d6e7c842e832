#include "server/token_signer.h"

#include <fcntl.h>
#include <jwt.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace voltaro::server {
namespace {

constexpr size_t kKeyBytes = 32;

struct JwtFree {
  void operator()(jwt_t* jwt) const { jwt_free(jwt); }
};
using JwtPtr = std::unique_ptr<jwt_t, JwtFree>;

long long secondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::runtime_error keyFileError(const std::string& path, const std::string& what) {
  return std::runtime_error("key file " + path + ": " + what);
}

std::string readKey(int fd, const std::string& path) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) throw keyFileError(path, std::strerror(errno));
  if ((info.st_mode & 077) != 0) {
    throw keyFileError(path, "readable by others than its owner (chmod 600 it)");
  }
  std::string key(kKeyBytes, '\0');
  if (::read(fd, key.data(), key.size()) != static_cast<ssize_t>(key.size())) {
    throw keyFileError(path, "shorter than a key");
  }
  return key;
}

std::string createKey(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw keyFileError(path, std::strerror(errno));
  std::string key(kKeyBytes, '\0');
  const bool random = RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeyBytes) == 1;
  const bool written =
      random && ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
  const bool synced = written && ::fsync(fd) == 0;
  ::close(fd);
  if (!synced) {
    ::unlink(path.c_str());
    throw keyFileError(path, "could not write a new key");
  }
  return key;
}

}  // namespace

TokenSigner TokenSigner::fromKeyFile(const std::string& path, std::chrono::seconds lifetime) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) throw keyFileError(path, std::strerror(errno));
    return TokenSigner(createKey(path), lifetime);
  }
  try {
    std::string key = readKey(fd, path);
    ::close(fd);
    return TokenSigner(std::move(key), lifetime);
  } catch (...) {
    ::close(fd);
    throw;
  }
}

TokenSigner::TokenSigner(std::string key, std::chrono::seconds lifetime)
    : key_(std::move(key)), lifetime_(lifetime) {}

std::string TokenSigner::issue(const TokenClaims& claims) const {
  return issueExpiringAt(claims, secondsNow() + lifetime_.count());
}

std::string TokenSigner::issueExpiringAt(const TokenClaims& claims, long long expiresAt) const {
  jwt_t* raw = nullptr;
  if (jwt_new(&raw) != 0) throw std::runtime_error("no memory for a token");
  const JwtPtr jwt(raw);
  const auto* key = reinterpret_cast<const unsigned char*>(key_.data());
  if (jwt_add_grant(jwt.get(), "sub", claims.userName.c_str()) != 0 ||
      jwt_add_grant(jwt.get(), "gen", claims.generation.c_str()) != 0 ||
      jwt_add_grant_int(jwt.get(), "iat", secondsNow()) != 0 ||
      jwt_add_grant_int(jwt.get(), "exp", expiresAt) != 0 ||
      jwt_set_alg(jwt.get(), JWT_ALG_HS256, key, static_cast<int>(key_.size())) != 0) {
    throw std::runtime_error("a token could not be built");
  }
  char* encoded = jwt_encode_str(jwt.get());
  if (!encoded) throw std::runtime_error("a token could not be signed");
  std::string token(encoded);
  std::free(encoded);
  return token;
}

std::optional<TokenClaims> TokenSigner::verify(const std::string& token) const {
  jwt_t* raw = nullptr;
  const auto* key = reinterpret_cast<const unsigned char*>(key_.data());
  if (jwt_decode(&raw, token.c_str(), key, static_cast<int>(key_.size())) != 0) {
    return std::nullopt;
  }
  const JwtPtr jwt(raw);
  // Only our own algorithm: a token that names another one (or none) is not ours.
  if (jwt_get_alg(jwt.get()) != JWT_ALG_HS256) return std::nullopt;
  errno = 0;
  const long expiresAt = jwt_get_grant_int(jwt.get(), "exp");
  if (errno != 0 || expiresAt <= secondsNow()) return std::nullopt;
  const char* userName = jwt_get_grant(jwt.get(), "sub");
  const char* generation = jwt_get_grant(jwt.get(), "gen");
  if (!userName || !generation) return std::nullopt;
  return TokenClaims{userName, generation};
}

}  // namespace voltaro::server
