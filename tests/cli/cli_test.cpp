// voltaro-cli as a separate program against the simulated car cloud on 127.0.0.1.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/records/json_form.h"
#include "core/support/clock.h"
#include "sim/car_cloud.h"
#include "tests/server/proxy_backend.h"

// Declared here because posix_spawn takes the environment as an argument and the POSIX headers
// used do not declare it; passing it gives the spawned `run` process the test's own environment.
extern char** environ;

namespace voltaro {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// The outcome of one CLI process. exitCode is -1 when the process did not end through exit, for
// example when a signal killed it, so no test that expects 0, 1 or 2 can pass by accident.
struct CliRun {
  int exitCode;
  std::string out;
  std::string err;
};

// Each test gets its own work folder and a fresh simulated cloud holding one account with one car.
// The CLI runs as a separate process through cli() and reaches that cloud through the settings
// file. The tests then check the stored profile and the commands the cloud recorded.
class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name make the folder unique, so concurrent test binaries and
    // successive tests never share data, e.g.
    // /tmp/voltaro-cli-test-4242-LoginThenStatusShowsTheCar.
    work = fs::temp_directory_path() /
           ("voltaro-cli-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears anything left by an earlier run with the same name, so checks such as "the data
    // folder does not exist" start from nothing.
    fs::remove_all(work);
    fs::create_directories(work);
    cloud.addAccount("owner@example.com", "geheim");
    cloud.addCar("owner@example.com", "VF1CLI0000000001", 64, true);
    // Every default cli() call passes this file with --settings, which is how the CLI processes
    // find this fixture's cloud.
    cloud.writeSettingsFile((work / "settings.json").string());
  }
  void TearDown() override { fs::remove_all(work); }

