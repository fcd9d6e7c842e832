/*
 * Resets the given shared state, then builds the services, each receiving references to those
 * built before it.
 */
#include "core/core.h"

namespace voltaro {
namespace {

// A new core starts from an empty shared state: no cars, no device records yet.
Globals& freshState(Globals& state, const std::filesystem::path& dataDir, std::string buildNumber) {
  // Assigning a fresh Globals drops the cars, the shown car and the records that an earlier core
  // left in the same state.
  state = Globals{};
  state.appBuildNumber = std::move(buildNumber);
  state.client = Programmart::Client;
  state.dir = dataDir.string();
  return state;
}

}  // namespace

// C++ initializes members in declaration order, and the initializer list follows it: database_
// needs encryption_, proxy_ needs database_ and state_, and repository_ needs both.
Core::Core(std::filesystem::path dataDir, SecureStorageInterface& secureStorage,
           std::string buildNumber, Globals& state)
    : state_(freshState(state, dataDir, std::move(buildNumber))),
      encryption_(dataDir),
      database_(dataDir, encryption_, *this),
      proxy_(secureStorage, database_, state_, *this),
      repository_(state_, database_, proxy_),
      sequenzManager_(repository_, database_, *this) {}

void Core::report(const std::string& text) {
  const auto& cars = state_.autoProfiles;
  // With no cars loaded, the text is dropped.
  if (!cars.empty()) cars.front()->logging.insertClientConnectionLog(text);
}

}  // namespace voltaro
