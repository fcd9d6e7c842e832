#pragma once

// A signed-in car on the simulated cloud (127.0.0.1), on a manual clock, with a fresh data
// folder and a saver that counts instead of storing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/cloud/dacia_anmeldung.h"
#include "core/records/autoprofile.h"
#include "core/storage/auto_profile_saver.h"
#include "core/support/block_on.h"
#include "core/support/clock.h"
#include "core/support/settings.h"
#include "sim/car_cloud.h"
#include "tests/support/temp_data_dir.h"

namespace voltaro::testing {

// Counts saves instead of storing, so a test sees when the code asked for one.
struct CountingSaver : AutoProfileSaver {
  QCoro::Task<> saveAutoProfile(std::shared_ptr<AutoProfile>) override {
    ++saves;
    co_return;
  }
  int saves = 0;
};

class SimCarFixture : public ::testing::Test {
 protected:
  static constexpr const char* kEmail = "owner@example.com";
  static constexpr const char* kVin = "VF1TEST0000000001";

  // The day before the clocks go back in Central Europe (25 October 2026, 03:00 → 02:00).
  static DateTime start() { return DateTime::fromLocal(2026, 10, 24, 6, 0); }

  void SetUp() override {
    clock::install(clock_);
    cloud = std::make_unique<sim::CarCloud>();
    cloud->addAccount(kEmail, "geheim");
    cloud->addCar(kEmail, kVin, 50, true);
    ServiceSettings settings = cloud->settings();
    settings.httpTimeoutSeconds = 2;
    installServiceSettings(settings);
    profile = AutoProfile::createShared();
    profile->id = kVin;
    auto& login = profile->daciaAnmeldedaten;
    login.daciaName = kEmail;
    login.daciaPasswort = "geheim";
    login.vin = kVin;
    ASSERT_EQ(blockOn(DaciaAnmeldung(profile).tokenalterTest(false)), "Token erneuert");
    profile->logging.verbindungen.clear();
  }

  void TearDown() override {
    cloud.reset();
    installServiceSettings(ServiceSettings::defaults());
    clock::install(nullptr);
  }

  void at(DateTime t) { clock_->set(t); }

  // The commands the car received, as "pause", "resume" or "hvac-start".
  std::vector<std::string> commands() const {
    std::vector<std::string> out;
    for (const auto& c : cloud->commands(kVin)) out.push_back(c.action);
    return out;
  }

  // The texts of the connection log, oldest first, without their time and the start line.
  std::vector<std::string> logTexts() const {
    std::vector<std::string> out;
    const auto& lines = profile->logging.verbindungen;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
      if (it->ends_with(" Log beginnt")) continue;
      out.push_back(it->substr(std::string("dd.MM HH:mm ").size()));
    }
    return out;
  }

  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>(start());
  TempDataDir dir;
  std::unique_ptr<sim::CarCloud> cloud;
  std::shared_ptr<AutoProfile> profile;
  CountingSaver saver;
};

}  // namespace voltaro::testing
