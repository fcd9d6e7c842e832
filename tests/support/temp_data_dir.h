#pragma once

// A fresh data folder per test, wired into the shared state the way start-up wires the real
// one: `dir`, the encryption service, and a database service rooted there.
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/storage/encryption_service.h"
#include "core/storage/simple_database_service.h"

namespace voltaro::testing {

class TempDataDir {
 public:
  TempDataDir() {
    resetGlobals();
    globals().dir = root().string();
    globals().encryptionService = std::make_shared<EncryptionService>(root());
    SimpleDataBaseService::reset();
  }
  ~TempDataDir() {
    SimpleDataBaseService::reset();
    resetGlobals();
  }

  std::filesystem::path root() const { return tmp_.path().toStdString(); }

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
