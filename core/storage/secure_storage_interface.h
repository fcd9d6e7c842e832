#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <QCoro/QCoroTask>

namespace voltaro {

// The proxy server's token, the one secret the program keeps.
inline constexpr std::string_view kJwtTokenKey = "jwt_token";
// Every key the program stores; a platform store cannot list a program's entries, so deleting
// all of them means deleting each of these.
inline constexpr std::array kSecureStorageKeys{kJwtTokenKey};

// A failure of the platform's secure store (no store reachable, access refused, a timeout).
// The message never contains the stored value.
class SecureStorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The program's entries in the operating system's secure store (the proxy server's token).
// Keys and values are stored exactly as given. Every operation is asynchronous and reports a
// failure of the store as SecureStorageError.
class SecureStorageInterface {
 public:
  virtual ~SecureStorageInterface() = default;

  // The value stored under `key`, or nullopt when there is none.
  virtual QCoro::Task<std::optional<std::string>> read(std::string key) = 0;
  // Stores `value` under `key`, replacing any previous value.
  virtual QCoro::Task<> write(std::string key, std::string value) = 0;
  // Deletes the entry under `key`; a key without an entry is no error.
  virtual QCoro::Task<> remove(std::string key) = 0;
  // Deletes every entry of this program.
  virtual QCoro::Task<> deleteAll() = 0;
};

}  // namespace voltaro