  // Runs voltaro-cli with `args` after the global options, `input` on standard input.
  CliRun cli(const std::string& args, const std::string& input = "",
             const std::string& globalOptions = "") {
    // Standard input always comes from a file, even an empty one. A command that prompts, such as
    // login reading the password, therefore sees end of input instead of waiting on the terminal.
    std::ofstream(work / "in") << input;
    // An empty globalOptions selects the default pair. Any other value replaces both options, so a
    // caller testing a bad folder or settings path must still give the other option itself.
    const std::string options =
        globalOptions.empty()
            ? "--data-dir " + data().string() + " --settings " + (work / "settings.json").string()
            : globalOptions;
    // The arguments are pasted into a shell command line, so an argument holding spaces must carry
    // its own shell quotes, as the tests do with '2031-02-28 06:30'.
    const std::string command = std::string(VOLTARO_CLI_EXE) + " " + options + " " + args + " < " +
                                (work / "in").string() + " > " + (work / "out").string() + " 2> " +
                                (work / "err").string();
    // std::system returns a wait status, not the exit code, hence WIFEXITED and WEXITSTATUS below.
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read("out"), read("err")};
  }
  // Returns the whole file as text. A file that cannot be opened inserts no characters, so the
  // result is an empty string.
  std::string read(const std::string& name) const {
    std::ifstream in(work / name);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The CLI creates this folder itself, so its absence after a command shows the command wrote
  // nothing.
  fs::path data() const { return work / "data"; }

  // The lines of standard error that report an error (progress lines may come before).
  static std::vector<std::string> errors(const std::string& err) {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) {
      if (line.starts_with("voltaro-cli: ")) lines.push_back(line);
    }
    return lines;
  }

  // Signs in with the fixture's account, feeding the password on standard input. It uses ASSERT
  // inside a void helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test when
  // sign-in fails.
  void login() {
    const CliRun r = cli("login --car 1234 --name owner@example.com --vin " + std::string(kVin) +
                             " --country DE --car-name Zoe",
                         "geheim\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }

  // The car's profile as stored.
  Json stored(const std::string& id) const {
    // After login the id is the VIN. Tests that never log in use "1234", a car id the CLI accepts
    // on a fresh data folder. Json::parse fails if the CLI has not written the file.
    std::ifstream in(data() / "db_car_data" / id / "autoprofile.json");
    return Json::parse(in);
  }

  std::vector<std::string> actions() const {
    std::vector<std::string> names;
    // The cloud keeps every command for the VIN in the order received. Callers compare the tail
    // after a remembered size to see only what one run sent.
    for (const auto& c : cloud.commands(kVin)) names.push_back(c.action);
    return names;
  }

  // Must match the VIN given to addCar in SetUp.
  static constexpr const char* kVin = "VF1CLI0000000001";
  fs::path work;
  sim::CarCloud cloud;
};

// A refusal by the identity service exits with 1 and prints the service's message on standard
// output, unlike bad input, which exits with 2.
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
  // Login moves the car from the placeholder id 1234 to its VIN. The next check shows that no
  // folder remains under the old id.
  EXPECT_TRUE(fs::exists(data() / "db_car_data" / "VF1CLI0000000001" / "autoprofile.json"));
  EXPECT_FALSE(fs::exists(data() / "db_car_data" / "1234")) << "the old id's documents go";

  const CliRun status = cli("status --car VF1CLI0000000001");
  ASSERT_EQ(status.exitCode, 0) << status.err;
  EXPECT_THAT(status.out, HasSubstr("Auto:             Zoe (VF1CLI0000000001)"));
  EXPECT_THAT(status.out, HasSubstr("Batterie:         64 %"));
  EXPECT_THAT(status.out, HasSubstr("Stecker:          angeschlossen"));
  // The status output also carries the raw battery, charging and plug values as one line.
  EXPECT_THAT(status.out, HasSubstr("Batterie 64% Charging 1.0 Plugin 1"));

  const CliRun profiles = cli("profiles --json");
  ASSERT_EQ(profiles.exitCode, 0) << profiles.err;
  // The password typed at login is stored, but the JSON listing shows a placeholder and never the
  // text itself.
  EXPECT_THAT(profiles.out, HasSubstr(R"("daciaPasswort": "<hidden>")"));
  EXPECT_THAT(profiles.out, Not(HasSubstr("geheim")));

  const CliRun stats = cli("stats --csv");
  // The CSV header is printed even though no statistics have been gathered yet.
  EXPECT_THAT(stats.out,
              StartsWith("Datum;km-Stand;gefahrene km;geladen kWh;Verbrauch kWh/100km\n"));
}

// Every case must be refused before anything is written: exit code 2, a single stderr line with
// the prefix, and no data folder. The last case points the data folder below /etc/hostname, which
// is a file, so the folder cannot be created.
TEST_F(CliTest, BadInputIsOneLineAndWritesNothing) {
  const std::string settings = "--settings " + (work / "settings.json").string();
  struct Case {
    std::string args;
    std::string globalOptions;
    std::string mentions;
  };
  const Case cases[] = {
      {"status --car NOPE", "", "unknown car: NOPE"},
      {"profiles --bogus", "", "unknown option --bogus"},
      {"fly", "", "unknown command: fly"},
      {"remove-car --car 1234", "", "the last car"},
      {"login --car 1234 --vin X --country DE", "", "--name is missing"},
      {"profiles", "--data-dir " + data().string() + " --settings /nonexistent.json",
       "/nonexistent.json"},
      {"profiles", "--data-dir /etc/hostname/voltaro " + settings, "not writable"},
  };
  for (const auto& c : cases) {
    const CliRun r = cli(c.args, "", c.globalOptions);
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_THAT(r.err, StartsWith("voltaro-cli: ")) << c.args;
    EXPECT_THAT(r.err, HasSubstr(c.mentions)) << c.args;
    // Exactly one newline means the whole error fits on one line with nothing else on stderr.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(fs::exists(data())) << c.args;
  }
}

