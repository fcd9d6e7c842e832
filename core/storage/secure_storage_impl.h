#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "core/storage/secure_storage_interface.h"

namespace voltaro {

// The secure store of the operating system through QtKeychain: the Secret Service on Linux,
// the Credential Manager on Windows. Entries are filed under one service name, never in plain
// text (no insecure fallback). A missing store (no session bus, no Secret Service) fails within
// milliseconds; the timeout only bounds a store that never answers, which would otherwise leave
// the awaiting caller waiting for good.
class SecureStorageImpl final : public SecureStorageInterface {
 public:
  // The service name the entries are filed under.
  static constexpr const char* kServiceName = "Voltaro";
  // A locked store asks the user to unlock it and waits for the answer; leave time to type.
  static constexpr std::chrono::milliseconds kDefaultTimeout{30000};

  explicit SecureStorageImpl(std::chrono::milliseconds timeout = kDefaultTimeout)
      : timeout_(timeout) {}

  QCoro::Task<std::optional<std::string>> read(std::string key) override;
  QCoro::Task<> write(std::string key, std::string value) override;
  QCoro::Task<> remove(std::string key) override;
  QCoro::Task<> deleteAll() override;

 private:
  std::chrono::milliseconds timeout_;
};

}  // namespace voltaro
