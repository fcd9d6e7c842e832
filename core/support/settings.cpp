/*
 * Keeps the settings in force for this process in one function-local static, which starts as the
 * compiled-in defaults and is replaced as a whole by installServiceSettings. An override walks the
 * members of a JSON object, finds each key's field through the one visitor list, and checks the
 * value with the assign overload picked by that field's C++ type. All work happens on a copy, so
 * any SettingsError leaves the source values unchanged. Login addresses and per-country keys are
 * derived from the fields each time they are asked for.
 */
#include "core/support/settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace voltaro {
namespace {

using Json = nlohmann::json;

// Calls `f(key, member)` for every setting; the one list behind reading overrides.
template <class S, class F>
void visitSettings(S& s, F&& f) {
  // Each name must equal its JSON key exactly, because overriddenBy compares with ==; a field left
  // out of this list cannot be overridden, and its key is refused as unknown.
  f("gigyaRegionalDomain", s.gigyaRegionalDomain);
  f("gigyaApiKeys", s.gigyaApiKeys);
  f("gigyaServer1Url", s.gigyaServer1Url);
  f("gigyaServer2Url", s.gigyaServer2Url);
  f("kamereonRootUrl", s.kamereonRootUrl);
  f("kamereonApiKey", s.kamereonApiKey);
  f("proxyPlaceholderAddress", s.proxyPlaceholderAddress);
  f("tileServerUrl", s.tileServerUrl);
  f("helpSiteUrl", s.helpSiteUrl);
  f("manualUrl", s.manualUrl);
  f("donationUrl", s.donationUrl);
  f("donationButtonId", s.donationButtonId);
  f("ownersForumUrl", s.ownersForumUrl);
  f("httpTimeoutSeconds", s.httpTimeoutSeconds);
}

void assign(std::string& target, const Json& v, const std::string& where) {
  if (!v.is_string()) throw SettingsError(where + ": expected a text");
  target = v.get<std::string>();
}

void assign(int& target, const Json& v, const std::string& where) {
  // The range is checked on the 64-bit value before narrowing to int, so 5000000000 is refused
  // instead of wrapping; 0, negatives and non-integers such as 30.5 are refused too.
  if (!v.is_number_integer() || v.get<long long>() <= 0 || v.get<long long>() > 86400) {
    throw SettingsError(where + ": expected a whole number of seconds from 1 to 86400");
  }
  target = v.get<int>();
}

// Merges into the existing map instead of replacing it: a file with only an "FR" entry adds FR and
// keeps every default country. The error names the member, as in "origin: gigyaApiKeys: FR".
void assign(std::map<std::string, std::string>& target, const Json& v, const std::string& where) {
  if (!v.is_object()) throw SettingsError(where + ": expected an object of country codes");
  for (const auto& [country, key] : v.items()) {
    if (!key.is_string()) throw SettingsError(where + "." + country + ": expected a text");
    target[country] = key.get<std::string>();
  }
}

// Built on first use, so code that reads before anything is installed sees the defaults, whatever
// the order in which translation units start up.
ServiceSettings& installed() {
  static ServiceSettings settings = ServiceSettings::defaults();
  return settings;
}

}  // namespace