// Each button command sends exactly one request to the cloud during its own run. The cases share
// one car, so each run is checked only against the commands recorded after it started.
TEST_F(CliTest, ButtonsSendTheirRequestAtOnce) {
  ASSERT_NO_FATAL_FAILURE(login());
  struct Case {
    std::string args;
    std::string logged;
    std::string action;
  };
  const Case cases[] = {
      {"charge stop", "Stopp-Button gedrückt", "pause"},
      {"charge start", "Sofort Laden Button gedrückt", "resume"},
      {"climate start", "Klima sofort Start Button gedrückt", "hvac-start"},
  };
  for (const auto& c : cases) {
    // Counted before the run so commands from earlier cases are excluded.
    const size_t sent = actions().size();
    const CliRun r = cli(c.args + " --car " + kVin);
    ASSERT_EQ(r.exitCode, 0) << c.args << "\n" << r.err;
    EXPECT_THAT(r.out, HasSubstr(c.logged)) << c.args;
    const auto all = actions();
    EXPECT_THAT(
        std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(sent), all.end()),
        ElementsAre(c.action))
        << c.args << "\n"
        << r.out;
  }
  // Checked after all three cases, so the stored state reflects "charge start" and then "climate
  // start".
  const Json lk = stored(kVin)["ladeKlimaKonfig"];
  EXPECT_EQ(lk["ladeProgrammArt"], "Kein_Programm") << "a charge now is one charge, no program";
  EXPECT_EQ(lk["sofortLaden"], true) << "until the charge reaches the limit";
  EXPECT_EQ(lk["klimaSofortStarten"], false) << "the request is used up";
}

// Only the car's preset limits are accepted. Setting 85 first makes the later refusals observable:
// each bad value (not a preset, with a percent sign, or negative) exits with 2 and leaves 85
// stored.
TEST_F(CliTest, LimitMustBeOneOfTheCarsPresets) {
  const CliRun set = cli("limit 85 --car 1234");
  ASSERT_EQ(set.exitCode, 0) << set.err;
  EXPECT_EQ(set.out, "Ladebegrenzung: 85 %\n");
  EXPECT_EQ(stored("1234")["config"]["ladebegrenzung"], 85);

  for (const std::string bad : {"83", "85%", "-80"}) {
    const CliRun r = cli("limit " + bad + " --car 1234");
    EXPECT_EQ(r.exitCode, 2) << bad;
    // The error lists the allowed presets so the user can pick one.
    EXPECT_THAT(errors(r.err), ElementsAre(HasSubstr("80, 85, 90, 95, 97, 100"))) << r.err;
    EXPECT_EQ(stored("1234")["config"]["ladebegrenzung"], 85) << bad;
  }
}

// A successful limit first creates the car's store folder, so the lock file and store settings
// below have a place to go.
TEST_F(CliTest, FailedSaveIsReportedWithExitCode1) {
  ASSERT_EQ(cli("limit 85 --car 1234").exitCode, 0);
  // Another writer holds the car's lock, and the store gives up at the first attempt.
  const fs::path store = data() / "db_car_data";
  std::ofstream(store / "db_car_data.json")
      << R"({"compress":false,"lockSeconds":3600,"maxRetries":0,"initialRetryDelayMs":0})";
  // The lock file receives the current time in milliseconds since the epoch, so the lock looks
  // freshly taken.
  const auto nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  std::ofstream(store / "1234" / "autoprofile.lock") << nowMs;

  // Each of these commands writes the profile. Each must fail with exit code 1, print nothing on
  // stdout, and give a single lock error.
  for (const std::string args : {"limit 90", "program none", "climate-program none"}) {
    const CliRun r = cli(args + " --car 1234");
    EXPECT_EQ(r.exitCode, 1) << args;
    EXPECT_EQ(r.out, "") << args;
    EXPECT_THAT(errors(r.err), ElementsAre(HasSubstr("Could not acquire write lock"))) << r.err;
  }
  // The value from before the lock is still stored, so none of the failed commands wrote
  // partially.
  EXPECT_EQ(stored("1234")["config"]["ladebegrenzung"], 85);
}

