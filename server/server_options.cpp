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

int count(const std::string& option, const std::string& text) {
  return static_cast<int>(number(option, text, 1, 1'000'000));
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

// The error names what is wrong, never the text given: it may hold a password.
void readDatabase(const std::string& text, ServerOptions& options) {
  try {
    options.database = parseDatabaseLocation(text);
  } catch (const DatabaseLocationError& e) {
    throw OptionsError(std::string("--db: ") + e.what());
  }
}

void readOption(const std::string& option, const std::string& value, ServerOptions& options) {
  if (option == "--listen") {
    readListen(value, options);
  } else if (option == "--db") {
    readDatabase(value, options);
  } else if (option == "--key-file") {
    options.keyFile = value;
  } else if (option == "--tls-cert") {
    options.tls = TlsFiles{value, options.tls ? options.tls->key : ""};
  } else if (option == "--tls-key") {
    options.tls = TlsFiles{options.tls ? options.tls->certificate : "", value};
  } else if (option == "--trusted-proxy") {
    options.trustedProxies.push_back(value);
  } else if (option == "--max-login-failures") {
    options.loginLimits.accountFailures = count(option, value);
  } else if (option == "--max-address-failures") {
    options.loginLimits.addressFailures = count(option, value);
  } else if (option == "--login-window") {
    options.loginLimits.window = std::chrono::seconds(number(option, value, 1, 24 * 3600));
  } else if (option == "--min-client-build") {
    options.minClientBuild = number(option, value, 0, 1'000'000'000);
  } else if (option == "--token-lifetime") {
    options.tokenLifetimeSeconds = number(option, value, 1, 365LL * 24 * 3600);
  } else if (option == "--settings") {
    options.settingsFile = value;
  } else if (option == "--automation") {
    options.automation = readAutomation(value);
  } else if (option == "--set-webhook") {
    options.setWebhook = readWebhook(value);
  } else {
    throw OptionsError(option + ": unknown option");
  }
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
    readOption(option, arguments[++i], options);
  }
  if (options.tls && (options.tls->certificate.empty() || options.tls->key.empty())) {
    throw OptionsError("--tls-cert and --tls-key: TLS needs both files");
  }
  if (options.keyFile.empty()) options.keyFile = keyFileFor(options.database);
  return options;
}

std::string serverUsage() {
  return "Usage: voltaro-server [options]\n"
         "The proxy server for the Voltaro app: accounts, sign-in tokens, car profiles and the\n"
         "cars' automation.\n"
         "\n"
         "  --listen HOST:PORT        address to serve on (default 127.0.0.1:8470)\n"
         "  --tls-cert FILE           serve HTTPS with this PEM certificate chain ...\n"
         "  --tls-key FILE            ... and this PEM private key (both or neither; without\n"
         "                            them plain HTTP, for a TLS reverse proxy in front)\n"
         "  --trusted-proxy ADDRESS   a reverse proxy whose X-Forwarded-For names the client\n"
         "                            (repeatable); from any other peer that header is ignored\n"
         "  --db FILE                 SQLite database file (default voltaro-server.sqlite)\n"
         "  --db postgresql://USER[:PASSWORD]@HOST[:PORT]/DBNAME[?host=/SOCKET/FOLDER]\n"
         "                            a PostgreSQL database; better than a password here is\n"
         "                            the variable " +
         std::string(kDatabasePasswordVariable) +
         "\n"
         "  --key-file FILE           the token key, made on first start (mode 600; default\n"
         "                            FILE.key beside an SQLite database, else\n"
         "                            voltaro-server.key in the working folder)\n"
         "  --max-login-failures N    failed sign-ins per account ... (default 5)\n"
         "  --max-address-failures N  ... and per client address (default 20) ...\n"
         "  --login-window SECONDS    ... within this time before sign-ins are refused until\n"
         "                            it has passed (default 900)\n"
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

namespace {

std::string besideDatabase(const DatabaseLocation& database, const std::string& suffix) {
  return (database.engine == DatabaseEngine::Sqlite ? database.file : "voltaro-server") + suffix;
}

}  // namespace

std::string keyFileFor(const DatabaseLocation& database) {
  return besideDatabase(database, ".key");
}

std::string dataKeyFileFor(const DatabaseLocation& database) {
  return besideDatabase(database, ".data-key");
}

std::string workFolderFor(const DatabaseLocation& database) {
  return besideDatabase(database, ".cycle");
}

}  // namespace voltaro::server
