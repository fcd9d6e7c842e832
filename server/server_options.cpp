#include "server/server_options.h"

#include <charconv>

namespace voltaro::server {
namespace {

long long number(const std::string& option, const std::string& text, long long min, long long max) {
  long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) {
    throw OptionsError(option + ": expected a number from " + std::to_string(min) + " to " +
                       std::to_string(max) + ", got \"" + text + "\"");
  }
  return value;
}

// "HOST:PORT"; the host may be an IPv6 address in brackets.
void readListen(const std::string& text, ServerOptions& options) {
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) {
    throw OptionsError("--listen: expected HOST:PORT, got \"" + text + "\"");
  }
  std::string host = text.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  options.host = host;
  options.port = static_cast<int>(number("--listen", text.substr(colon + 1), 0, 65535));
}

// "USER=URL": the user name ends at the first "=" (an address may hold more of them).
ServerOptions::Webhook readWebhook(const std::string& text) {
  const size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) {
    throw OptionsError("--set-webhook: expected USER=URL, got \"" + text + "\"");
  }
  std::string url = text.substr(equals + 1);
  if (!url.empty() && !url.starts_with("http://") && !url.starts_with("https://")) {
    throw OptionsError("--set-webhook: the address must start with http:// or https://");
  }
  return {text.substr(0, equals), std::move(url)};
}

ServerOptions::Automation readAutomation(const std::string& text) {
  if (text == "minute") return ServerOptions::Automation::EveryMinute;
  if (text == "signal") return ServerOptions::Automation::OnSignal;
  if (text == "off") return ServerOptions::Automation::Off;
  throw OptionsError("--automation: expected minute, signal or off, got \"" + text + "\"");
}

}  // namespace

ServerOptions parseServerOptions(const std::vector<std::string>& arguments) {
  ServerOptions options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    if (option == "--help" || option == "-h") {
      options.help = true;
      continue;
    }
    if (i + 1 >= arguments.size()) throw OptionsError(option + ": unknown option or no value");
    const std::string& value = arguments[++i];
    if (option == "--listen") {
      readListen(value, options);
    } else if (option == "--db") {
      options.databaseFile = value;
    } else if (option == "--min-client-build") {
      options.minClientBuild = number(option, value, 0, 1'000'000'000);
    } else if (option == "--settings") {
      options.settingsFile = value;
    } else if (option == "--automation") {
      options.automation = readAutomation(value);
    } else if (option == "--set-webhook") {
      options.setWebhook = readWebhook(value);
    } else if (option == "--token-lifetime") {
      options.tokenLifetimeSeconds = number(option, value, 1, 365LL * 24 * 3600);
    } else {
      throw OptionsError(option + ": unknown option");
    }
  }
  return options;
}

std::string serverUsage() {
  return "Usage: voltaro-server [options]\n"
         "The proxy server for the Voltaro app: accounts, sign-in tokens, car profiles and the\n"
         "cars' automation.\n"
         "\n"
         "  --listen HOST:PORT        address to serve plain HTTP on (default 127.0.0.1:8470;\n"
         "                            put a TLS reverse proxy in front for other machines)\n"
         "  --db FILE                 SQLite database file (default voltaro-server.sqlite);\n"
         "                            the token key is kept beside it in FILE.key (mode 600)\n"
         "  --min-client-build N      answer apps older than build N with 426 (default 0)\n"
         "  --token-lifetime SECONDS  how long a sign-in token is valid (default 3600)\n"
         "  --settings FILE           the car cloud's addresses and keys (JSON); the built-in\n"
         "                            ones without it\n"
         "  --automation WHEN         run the automation of the cars switched to the proxy:\n"
         "                            minute (default: at the start of every minute), signal\n"
         "                            (only on SIGUSR1) or off\n"
         "  --set-webhook USER=URL    post USER's notifications as JSON to URL (empty URL:\n"
         "                            none), then end\n"
         "  --help                    this text\n"
         "\n"
         "SIGUSR1 runs the automation at once. The car cloud's passwords are sealed with a key\n"
         "in FILE.data-key; the automation works in the folder FILE.cycle.\n";
}

std::string keyFileFor(const std::string& databaseFile) {
  return databaseFile + ".key";
}

std::string dataKeyFileFor(const std::string& databaseFile) {
  return databaseFile + ".data-key";
}

std::string workFolderFor(const std::string& databaseFile) {
  return databaseFile + ".cycle";
}

}  // namespace voltaro::server