TEST_F(CliTest, ClimateStartRefusedByTheCarExitsWith1) {
  ASSERT_NO_FATAL_FAILURE(login());
  // Every climate start request now gets HTTP 500. The CLI reports this with exit code 1 and its
  // log text.
  cloud.setFault(sim::Route::HvacStart, sim::Fault::httpStatus(500));
  const CliRun r = cli("climate start --car " + std::string(kVin));
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_THAT(r.out, HasSubstr(" Klima Start Fehler"));
}

// A time given as HH:mm means its next occurrence. Three hours ahead stays today, or becomes
// tomorrow's date when that crosses midnight, because the date comes from fields(). Three hours
// back has passed, so it means the same time tomorrow. At 10:00, finish-by 13:00 gives today
// 13:00, and start-at 07:00 gives tomorrow 07:00.
TEST_F(CliTest, ProgramTimeIsTheNextSuchLocalTime) {
  const DateTime now = clock::now();
  const auto ahead = now.addHours(3).fields();
  const auto passed = now.addHours(-3).fields();
  struct Case {
    std::string args;
    std::string kind;
    DateTime at;
    bool repeat;
  };
  const Case cases[] = {
      {"finish-by " + now.addHours(3).HHmm(), "Beenden_am",
       DateTime::fromLocal(ahead.year, ahead.month, ahead.day, ahead.hour, ahead.minute), false},
      {"start-at " + now.addHours(-3).HHmm() + " --repeat", "Beginnen_am",
       DateTime::fromLocal(passed.year, passed.month, passed.day + 1, passed.hour, passed.minute),
       true},
      {"finish-by-x '2031-02-28 06:30' --x 70", "Beenden80_am",
       DateTime::fromLocal(2031, 2, 28, 6, 30), false},
  };
  for (const auto& c : cases) {
    const CliRun r = cli("program " + c.args + " --car 1234");
    ASSERT_EQ(r.exitCode, 0) << c.args << "\n" << r.err;
    // The resolved date and time are echoed, so a user sees which day was chosen.
    EXPECT_THAT(r.out, HasSubstr(c.at.ddMMyyyyHHmm())) << c.args;
    const Json lk = stored("1234")["ladeKlimaKonfig"];
    EXPECT_EQ(lk["ladeProgrammArt"], c.kind) << c.args;
    EXPECT_EQ(DateTime::parse(lk["ladenDatumZeit"].get<std::string>()), c.at) << c.args;
    EXPECT_EQ(lk["wiederholungLadeprogramm"], c.repeat) << c.args;
  }
  // The --x value from the finish-by-x case lands in the car's config, not in the program fields.
  EXPECT_EQ(stored("1234")["config"]["beendenXAm"], 70);

  // Snapshot taken after the valid cases. Each refused command below must leave all six program
  // fields exactly like this.
  const Json before = stored("1234")["ladeKlimaKonfig"];
  // Refused inputs include seconds, hour 24, a bare hour, 29 February of a non-leap year, a
  // missing TIME, unknown subcommands, extra arguments, --x on the wrong program, and out-of-range
  // counts.
  const std::pair<std::string, std::string> bad[] = {
      {"program finish-by 07:00:00", "invalid time \"07:00:00\""},
      {"program finish-by 24:00", "invalid time"},
      {"program finish-by 7", "invalid time"},
      {"program start-at '2031-02-29 06:30'", "invalid time"},
      {"program finish-by", "finish-by needs TIME"},
      {"program later 07:00", "expected none|start-at|finish-by|finish-by-x"},
      {"program none 07:00", "unexpected argument 07:00"},
      {"program start-at 07:00 --x 50", "--x only with finish-by-x"},
      {"program finish-by-x 07:00 --x 101", "0 to 100"},
      {"climate-program daily 07:00 --starts 4", "1, 2 or 3"},
      {"climate-program once", "once needs TIME"},
      {"climate-program weekly 07:00", "expected none|once|daily"},
  };
  for (const auto& [args, mentions] : bad) {
    const CliRun r = cli(args + " --car 1234");
    EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.err;
    EXPECT_THAT(errors(r.err), ElementsAre(HasSubstr(mentions))) << r.err;
    const Json after = stored("1234")["ladeKlimaKonfig"];
    for (const char* field : {"ladeProgrammArt", "ladenDatumZeit", "wiederholungLadeprogramm",
                              "klimaProgramm", "klimaDatumZeit", "anzahlKlimaAufrufe"}) {
      EXPECT_EQ(after[field], before[field]) << args << ": " << field;
    }
  }
}