ServiceSettings ServiceSettings::defaults() {
  ServiceSettings s;
  s.gigyaRegionalDomain = "eu1.gigya.com";
  s.gigyaApiKeys = {
      {"DE", "3_7PLksOyBRkHv126x5WhHb-5pqC1qFR8pQjxSeLB6nhAnPERTUlwnYoznHSxwX668"},
      {"AT", "3__B4KghyeUb0GlpU62ZXKrjSfb7CPzwBS368wioftJUL5qXE0Z_sSy0rX69klXuHy"},
      {"SE", "3_EN5Hcnwanu9_Dqot1v1Aky1YelT5QqG4TxveO0EgKFWZYu03WkeB9FKuKKIWUXIS"},
      {"GB", "3_e8d4g4SE_Fo8ahyHwwP7ohLGZ79HKNN2T8NjQqoNnk6Epj6ilyYwKdHUyCw3wuxz"},
      {"IT", "3_js8th3jdmCWV86fKR3SXQWvXGKbHoWFv8NAgRbH7FnIBsi_XvCpN_rtLcI07uNuq"},
  };
  s.kamereonRootUrl = "https://api-wired-prod-1-euw1.wrd-aws.com";
  s.kamereonApiKey = "VAF5CVXNfz17rSyYnlzLzROmzCtnG4Og";
  s.proxyPlaceholderAddress = "https://proxy.voltaro.invalid";
  s.tileServerUrl = "https://tile.openstreetmap.org";
  // The project has no pages of its own yet: reserved addresses that can never reach a stranger.
  s.helpSiteUrl = "https://voltaro.invalid/hilfe";
  s.manualUrl = "https://voltaro.invalid/hilfe/index.php?cat=App&page=Anleitung";
  s.donationUrl = "https://voltaro.invalid/spende";
  s.donationButtonId = "VOLTARO-CAPPUCCINO";
  s.ownersForumUrl = "https://forum.voltaro.example";
  return s;
}

ServiceSettings ServiceSettings::overriddenBy(const std::string& text,
                                              const std::string& origin) const {
  // Parses with exceptions switched off: malformed text becomes a discarded value, so every
  // failure surfaces as SettingsError with the origin in its message.
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    throw SettingsError(origin + ": not a JSON object");
  }
  // A later bad key throws after earlier keys were assigned, but only to this copy, which is then
  // dropped.
  ServiceSettings result = *this;
  // Named copies, not structured bindings: clang before 16 (the fuzzing build) cannot capture
  // those in the lambda below.
  for (const auto& item : j.items()) {
    const std::string& key = item.key();
    const Json& value = item.value();
    if (key == "about") continue;  // a comment, as in the defaults file
    bool known = false;
    // The generic lambda is instantiated for each field type, and only the field whose name equals
    // the key is assigned, so each key touches at most one setting.
    visitSettings(result, [&](const char* name, auto& member) {
      if (key == name) {
        known = true;
        assign(member, value, origin + ": " + key);
      }
    });
    if (!known) throw SettingsError(origin + ": " + key + ": unknown setting");
  }
  return result;
}

ServiceSettings ServiceSettings::loadFile(const std::string& path) {
  // Binary mode passes the bytes on unchanged to the JSON parser.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SettingsError(path + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  // The file is applied to the compiled-in defaults, not to the settings currently installed.
  return defaults().overriddenBy(text.str(), path);
}

std::string ServiceSettings::loginServerUrl(int server) const {
  // Any number other than 2 selects server 1. An empty configured address falls back to the scheme
  // plus "accounts." or "lb." in front of the regional domain.
  if (server == 2) {
    return gigyaServer2Url.empty() ? "https://accounts." + gigyaRegionalDomain : gigyaServer2Url;
  }
  return gigyaServer1Url.empty() ? "https://lb." + gigyaRegionalDomain : gigyaServer1Url;
}

std::string ServiceSettings::gigyaApiKeyFor(const std::string& country) const {
  // An unknown country uses the "DE" key; when the map has no "DE" either, the result is the empty
  // string.
  const auto it = gigyaApiKeys.find(country);
  if (it != gigyaApiKeys.end()) return it->second;
  const auto de = gigyaApiKeys.find("DE");
  return de != gigyaApiKeys.end() ? de->second : std::string();
}

const ServiceSettings& serviceSettings() {
  return installed();
}

void installServiceSettings(ServiceSettings settings) {
  // The whole struct is replaced in place, so references returned earlier by serviceSettings()
  // stay valid and see the new values.
  installed() = std::move(settings);
}

}  // namespace voltaro
