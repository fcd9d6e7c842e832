#pragma once

#include <map>
#include <stdexcept>
#include <string>

namespace voltaro {

// A settings file that cannot be used; the message names the file and the key.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every address, key and placeholder of the services this program talks to. The compiled-in
// defaults are the public values of the car maker's own clients; a JSON file overrides any of
// them (`--settings FILE` or the variable VOLTARO_SETTINGS), so tests and the simulated cloud
// point everything at 127.0.0.1.
struct ServiceSettings {
  // Identity service: the two login hosts are "lb." and "accounts." + the regional domain,
  // unless a base address is set for them here.
  std::string gigyaRegionalDomain;
  std::map<std::string, std::string> gigyaApiKeys;  // per country code
  std::string gigyaServer1Url;
  std::string gigyaServer2Url;

  // Vehicle API.
  std::string kamereonRootUrl;
  std::string kamereonApiKey;

  // The proxy address that stands for "no proxy server configured".
  std::string proxyPlaceholderAddress;

  std::string tileServerUrl;
  // This program's own pages: the help site's start page and its manual.
  std::string helpSiteUrl;
  std::string manualUrl;
  // The donation page, opened with the query "hosted_button_id" set to the button id.
  std::string donationUrl;
  std::string donationButtonId;
  std::string ownersForumUrl;

  // Deadline of every HTTP request, for the whole exchange.
  int httpTimeoutSeconds = 60;

  static ServiceSettings defaults();

  // The defaults overridden by the JSON object in `path`. Throws SettingsError when the file
  // cannot be read, is not a JSON object, names an unknown key or holds a value of the wrong
  // type; nothing is half-applied.
  static ServiceSettings loadFile(const std::string& path);

  // Applies the JSON text `json` (from `origin`, for messages) on top of these values.
  ServiceSettings overriddenBy(const std::string& json, const std::string& origin) const;

  // Base addresses of login server 1 and 2.
  std::string loginServerUrl(int server) const;
  // The identity-service key of a country; the key of "DE" for every other code.
  std::string gigyaApiKeyFor(const std::string& country) const;
};

// The settings in force in this process.
const ServiceSettings& serviceSettings();
void installServiceSettings(ServiceSettings settings);

}  // namespace voltaro