// The cases run in order on one stored profile, so each depends on the one before. "none" without
// --starts keeps the repetition and start count of the daily program, while "none --starts 1" sets
// both.
TEST_F(CliTest, ClimateProgramSetsItsRepetitionAsTheFormDoes) {
  struct Case {
    std::string args;
    std::string program;
    bool repeat;
    int starts;
  };
  const Case cases[] = {
      {"daily 06:45 --starts 2", "Wiederholung", true, 2},
      {"none", "Kein_Programm", true, 2},  // keeps the repetition
      {"once '2031-02-28 06:45' --starts 3", "Einmalig", false, 3},
      {"none --starts 1", "Kein_Programm", false, 1},
  };
  for (const auto& c : cases) {
    const CliRun r = cli("climate-program " + c.args + " --car 1234");
    ASSERT_EQ(r.exitCode, 0) << c.args << "\n" << r.err;
    const Json lk = stored("1234")["ladeKlimaKonfig"];
    EXPECT_EQ(lk["klimaProgramm"], c.program) << c.args;
    EXPECT_EQ(lk["wiederholungKlimaprogramm"], c.repeat) << c.args;
    EXPECT_EQ(lk["anzahlKlimaAufrufe"], c.starts) << c.args;
  }
  // "none" does not clear the climate time, so the time from the "once" case is still stored at
  // the end.
  EXPECT_EQ(DateTime::parse(stored("1234")["ladeKlimaKonfig"]["klimaDatumZeit"].get<std::string>()),
            DateTime::fromLocal(2031, 2, 28, 6, 45));
}

