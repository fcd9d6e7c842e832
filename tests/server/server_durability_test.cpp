// voltaro-server killed with SIGKILL in the middle of a stream of writes: after a restart on the
// same database every change it acknowledged is there.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/globals.h"
#include "core/support/block_on.h"
#include "core/support/settings.h"
#include "tests/server/server_client.h"
#include "tests/server/server_process.h"

namespace voltaro {
namespace {

using testing::carProfile;
using testing::Device;
using testing::signIn;

// Enough acknowledged writes before the kill to make it land inside the stream, not before it.
constexpr int kWritesBeforeKill = 24;
// A bound for the stream should the kill never come.
constexpr int kMostWrites = 400;

std::string vinNumber(int i) {
  const std::string digits = std::to_string(i);
  return "VF1DURABLE" + std::string(7 - digits.size(), '0') + digits;
}

TEST(ServerDurabilityTest, AKillDuringWritesLosesNoAcknowledgedChange) {
  installServiceSettings(ServiceSettings::defaults());
  testing::ServerProcess server;
  Device owner(server.baseUrl());
  ASSERT_TRUE(
      blockOn(owner.api.registerDaciaUser(signIn("owner@example.com", "Geheim-1"))).success);
  ASSERT_TRUE(blockOn(owner.api.loginUser("owner@example.com", "Geheim-1")).success);

  std::atomic<int> acknowledged{0};
  std::thread killer([&] {
    while (acknowledged.load() < kWritesBeforeKill) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    server.kill();
  });
  // Every fourth write makes an account, the others upload a profile of a new car.
  std::vector<std::pair<std::string, int>> storedProfiles;
  std::vector<std::string> madeAccounts;
  int write = 0;
  for (; write < kMostWrites; ++write) {
    if (write % 4 == 3) {
      const std::string name = "user" + std::to_string(write) + "@example.com";
      Device device(server.baseUrl());
      if (!blockOn(device.api.registerDaciaUser(signIn(name, "Pw-" + name))).success) break;
      madeAccounts.push_back(name);
    } else {
      if (!blockOn(owner.api.putAutoProfile(carProfile(vinNumber(write), write % 100))).success) {
        break;
      }
      storedProfiles.emplace_back(vinNumber(write), write % 100);
    }
    ++acknowledged;
  }
  killer.join();
  ASSERT_LT(write, kMostWrites) << "the stream ended with the kill, not at its bound";
  ASSERT_GE(acknowledged.load(), kWritesBeforeKill);

  server.start();
  Device after(server.baseUrl());
  ASSERT_TRUE(blockOn(after.api.loginUser("owner@example.com", "Geheim-1")).success);
  std::vector<std::string> vins;
  for (const auto& [vin, limit] : storedProfiles) {
    vins.push_back(vin);
    const Result read = blockOn(after.api.getAutoProfile(vin));
    ASSERT_TRUE(read.success) << vin << ": " << read.error.value_or("");
    EXPECT_EQ(read.profile->config.ladebegrenzung, limit) << vin;
  }
  EXPECT_THAT(*blockOn(after.api.getUserIDs()).vins, ::testing::IsSupersetOf(vins));
  for (const std::string& name : madeAccounts) {
    Device device(server.baseUrl());
    EXPECT_TRUE(blockOn(device.api.loginUser(name, "Pw-" + name)).success) << name;
  }
}

}  // namespace
}  // namespace voltaro
