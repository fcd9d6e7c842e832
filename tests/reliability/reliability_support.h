#pragma once

// Shared pieces of the reliability tests: run lengths from the environment (the suite's short
// form by default, the long form from scripts), the store's files of one document, and a
// look at the stored profile through the real loader.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "core/storage/simple_database_service.h"
#include "core/support/block_on.h"
#include "tests/reliability/versioned_profile.h"

namespace voltaro::reliability {

inline int runLength(const char* variable, int suiteDefault) {
  const char* value = std::getenv(variable);
  return value && *value ? std::atoi(value) : suiteDefault;
}

inline std::filesystem::path profileFolder(const std::filesystem::path& dataDir,
                                           const std::string& id) {
  return dataDir / SimpleDataBaseService::kDbCarData / id;
}

inline std::filesystem::path lockFile(const std::filesystem::path& dataDir, const std::string& id) {
  return profileFolder(dataDir, id) / "autoprofile.lock";
}

// Temporary files of writes that never reached their rename.
inline int leftoverTemporaries(const std::filesystem::path& dataDir, const std::string& id) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(profileFolder(dataDir, id))) {
    if (entry.path().filename().string().find(".save.") != std::string::npos) ++count;
  }
  return count;
}

// What the real loader makes of the stored profile: nothing stored, torn, or a version.
struct StoredState {
  bool present = false;
  std::optional<Version> version;
};

inline StoredState storedState(SimpleDataBaseService& database, const std::string& id) {
  const auto loaded = blockOn(database.loadAutoProfile(id));
  if (!loaded) return {};
  return {true, versionOf(*loaded)};
}

}  // namespace voltaro::reliability
