// voltaro-sim: the simulated car cloud as a program, for demos and manual tries of the app.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/records/json_form.h"
#include "sim/car_cloud.h"
#include "sim/proxy_server.h"

namespace {

// Printed to standard output for --help and after every usage error on standard error; the
// defaults it names are those of Options and of the car that parseOptions adds when no --car is
// given.
constexpr const char* kUsage =
    R"(Usage: voltaro-sim [options]

Serves a simulated car cloud (identity service and vehicle API) on 127.0.0.1 until it gets
SIGINT or SIGTERM. Its cars charge in real time.

Options:
  --port N                 port to listen on (default: a free one)
  --write-settings FILE    write a Voltaro settings file (JSON) that points the app here;
                           use it with `voltaro --settings FILE`
  --user EMAIL             login of the simulated account (default demo@voltaro.test)
  --password PW            its password (default demo)
  --country CC             the account's country; its sign-in takes that country's key
                           (default DE)
  --car VIN,LEVEL,PLUGGED  a car of the account: VIN, battery level in percent, plugged in
                           (1/0, yes/no, true/false); repeat for several cars
                           (default VF1DEMO0000000001,50,1: half full, plugged in, charging)
  --power KW               charge power of every car in kW (default 7.4)
  --proxy                  also serve a simulated proxy server on a free port of its own
                           (its address goes into the app's proxy account)
  --fault KIND             answer every request with this fault until stopped: http-status,
                           not-json, missing-attribute, stall, redirect, cut-after-headers,
                           empty-error, no-charset, trickle, wrong-shape
  --help                   show this text
)";

// One parsed --car value; parseCar has already checked that the VIN is not empty and that the
// level lies from 0 to 100.
struct CarArg {
  std::string vin;
  double level = 50.0;
  bool plugged = true;
};

// Each field starts at the value the program uses when its option is absent; cars stays empty
// while parsing so parseOptions can tell whether any --car was given, and fault stays empty unless
// --fault names a known kind.
struct Options {
  int port = 0;
  std::string settingsFile;
  std::string user = "demo@voltaro.test";
  std::string password = "demo";
  std::string country = "DE";
  std::optional<voltaro::sim::Fault> fault;
  std::vector<CarArg> cars;
  double powerKw = 7.4;
  bool proxy = false;
};

// Exits with status 2, while --help exits with 0 and main returns 1 for a caught exception, so a
// script can tell a wrong command line from a failure while serving.
[[noreturn]] void usageError(const std::string& message) {
  std::cerr << "voltaro-sim: " << message << "\n\n" << kUsage;
  std::exit(2);
}

// The whole text must be the number: for "7.4kW" stod stops after "7.4" with used 3 of 5
// characters, so it is refused; an empty or unreadable text makes stod throw, which the catch
// turns into used 0 and the same error.
double number(const std::string& text, const std::string& what) {
  std::size_t used = 0;
  double value = 0;
  try {
    value = std::stod(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size()) usageError(what + ": not a number: " + text);
  return value;
}

// getline drops a trailing empty field, so "VIN,50," gives two parts and is refused like "VIN,50";
// a fourth field is refused too. plugged starts false, so the three false words only need to pass
// the check.
CarArg parseCar(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
  if (parts.size() != 3 || parts[0].empty()) usageError("--car expects VIN,LEVEL,PLUGGED");
  CarArg car{parts[0], number(parts[1], "--car level"), false};
  if (car.level < 0 || car.level > 100) usageError("--car level must lie from 0 to 100");
  const std::string& p = parts[2];
  if (p == "1" || p == "yes" || p == "true") {
    car.plugged = true;
  } else if (p != "0" && p != "no" && p != "false") {
    usageError("--car PLUGGED must be 1/0, yes/no or true/false");
  }
  return car;
}

// Every option but --help, -h and --proxy takes the following argument as its value; a repeated
// option overwrites the earlier one, except --car, which adds a car each time.
Options parseOptions(int argc, char** argv) {
  static const std::vector<std::string> kWithValue = {"--port",     "--write-settings", "--user",
                                                      "--password", "--country",        "--car",
                                                      "--power",    "--fault"};
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      std::exit(0);
    }
    if (arg == "--proxy") {
      o.proxy = true;
      continue;
    }
    if (std::find(kWithValue.begin(), kWithValue.end(), arg) == kWithValue.end()) {
      usageError("unknown option " + arg);
    }
    // Checked after the name is known, so "--user" as the last argument reports a missing value
    // instead of an unknown option.
    if (i + 1 >= argc) usageError(arg + " needs a value");
    const std::string value = argv[++i];
    if (arg == "--port") {
      // The port goes through the same number parser, so "1e3" gives 1000, while "8080.5" fails
      // the integer comparison below.
      const double port = number(value, "--port");
      if (port < 0 || port > 65535 || port != static_cast<int>(port)) usageError("bad --port");
      o.port = static_cast<int>(port);
    } else if (arg == "--write-settings") {
      o.settingsFile = value;
    } else if (arg == "--user") {
      o.user = value;
    } else if (arg == "--password") {
      o.password = value;
    } else if (arg == "--country") {
      o.country = value;
    } else if (arg == "--fault") {
      const auto kind = voltaro::sim::faultKindFromName(value);
      if (!kind) usageError("unknown fault " + value);
      o.fault = voltaro::sim::Fault::ofKind(*kind);
    } else if (arg == "--car") {
      o.cars.push_back(parseCar(value));
    } else if (arg == "--power") {
      o.powerKw = number(value, "--power");
      if (o.powerKw <= 0) usageError("--power must be above 0");
    }
  }
  // The default car is added only when no --car was given, so any --car replaces it rather than
  // joining it.
  if (o.cars.empty()) o.cars.push_back({"VF1DEMO0000000001", 50.0, true});
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parseOptions(argc, argv);

