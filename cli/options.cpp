/*
 * Parses argv in one left-to-right pass: --help/-h, --data-dir and --settings are accepted
 * anywhere, the first bare word is the command, later bare words are positional, and other --name
 * options must come after the command and belong to its value or flag set.
 */
#include "cli/options.h"

namespace voltaro::cli {

Options Options::parse(const std::vector<std::string>& args,
                       const std::map<std::string, std::set<std::string>>& valueOptions,
                       const std::map<std::string, std::set<std::string>>& flagOptions) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Advances i so the value is consumed and not read again as a word of its own; throws when the
    // option is the last argument.
    const auto next = [&]() -> std::string {
      if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--data-dir") {
      o.dataDir = next();
    } else if (a == "--settings") {
      o.settingsFile = next();
    } else if (!a.starts_with("--") && !o.command.empty()) {
      o.positional.push_back(a);
    } else if (!a.starts_with("--")) {
      o.command = a;
      if (!valueOptions.contains(a)) throw UsageError("unknown command: " + a);
    } else if (o.command.empty()) {
      throw UsageError("unknown option: " + a);
    } else {
      const std::string name = a.substr(2);
      if (valueOptions.at(o.command).contains(name)) {
        o.values[name] = next();
      } else if (flagOptions.contains(o.command) && flagOptions.at(o.command).contains(name)) {
        o.flags.insert(name);
      } else {
        throw UsageError(o.command + ": unknown option " + a);
      }
    }
  }
  return o;
}

}  // namespace voltaro::cli
