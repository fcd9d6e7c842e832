// voltaro-cli as a separate program against the simulated car cloud on 127.0.0.1.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "sim/car_cloud.h"

namespace voltaro {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

struct CliRun {
  int exitCode;
  std::string out;
  std::string err;
};

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work = fs::temp_directory_path() /
           ("voltaro-cli-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(work);
    fs::create_directories(work);
    cloud.addAccount("owner@example.com", "geheim");
    cloud.addCar("owner@example.com", "VF1CLI0000000001", 64, true);
    cloud.writeSettingsFile((work / "settings.json").string());
  }
  void TearDown() override { fs::remove_all(work); }

  // Runs voltaro-cli with `args` after the global options, `input` on standard input.
  CliRun cli(const std::string& args, const std::string& input = "",
             const std::string& globalOptions = "") {
    std::ofstream(work / "in") << input;
    const std::string options =
        globalOptions.empty()
            ? "--data-dir " + data().string() + " --settings " + (work / "settings.json").string()
            : globalOptions;
    const std::string command = std::string(VOLTARO_CLI_EXE) + " " + options + " " + args + " < " +
                                (work / "in").string() + " > " + (work / "out").string() + " 2> " +
                                (work / "err").string();
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read("out"), read("err")};
  }
  std::string read(const std::string& name) const {
    std::ifstream in(work / name);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path data() const { return work / "data"; }

  fs::path work;
  sim::CarCloud cloud;
};

TEST_F(CliTest, WrongPasswordShowsTheIdentityServiceError) {
  const CliRun r = cli(
      "login --car 1234 --name owner@example.com --vin VF1CLI0000000001 --country DE", "falsch\n");
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(r.out, "gigya1 Fehler: Invalid LoginID (Code: 403)\n");
}

TEST_F(CliTest, LoginThenStatusShowsTheCar) {
  const CliRun login =
      cli("login --car 1234 --name owner@example.com --vin VF1CLI0000000001 --country DE "
          "--car-name Zoe",
          "geheim\n");
  ASSERT_EQ(login.exitCode, 0) << login.err;
  EXPECT_EQ(login.out, "Alles ok\n");
  EXPECT_TRUE(fs::exists(data() / "db_car_data" / "VF1CLI0000000001" / "autoprofile.json"));
  EXPECT_FALSE(fs::exists(data() / "db_car_data" / "1234")) << "the old id's documents go";

  const CliRun status = cli("status --car VF1CLI0000000001");
  ASSERT_EQ(status.exitCode, 0) << status.err;
  EXPECT_THAT(status.out, HasSubstr("Auto:             Zoe (VF1CLI0000000001)"));
  EXPECT_THAT(status.out, HasSubstr("Batterie:         64 %"));
  EXPECT_THAT(status.out, HasSubstr("Stecker:          angeschlossen"));
  EXPECT_THAT(status.out, HasSubstr("Batterie 64% Charging 1.0 Plugin 1"));

  const CliRun profiles = cli("profiles --json");
  ASSERT_EQ(profiles.exitCode, 0) << profiles.err;
  EXPECT_THAT(profiles.out, HasSubstr(R"("daciaPasswort": "<hidden>")"));
  EXPECT_THAT(profiles.out, Not(HasSubstr("geheim")));

  const CliRun stats = cli("stats --csv");
  EXPECT_THAT(stats.out,
              StartsWith("Datum;km-Stand;gefahrene km;geladen kWh;Verbrauch kWh/100km\n"));
}

TEST_F(CliTest, BadInputIsOneLineAndWritesNothing) {
  const std::string settings = "--settings " + (work / "settings.json").string();
  struct Case {
    std::string args;
    std::string globalOptions;
    std::string mentions;
  };
  const Case cases[] = {
      {"status --car NOPE", "", "unbekanntes Auto: NOPE"},
      {"profiles --bogus", "", "unbekannte Option --bogus"},
      {"fly", "", "unbekannter Befehl: fly"},
      {"remove-car --car 1234", "", "das letzte Auto"},
      {"login --car 1234 --vin X --country DE", "", "--name fehlt"},
      {"profiles", "--data-dir " + data().string() + " --settings /nonexistent.json",
       "/nonexistent.json"},
      {"profiles", "--data-dir /etc/hostname/voltaro " + settings, "nicht beschreibbar"},
  };
  for (const auto& c : cases) {
    const CliRun r = cli(c.args, "", c.globalOptions);
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_THAT(r.err, StartsWith("voltaro-cli: ")) << c.args;
    EXPECT_THAT(r.err, HasSubstr(c.mentions)) << c.args;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(fs::exists(data())) << c.args;
  }
}

}  // namespace
}  // namespace voltaro
