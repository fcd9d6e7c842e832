#pragma once

// A fresh data folder per test with a core built on it the way the program builds its own: the
// shared state starts empty, and the database service, repository and proxy service are rooted
// there. The proxy server's token is kept in memory.
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/core.h"
#include "core/version.h"
#include "sim/in_memory_secure_storage.h"

namespace voltaro::testing {

class TempDataDir {
 public:
  TempDataDir() : core_(root(), secureStorage_, VOLTARO_BUILD_NUMBER) {}

  std::filesystem::path root() const { return tmp_.path().toStdString(); }
  Core& core() { return core_; }
  SimpleDataBaseService& database() { return core_.database(); }
  InMemorySecureStorage& secureStorage() { return secureStorage_; }

  // Every regular file below the data folder.
  std::vector<std::filesystem::path> files() const {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root())) {
      if (e.is_regular_file()) out.push_back(e.path());
    }
    return out;
  }

 private:
  QTemporaryDir tmp_;
  InMemorySecureStorage secureStorage_;
  Core core_;
};

inline std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace voltaro::testing
