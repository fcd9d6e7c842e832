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

// A fresh data folder, a manual clock, and the simulated cloud with one account and one
// plugged-in car at 50 %, every address of the settings pointing at it.
class SimCloudTest : public ::testing::Test {
 protected:
  static constexpr const char* kEmail = "owner@example.com";
  static constexpr const char* kPassword = "geheim";

  SimCloudTest(DateTime start, std::string vin)
      : clock_(std::make_shared<ManualClock>(start)), vin_(std::move(vin)) {}

  void SetUp() override {
    clock::install(clock_);
    cloud = std::make_unique<sim::CarCloud>();
    account = cloud->addAccount(kEmail, kPassword);
    cloud->addCar(kEmail, vin_, 50, true);
    ServiceSettings settings = cloud->settings();
    settings.httpTimeoutSeconds = 2;
    installServiceSettings(settings);
  }

  void TearDown() override {
    cloud.reset();
    installServiceSettings(ServiceSettings::defaults());
    clock::install(nullptr);
  }

  // A profile with the account's login data for the car.
  std::shared_ptr<AutoProfile> signedUpProfile(const std::string& id) const {
    auto p = AutoProfile::createShared();
    p->id = id;
    auto& login = p->daciaAnmeldedaten;
    login.daciaName = kEmail;
    login.daciaPasswort = kPassword;
    login.vin = vin_;
    return p;
  }

  std::shared_ptr<ManualClock> clock_;
  const std::string vin_;
  TempDataDir dir;
  std::unique_ptr<sim::CarCloud> cloud;
  sim::CarCloud::Account account;
};

// A car of the simulated cloud, signed in.
class SimCarFixture : public SimCloudTest {
 protected:
  static constexpr const char* kVin = "VF1TEST0000000001";

  // The day before the clocks go back in Central Europe (25 October 2026, 03:00 → 02:00).
  static DateTime start() { return DateTime::fromLocal(2026, 10, 24, 6, 0); }

  SimCarFixture() : SimCloudTest(start(), kVin) {}

  void SetUp() override {
    SimCloudTest::SetUp();
    profile = signedUpProfile(kVin);
    ASSERT_EQ(blockOn(DaciaAnmeldung(profile, dir.database()).tokenalterTest(false)),
              "Token erneuert");
    profile->logging.verbindungen.clear();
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

  std::shared_ptr<AutoProfile> profile;
  CountingSaver saver;
};

}  // namespace voltaro::testing
