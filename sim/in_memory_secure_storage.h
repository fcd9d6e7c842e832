#pragma once

#include <map>
#include <optional>
#include <string>

#include "core/storage/secure_storage_interface.h"

namespace voltaro {

// A secure store that keeps its entries in a map: for tests and the simulation, which must not
// touch the desktop's keyring. With
// setFailing(true) every call throws SecureStorageError, as an unreachable store would.
class InMemorySecureStorage final : public SecureStorageInterface {
 public:
  QCoro::Task<std::optional<std::string>> read(std::string key) override {
    failIfSet();
    const auto it = entries_.find(key);
    co_return it == entries_.end() ? std::nullopt : std::optional<std::string>(it->second);
  }

  QCoro::Task<> write(std::string key, std::string value) override {
    failIfSet();
    entries_[std::move(key)] = std::move(value);
    co_return;
  }

  QCoro::Task<> remove(std::string key) override {
    failIfSet();
    entries_.erase(key);
    co_return;
  }

  QCoro::Task<> deleteAll() override {
    failIfSet();
    entries_.clear();
    co_return;
  }

  void setFailing(bool failing) { failing_ = failing; }
  // The entries as stored, for assertions and for setting up a test.
  std::map<std::string, std::string>& entries() { return entries_; }

 private:
  void failIfSet() const {
    if (failing_) throw SecureStorageError("secure store unavailable (test)");
  }

  std::map<std::string, std::string> entries_;
  bool failing_ = false;
};

}  // namespace voltaro