  // Every thread the server starts inherits this mask, so the signals reach sigwait below.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Blocked rather than handled, so SIGINT and SIGTERM no longer end the process at once but wait
  // for sigwait, after which the try block ends normally and the servers go out of scope.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    voltaro::sim::CarCloud cloud(options.port);
    cloud.addAccount(options.user, options.password, options.country);
    if (options.fault) cloud.setFaultForAll(*options.fault);
    std::string vins;
    for (const CarArg& car : options.cars) {
      cloud.addCar(options.user, car.vin, car.level, car.plugged);
      // The one power value applies to each car in turn; the command line has no power per car.
      cloud.setChargePower(car.vin, options.powerKw);
      vins += (vins.empty() ? "" : ", ") + car.vin;
    }
    // Written after the account and cars exist and before the listening line is printed.
    if (!options.settingsFile.empty()) cloud.writeSettingsFile(options.settingsFile);
    std::cout << "voltaro-sim: listening on " << cloud.baseUrl() << " (login " << options.user
              << ", cars " << vins << ")" << std::endl;
    // Declared after the cloud, so it is destroyed before the cloud when the try block ends.
    std::unique_ptr<voltaro::sim::ProxyServer> proxy;
    if (options.proxy) {
      proxy = std::make_unique<voltaro::sim::ProxyServer>();
      if (options.fault) proxy->setFaultForAll(*options.fault);
      std::cout << "voltaro-sim: proxy server on " << proxy->baseUrl() << std::endl;
    }

    int signal = 0;
    // Stores the received signal in signal, which is only awaited and never inspected; either
    // signal leads to the same exit status 0.
    sigwait(&stopSignals, &signal);
    std::cout << "voltaro-sim: stopped" << std::endl;
  } catch (const std::exception& e) {
    std::cerr << "voltaro-sim: " << e.what() << std::endl;
    return 1;
  }
  return 0;
}
