// The voltaro-sim program, run as a separate process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/cloud/cloud_parsers.h"
#include "core/records/auto_infos.h"
#include "tests/sim/sim_client.h"

// posix_spawn receives this, so the child runs with the test's environment.
extern char** environ;

namespace voltaro::sim {
namespace {

using namespace voltaro::sim::testing;
namespace fs = std::filesystem;

// Runs the simulator as a child process; each test gets its own folder for output files, and
// TearDown kills any child not yet waited for.
class VoltaroSimProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep the folders of parallel runs and of different tests apart.
    dir_ = fs::temp_directory_path() /
           ("voltaro-sim-test-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same name left behind.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // pid_ is positive only while a spawned child has not been reaped by wait().
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    fs::remove_all(dir_);
  }

  // Starts the program with stdout and stderr going to files in the test's folder.
  void start(std::vector<std::string> args) {
    // posix_spawn does not search PATH, so VOLTARO_SIM_EXE must be a path it can open directly.
    args.insert(args.begin(), VOLTARO_SIM_EXE);
    std::vector<char*> argv;
    // args is this function's own copy, so the char pointers stay valid through the posix_spawn
    // call.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The child's descriptors 1 and 2 are opened truncated, so text("out") and text("err") hold
    // only this run's output.
    posix_spawn_file_actions_addopen(&files, 1, (dir_ / "out").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, (dir_ / "err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_EQ(posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);
  }

  // The exit code, or -1 when the program did not exit normally.
  int wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    // Reset so that TearDown does not signal a process that has already been reaped.
    pid_ = -1;
    // A child ended by a signal, such as TearDown's SIGKILL, yields -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  int run(std::vector<std::string> args) {
    start(std::move(args));
    return wait();
  }

  std::string text(const std::string& name) const {
    std::ifstream in(dir_ / name);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
  pid_t pid_ = -1;
};

TEST_F(VoltaroSimProgram, ServesTheCarsAndWritesSettingsThatTheAppAccepts) {
  const fs::path file = dir_ / "settings.json";
  // Port 0 lets the server pick a free port, which the test later reads from the settings; the
  // blank in the password exercises form encoding, and each car is given as VIN, level and plugged
  // flag.
  start({"--port", "0", "--write-settings", file.string(), "--user", "kim@example.test",
         "--password", "pw 1", "--country", "SE", "--car", "VF1AAAAAAAAAAAAA1,80,0", "--car",
         "VF1AAAAAAAAAAAAA2,20,yes", "--power", "11"});
  // The file appears complete once the server listens; the bound only guards a broken start.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!fs::exists(file) && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(fs::exists(file)) << text("err");

  std::ifstream in(file);
  const Json written = Json::parse(in);
  std::vector<std::string> keys;
  for (const auto& [key, value] : written.items()) keys.push_back(key);
  // Fixes both the key names and their order as written to the file.
  EXPECT_EQ(keys, (std::vector<std::string>{"gigyaServer1Url", "gigyaServer2Url", "kamereonRootUrl",
                                            "gigyaApiKeys", "kamereonApiKey", "tileServerUrl"}));
  const ServiceSettings settings = ServiceSettings::loadFile(file.string());
  // rfind with position 0 is a starts-with test.
  EXPECT_EQ(settings.gigyaServer1Url.rfind("http://127.0.0.1:", 0), 0u);
  EXPECT_EQ(settings.gigyaApiKeys.size(), 5u);

  const Session session = signIn(settings, "kim@example.test", "pw 1", "SE");
  httplib::Client client(splitUrl(settings.kamereonRootUrl).origin);
  // A failed read throws, which fails the test instead of parsing an empty body.
  auto battery = [&](const std::string& vin) {
    const auto r = client.Get(carPath(settings, session, vin, "battery-status", "SE"),
                              vehicleHeaders(settings, session.idToken));
    if (!r || r->status != 200) throw std::runtime_error("battery read failed");
    return readVehicleRecord<BatteryStatus>(r->body);
  };
  const auto first = battery("VF1AAAAAAAAAAAAA1");
  EXPECT_EQ(first.batteryLevel, 80);
  // The first car, given plugged flag 0, reads as unplugged and not charging.
  EXPECT_EQ(first.plugStatus, 0);
  EXPECT_EQ(first.chargingStatus, 0.0);
  const auto second = battery("VF1AAAAAAAAAAAAA2");
  EXPECT_EQ(second.batteryLevel, 20);
  // The flag "yes" reads as plugged in and charging.
  EXPECT_EQ(second.plugStatus, 1);
  EXPECT_EQ(second.chargingStatus, 1.0);
  EXPECT_GT(second.chargingRemainingTime, 100);  // 21.4 kWh at 11 kW: just under two hours
  EXPECT_LE(second.chargingRemainingTime, 117);

  // SIGTERM must end the program with exit code 0, after which its stdout is complete.
  kill(pid_, SIGTERM);
  EXPECT_EQ(wait(), 0);
  const std::string out = text("out");
  const std::string port = settings.kamereonRootUrl.substr(
      17, settings.kamereonRootUrl.size() - 17 - std::string("/kamereon").size());
  EXPECT_NE(out.find("listening on http://127.0.0.1:" + port), std::string::npos) << out;
}

TEST_F(VoltaroSimProgram, DefaultsToTheDemoAccount) {
  const fs::path file = dir_ / "settings.json";
  // With no user or car arguments, the demo account's car VF1DEMO0000000001 is expected at 50 %
  // and charging.
  start({"--write-settings", file.string()});
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!fs::exists(file) && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(fs::exists(file)) << text("err");
  const ServiceSettings settings = ServiceSettings::loadFile(file.string());
  const Session session = signIn(settings, "demo@voltaro.test", "demo");
  httplib::Client client(splitUrl(settings.kamereonRootUrl).origin);
  const auto r = client.Get(carPath(settings, session, "VF1DEMO0000000001", "battery-status"),
                            vehicleHeaders(settings, session.idToken));
  ASSERT_TRUE(r && r->status == 200);
  const auto battery = readVehicleRecord<BatteryStatus>(r->body);
  EXPECT_EQ(battery.batteryLevel, 50);
  EXPECT_EQ(battery.chargingStatus, 1.0);
  // SIGINT must also end the program with exit code 0.
  kill(pid_, SIGINT);
  EXPECT_EQ(wait(), 0);
}

TEST_F(VoltaroSimProgram, FaultNamedOnTheCommandLineAnswersEveryRequest) {
  const fs::path file = dir_ / "settings.json";
  start({"--write-settings", file.string(), "--fault", "empty-error"});
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!fs::exists(file) && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(fs::exists(file)) << text("err");
  const ServiceSettings settings = ServiceSettings::loadFile(file.string());
  httplib::Client client(splitUrl(settings.kamereonRootUrl).origin);
  // The login path goes to the vehicle-API origin; with the fault set for every request, even an
  // empty form gets 503 with an empty body.
  const auto r = client.Post(splitUrl(settings.loginServerUrl(1)).path + "/accounts.login", "",
                             "application/x-www-form-urlencoded");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 503);
  EXPECT_EQ(r->body, "");
  kill(pid_, SIGTERM);
  EXPECT_EQ(wait(), 0);
}

TEST_F(VoltaroSimProgram, HelpAndBadArguments) {
  EXPECT_EQ(run({"--help"}), 0);
  EXPECT_NE(text("out").find("--write-settings FILE"), std::string::npos);

  // Each list is a malformed command line: an unknown option, a missing or non-numeric port, a car
  // with too few fields, a level of 150, an unreadable plugged flag, zero power, or an unknown
  // fault name.
  for (const auto& args : std::vector<std::vector<std::string>>{{"--bogus"},
                                                                {"--port"},
                                                                {"--port", "x"},
                                                                {"--car", "VF1X,50"},
                                                                {"--car", "VF1X,150,1"},
                                                                {"--car", "VF1X,50,maybe"},
                                                                {"--power", "0"},
                                                                {"--fault", "nope"}}) {
    // Each case must exit with code 2 and print the usage to stderr; args[0] names the failing
    // case.
    EXPECT_EQ(run(args), 2) << args[0];
    EXPECT_NE(text("err").find("Usage:"), std::string::npos);
  }
}

}  // namespace
}  // namespace voltaro::sim