// `run` in the background: the minute tick starts a due climate program and its log line is
// echoed; the start request stalls, so SIGTERM comes while that minute's run is still going,
// and the program ends only after the run has finished and saved.
TEST_F(CliTest, RunEchoesTheLogAndStopsCleanlyOnSigterm) {
  // The once program lies in 2020, so it is due at the first minute tick. The 3-second stall on
  // the start request keeps that minute's run busy when SIGTERM arrives.
  ASSERT_NO_FATAL_FAILURE(login());
  ASSERT_EQ(cli("climate-program once '2020-01-01 07:00' --car " + std::string(kVin)).exitCode, 0);
  cloud.setFault(sim::Route::HvacStart, sim::Fault::stall(std::chrono::seconds(3)));

  // The strings live in args for the whole test, so the char pointers taken from them stay valid
  // through posix_spawn. argv must end with nullptr.
  std::vector<std::string> args = {VOLTARO_CLI_EXE,
                                   "--data-dir",
                                   data().string(),
                                   "--settings",
                                   (work / "settings.json").string(),
                                   "run"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Standard input comes from /dev/null, and stdout and stderr go to files the test polls while
  // the process runs.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, (work / "run.out").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, (work / "run.err").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&files);
  // Kills and reaps the child if an ASSERT leaves the test early. It holds pid by reference, so
  // setting pid to -1 after the normal wait turns it off.
  struct Reaper {
    pid_t& pid;
    ~Reaper() {
      if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
  } reaper{pid};

  // The bound only guards a broken program: the tick comes within a minute.
  const auto waitFor = [&](const std::string& file, const std::string& text) {
    // Polls every 20 ms. The final check repeats the search so the result reflects the last read
    // even when time ran out.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(100);
    while (read(file).find(text) == std::string::npos &&
           std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return read(file).find(text) != std::string::npos;
  };
  // The cycle message on stderr comes first, then the program's log line appears on stdout.
  ASSERT_TRUE(waitFor("run.err", "Minute cycle running")) << read("run.err");
  ASSERT_TRUE(waitFor("run.out", " Klima Start-Programm\n")) << read("run.err");
  std::istringstream echoed(read("run.out"));
  // Every log line echoed by run carries the car name as a prefix.
  for (std::string line; std::getline(echoed, line);) EXPECT_THAT(line, StartsWith("Zoe: "));

  // Sent while the start request is still stalled. The process must finish that run and its save
  // before exiting.
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  int status = 0;
  // Waiting here reaps the child, and clearing pid keeps the Reaper from signalling a reused
  // process id.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  pid = -1;
  // Ending through the signal itself would fail here. The program must handle SIGTERM and exit
  // with 0.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << read("run.err");

  // No .lock or .save file may remain, which shows the interrupted minute's save completed and
  // released its lock.
  for (const auto& e : fs::recursive_directory_iterator(data())) {
    const std::string ext = e.path().extension().string();
    EXPECT_TRUE(ext != ".lock" && ext != ".save") << e.path();
  }
  EXPECT_THAT(actions(), ::testing::Contains("hvac-start"));
  EXPECT_EQ(stored(kVin)["ladeKlimaKonfig"]["klimaProgramm"], "Kein_Programm")
      << "the minute's run ended with its save";
}

// One night of the real automation on virtual time: the charge stops within a point of the
// limit at a fast and a slow charger, within the read budget.
TEST_F(CliTest, SimulatedNightStopsAtTheLimitAtEitherPower) {
  // Two charger powers, 7.4 and 2.3, so the limit logic must work whether a percent takes minutes
  // or much longer.
  for (const char* power : {"7.4", "2.3"}) {
    const CliRun r = cli(std::string("simulate --power ") + power + " --limit 80 --hours 5 --json");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json night = Json::parse(r.out);
    // The night reaches the limit of 80 and overshoots by at most one point, with no more than
    // five reads in any 720-second window.
    EXPECT_GE(night["finalLevel"].get<double>(), 80.0) << power;
    EXPECT_LE(night["overshoot"].get<double>(), 1.0) << power;
    EXPECT_LE(night["maxReadsIn720s"].get<int>(), 5) << power;
    // Every contact with the cloud must be counted as exactly one of a read, a command or a
    // sign-in.
    EXPECT_EQ(
        night["contacts"].get<int>(),
        night["reads"].get<int>() + night["commands"].get<int>() + night["signIns"].get<int>());
    EXPECT_EQ(night["commandsSent"], night["commands"]);
  }
}

// The README's scripted night runs as shown there.
TEST_F(CliTest, TheReadmeScriptPlaysItsWorkingDay) {
  // The script is read from the source tree, so the test runs exactly the file the README refers
  // to.
  const CliRun r = cli("simulate --json --script " + std::string(VOLTARO_SOURCE_DIR) +
                       "/docs/examples/working-day.txt");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json night = Json::parse(r.out);
  std::vector<std::string> seen;
  for (const auto& m : night["timeline"]) {
    const std::string what = m["what"];
    // Characters 11 to 15 of the timestamp are HH:mm after a ten-character date and one separator;
    // for example "2026-12-16 18:30:00" gives "18:30".
    const std::string hhmm = m["at"].get<std::string>().substr(11, 5);
    // Reads are left out, so only the script's events and the automation's commands are compared.
    if (what != "read") seen.push_back(hhmm + " " + what);
  }
  // A superset check allows further entries, such as the time the limit was reached, which is not
  // fixed.
  EXPECT_THAT(seen,
              ::testing::IsSupersetOf({"18:00 unplugged", "18:30 plugged", "01:00 resume sent",
                                       "06:45 climate sent", "07:30 unplugged"}));
  EXPECT_THAT(seen, ::testing::Contains(::testing::EndsWith("limit reached")));
  EXPECT_LE(night["overshoot"].get<double>(), 1.0);
  EXPECT_LE(night["maxReadsIn720s"].get<int>(), 5);
}

TEST_F(CliTest, ABadScriptLineStopsTheSimulationBeforeItRuns) {
  std::ofstream(work / "bad.txt") << "18:30 plug 35\n19:00 fly\n";
  const CliRun r = cli("simulate --script " + (work / "bad.txt").string());
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_THAT(errors(r.err), ElementsAre(HasSubstr("line 2: unknown action fly"))) << r.err;
  EXPECT_TRUE(r.out.empty());
}

// The proxy commands against both proxy servers (the simulated one and voltaro-server): an
// account made from the car's sign-in data, the car served through it, and a second device that
// sees its settings.
class CliProxyTest : public CliTest, public ::testing::WithParamInterface<testing::ProxyKind> {
 protected:
  // The other device's data folder.
  CliRun second(const std::string& args, const std::string& input = "") {
    // Uses a separate data folder but the same settings file, so the second device talks to the
    // same cloud without sharing the first device's stored data.
    return cli(args, input,
               "--data-dir " + (work / "second").string() + " --settings " +
                   (work / "settings.json").string());
  }

  // The first device: an account made from the car's sign-in data on the proxy server at
  // `address`, the car served through it, its charge limit set to 95 %.
  void serveTheCarAt(const std::string& address) {
    // The steps depend on each other: the address must be set before register, the account must
    // exist before test and proxy on, and the limit is set last so it goes through the proxy.
    login();
    ASSERT_EQ(cli("proxy address " + address).exitCode, 0);
    const CliRun created = cli("proxy register");
    ASSERT_EQ(created.exitCode, 0) << created.err;
    EXPECT_EQ(created.out, "Datenbank User anlegen: ok\n");
    EXPECT_EQ(cli("proxy test").out, "Datenbank Test: Anmeldung ok\n");
    const CliRun on = cli("proxy on --car " + std::string(kVin));
    ASSERT_EQ(on.exitCode, 0) << on.err;
    EXPECT_EQ(on.out, "Proxy ist Aktiv\n");
    ASSERT_EQ(cli("limit 95 --car " + std::string(kVin)).exitCode, 0);
  }
  // The second device signs in to the account and sees the first device's limit.
  void pairTheSecondDeviceAt(const std::string& address) {
    // The second device has its own data folder, so it needs the proxy address set there before it
    // can pair.
    ASSERT_EQ(second("proxy address " + address).exitCode, 0);
    const CliRun paired = second("proxy pair owner@example.com", "geheim\n");
    ASSERT_EQ(paired.exitCode, 0) << paired.err;
    EXPECT_THAT(paired.out, HasSubstr("Zweithandy: Anmeldung ok"));
    // The second device's profile shows 95 %, which proves the limit came from the server, not
    // from local data.
    EXPECT_THAT(second("profiles").out, HasSubstr("Limit 95 %"));
  }

  // A new backend per test, either the simulated proxy or voltaro-server, selected by the test
  // parameter.
  std::unique_ptr<testing::ProxyBackend> proxy = testing::makeProxyBackend(GetParam());
};

TEST_P(CliProxyTest, ASecondDeviceSeesTheSettingsOfTheFirst) {
  ASSERT_NO_FATAL_FAILURE(serveTheCarAt(proxy->baseUrl()));
  // The server's stored profile already holds the limit set through the proxy.
  EXPECT_EQ(proxy->profile("owner@example.com", kVin).value()["config"]["ladebegrenzung"], 95);
  EXPECT_EQ(second("proxy address " + proxy->baseUrl()).exitCode, 0);
  // Pairing with the wrong password exits with 1 and does not block the correct pairing that
  // follows.
  EXPECT_EQ(second("proxy pair owner@example.com", "falsch\n").exitCode, 1);
  pairTheSecondDeviceAt(proxy->baseUrl());
}

TEST_P(CliProxyTest, AWrongCurrentPasswordKeepsTheStoredOne) {
  login();
  ASSERT_EQ(cli("proxy address " + proxy->baseUrl()).exitCode, 0);
  ASSERT_EQ(cli("proxy register").exitCode, 0);
  // The current password and then the new one are read from standard input, one per line.
  const CliRun wrong = cli("proxy password", "falsch\nneu\n");
  EXPECT_EQ(wrong.exitCode, 1);
  EXPECT_THAT(wrong.out, StartsWith("Passwort Ändern: "));
  // After the refusal, the server still has the old password and the CLI's stored one still signs
  // in.
  EXPECT_TRUE(proxy->passwordMatches("owner@example.com", "geheim"));
  EXPECT_EQ(cli("proxy test").exitCode, 0) << "the stored password still signs in";

  const CliRun changed = cli("proxy password", "geheim\nneu\n");
  ASSERT_EQ(changed.exitCode, 0) << changed.out << changed.err;
  EXPECT_EQ(changed.out, "Passwort: Passwort ändern ok.\n");
  EXPECT_TRUE(proxy->passwordMatches("owner@example.com", "neu"));
  EXPECT_EQ(cli("proxy test").exitCode, 0) << "the new password is stored";
}

TEST_P(CliProxyTest, AServerThatWantsANewerProgramSaysSoInTheLog) {
  login();
  ASSERT_EQ(cli("proxy address " + proxy->baseUrl()).exitCode, 0);
  ASSERT_EQ(cli("proxy register").exitCode, 0);
  // From now on the proxy refuses this client build. The test command fails with exit code 1, and
  // the server's reason appears in the CLI's log.
  proxy->requireClientBuild(100000);
  EXPECT_EQ(cli("proxy test").exitCode, 1);
  EXPECT_THAT(cli("log").out, HasSubstr("VERSION_UPDATE_REQUIRED"));
}

TEST_P(CliProxyTest, NotificationFlagsAreSentOnlyWhenTheyChange) {
  login();
  ASSERT_EQ(cli("proxy address " + proxy->baseUrl()).exitCode, 0);
  ASSERT_EQ(cli("proxy register").exitCode, 0);
  // The listing shows each flag with its state, and this flag starts out off.
  EXPECT_THAT(cli("proxy notify").out, HasSubstr("aus  benachrichtigeBeiAkkuVoll"));
  ASSERT_EQ(cli("proxy notify benachrichtigeBeiAkkuVoll on").exitCode, 0);
  const auto sent = proxy->notifications("owner@example.com").sync;
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ((*sent)["benachrichtigeBeiAkkuVoll"], true);
  // Counts the uploads after the change, so the repeated identical setting can be shown to send
  // nothing.
  const size_t uploads = proxy->answered("PATCH", "/api/user/sync-token");
  ASSERT_EQ(cli("proxy notify benachrichtigeBeiAkkuVoll on").exitCode, 0);
  EXPECT_EQ(proxy->answered("PATCH", "/api/user/sync-token"), uploads) << "unchanged: nothing sent";
  // An unknown flag name is bad input, which exits with 2.
  EXPECT_EQ(cli("proxy notify bogus on").exitCode, 2);
}

// Every CliProxyTest runs once against each backend, and proxyKindName names the instances.
INSTANTIATE_TEST_SUITE_P(BothServers, CliProxyTest,
                         ::testing::Values(testing::ProxyKind::Simulated,
                                           testing::ProxyKind::OwnServer),
                         testing::proxyKindName);

}  // namespace
}  // namespace voltaro
