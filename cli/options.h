#pragma once

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace voltaro::cli {

// Bad input on the command line; main prints the message on one line and exits with 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The parsed command line: global options, the command and its own options.
struct Options {
  std::optional<std::string> dataDir;
  std::optional<std::string> settingsFile;
  bool help = false;
  std::string command;
  std::map<std::string, std::string> values;  // --name VALUE
  std::set<std::string> flags;                // --name
  std::vector<std::string> positional;        // words after the command that are no options

  // Parses argv. `valueOptions` and `flagOptions` list each command's own options; words
  // after the command that are not options are its positional arguments.
  static Options parse(const std::vector<std::string>& args,
                       const std::map<std::string, std::set<std::string>>& valueOptions,
                       const std::map<std::string, std::set<std::string>>& flagOptions);

  std::optional<std::string> value(const std::string& name) const {
    const auto it = values.find(name);
    return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  std::string required(const std::string& name) const {
    const auto v = value(name);
    if (!v || v->empty()) throw UsageError(command + ": --" + name + " is missing");
    return *v;
  }
  bool flag(const std::string& name) const { return flags.contains(name); }
};

}  // namespace voltaro::cli
