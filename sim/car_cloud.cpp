/*
 * Runs an in-process simulation of the car cloud over HTTP: an identity service (login, then
 * getJWT), a vehicle API for reads and for charge and climate commands, and a tile server that
 * draws plain PNGs. `route` splits the path into segments and matches them to a Route. It returns
 * that route's number, which is what faults are set against, together with a closure that builds
 * the reply. Every closure except the tile one locks Impl's mutex and calls `answer` at the
 * current time. The test-facing methods take the same mutex and first advance the cars to now.
 */
#include "sim/car_cloud.h"

#include <httplib.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <stdexcept>

#include "core/records/json_form.h"
#include "sim/sim_car.h"

namespace voltaro::sim {
namespace {

// The only value the vehicle API accepts in its "apikey" header; `settings` hands it out.
constexpr const char* kVehicleKey = "SimVoltaroVehicleApiKey000000001";
// The countries that each get an identity key; an account's country picks the key it must sign in
// with.
constexpr std::array<const char*, 5> kCountries = {"DE", "AT", "SE", "GB", "IT"};
// Seconds an id token lives when the client names no lifetime.
constexpr int kDefaultTokenSeconds = 300;
// Idle keep-alive connections hold a server thread this long; it bounds how long stopping takes.
constexpr int kKeepAliveSeconds = 1;
// The deepest zoom level of the tile server, as of the public ones.
constexpr int kMaxTileZoom = 19;

// The fields of an application/x-www-form-urlencoded body; the first of repeated names counts.
std::map<std::string, std::string> parseForm(std::string_view body) {
  // Example: "a=1&a=2&b&=x" gives a="1" (emplace keeps the first) and b="", and drops the pair
  // with no name.
  std::map<std::string, std::string> fields;
  while (!body.empty()) {
    const size_t amp = body.find('&');
    const std::string_view pair = body.substr(0, amp);
    const size_t eq = pair.find('=');
    const std::string name = percentDecode(pair.substr(0, eq), true);
    const std::string value =
        eq == std::string_view::npos ? std::string() : percentDecode(pair.substr(eq + 1), true);
    if (!name.empty()) fields.emplace(name, value);
    if (amp == std::string_view::npos) break;
    body.remove_prefix(amp + 1);
  }
  return fields;
}

// The decoded segments of a request target's path.
std::vector<std::string> pathSegments(std::string_view target) {
  std::vector<std::string> segments;
  // The query is cut off before splitting. Leading, doubled and trailing slashes produce no empty
  // segments, because a slash at position 0 is skipped.
  std::string_view path = target.substr(0, target.find('?'));
  while (!path.empty()) {
    const size_t slash = path.find('/');
    // Each segment is decoded only after the split, so an encoded slash stays inside its segment.
    if (slash != 0) segments.push_back(percentDecode(path.substr(0, slash), false));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return segments;
}

// Base64url without padding. Example: the single byte 0xFF gives its top 6 bits as '_' and its
// last 2 bits, shifted left by 4 (value 48), as 'w', so the result is "_w".
std::string base64Url(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (const char c : bytes) {
    // High bits that fall out of `bits` do not matter, because only the low `count` bits are read.
    bits = (bits << 8) | static_cast<unsigned char>(c);
    count += 8;
    while (count >= 6) {
      count -= 6;
      out += kDigits[(bits >> count) & 0x3f];
    }
  }
  // Left-aligns a 2- or 4-bit remainder into one last digit.
  if (count > 0) out += kDigits[(bits << (6 - count)) & 0x3f];
  return out;
}

// Where a request goes, with the ids taken from its path.
struct Target {
  Route route;
  std::string personId;
  std::string accountId;
  std::string vin;
};

// Identity routes are "/lb/..." or "/accounts/..." followed by the method name. Vehicle reads look
// like kamereon/commerce/v1/accounts/ACC/kamereon/kca/car-adapter/v2/cars/VIN/battery-status:
// segment 4 is the account, segment 8 the API version, segment 10 the VIN, and segment 11 onward
// the endpoint.
std::optional<Target> matchTarget(const std::string& method, const std::vector<std::string>& s) {
  const bool get = method == "GET";
  const bool post = method == "POST";
  if (s.size() == 2 && (s[0] == "lb" || s[0] == "accounts") && post) {
    if (s[1] == "accounts.login") return Target{Route::Login, {}, {}, {}};
    if (s[1] == "accounts.getJWT") return Target{Route::GetJwt, {}, {}, {}};
    return std::nullopt;
  }
  if (s.size() < 5 || s[0] != "kamereon" || s[1] != "commerce" || s[2] != "v1") {
    return std::nullopt;
  }
  if (s[3] == "persons" && s.size() == 5 && get) return Target{Route::Persons, s[4], {}, {}};
  // At least 11 segments are needed before segments 6 to 10 are read; the charge route below also
  // checks its exact count of 12.
  if (s[3] != "accounts" || s.size() < 11 || s[5] != "kamereon") return std::nullopt;
  const std::string& account = s[4];
  if (s[6] == "kca" && s[7] == "car-adapter" && s[9] == "cars") {
    const std::string& version = s[8];
    const std::string& vin = s[10];
    std::string endpoint;
    // Rejoins the tail so that the two-segment "actions/hvac-start" can be matched as a single
    // string.
    for (size_t i = 11; i < s.size(); ++i) endpoint += (i > 11 ? "/" : "") + s[i];
    if (get && version == "v2" && endpoint == "battery-status") {
      return Target{Route::BatteryStatus, {}, account, vin};
    }
    if (get && version == "v1" && endpoint == "cockpit") {
      return Target{Route::Cockpit, {}, account, vin};
    }
    if (get && version == "v1" && endpoint == "location") {
      return Target{Route::Location, {}, account, vin};
    }
    if (get && version == "v1" && endpoint == "hvac-status") {
      return Target{Route::HvacStatus, {}, account, vin};
    }
    if (post && version == "v1" && endpoint == "actions/hvac-start") {
      return Target{Route::HvacStart, {}, account, vin};
    }
    return std::nullopt;
  }
  // The charge command path: .../accounts/ACC/kamereon/kcm/v1/vehicles/VIN/charge/pause-resume,
  // with the VIN at segment 9.
  if (post && s.size() == 12 && s[6] == "kcm" && s[7] == "v1" && s[8] == "vehicles" &&
      s[10] == "charge" && s[11] == "pause-resume") {
    return Target{Route::ChargePauseResume, {}, account, s[9]};
  }
  return std::nullopt;
}

// Map tiles: a "/tiles/{z}/{x}/{y}.png" request (not yet checked for a real tile).
bool isTileRequest(const std::string& method, const std::vector<std::string>& s) {
  return method == "GET" && s.size() == 4 && s[0] == "tiles" && s[3].ends_with(".png");
}

// Accepts only the whole text as an int: "12" gives 12; "12a", " 12" or a value out of int range
// give nothing; "-1" gives -1 and is left to the range check of the caller.
std::optional<int> wholeNumber(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void appendBigEndian(std::string& out, std::uint32_t value) {
  // Most significant byte first, as PNG stores its lengths and CRCs.
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
}

// A PNG chunk: length, type, data and the CRC of type and data.
void appendChunk(std::string& png, std::string_view type, std::string_view data) {
  // The length covers only the data, while the CRC covers the type and the data, never the length.
  appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
  const std::string typed = std::string(type) + std::string(data);
  png += typed;
  const auto* bytes = reinterpret_cast<const Bytef*>(typed.data());
  appendBigEndian(png,
                  static_cast<std::uint32_t>(crc32(0, bytes, static_cast<uInt>(typed.size()))));
}

// A 256 x 256 RGB tile: a plain fill whose shade alternates like a chessboard, so panning shows,
// with a grid line along its top and left edge.
std::string tilePng(int x, int y) {
  // Each row is one filter byte followed by 256 pixels of 3 bytes each, which is what the reserve
  // below sizes for.
  constexpr int kEdge = 256;
  constexpr std::array<unsigned char, 3> kLight = {242, 239, 233};
  constexpr std::array<unsigned char, 3> kDark = {226, 222, 214};
  constexpr std::array<unsigned char, 3> kGrid = {170, 170, 170};
  // x and y were already checked to be non-negative, so the parity is 0 or 1: neighbouring tiles
  // alternate.
  const auto& fill = (x + y) % 2 == 0 ? kLight : kDark;
  std::string pixels;
  pixels.reserve(kEdge * (1 + kEdge * 3));
  for (int row = 0; row < kEdge; ++row) {
    pixels += '\0';  // filter type of the row: none
    for (int column = 0; column < kEdge; ++column) {
      const auto& colour = row == 0 || column == 0 ? kGrid : fill;
      pixels.append(colour.begin(), colour.end());
    }
  }
  // `compressBound` gives a buffer large enough for any input. `compress` writes a zlib stream,
  // the form IDAT holds, and sets `packedSize` to its real length.
  uLongf packedSize = compressBound(static_cast<uLong>(pixels.size()));
  std::string packed(packedSize, '\0');
  if (compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
               reinterpret_cast<const Bytef*>(pixels.data()),
               static_cast<uLong>(pixels.size())) != Z_OK) {
    throw std::runtime_error("cannot compress a map tile");
  }
  packed.resize(packedSize);

  std::string header;
  appendBigEndian(header, kEdge);
  appendBigEndian(header, kEdge);
  // 8 bits per channel, RGB, deflate, no filter, no interlace.
  header += std::string{8, 2, 0, 0, 0};
  // The eight-byte PNG signature, followed by the IHDR, IDAT and IEND chunks in the order PNG
  // requires.
  std::string png = "\x89PNG\r\n\x1a\n";
  appendChunk(png, "IHDR", header);
  appendChunk(png, "IDAT", packed);
  appendChunk(png, "IEND", {});
  return png;
}

// Vehicle-API error reply: the real HTTP status, with its reason phrase and a message in the body.
Reply apiError(int status, const std::string& message) {
  Json body = Json::object();
  body["error"] = reasonPhrase(status);
  body["message"] = message;
  return {status, body};
}

Reply tileReply(const std::vector<std::string>& s) {
  const auto z = wholeNumber(s[1]);
  const auto x = wholeNumber(s[2]);
  // The ".png" suffix (4 characters) was checked in `isTileRequest` and is cut off before parsing.
  const auto y = wholeNumber(std::string_view(s[3]).substr(0, s[3].size() - 4));
  // Zoom z has 2^z tiles per side: at z=2, x and y range over 0..3, so (2,4,1) is refused with
  // 404.
  const bool known = z && x && y && *z >= 0 && *z <= kMaxTileZoom && *x >= 0 && *y >= 0 &&
                     *x < (1 << *z) && *y < (1 << *z);
  if (!known) return apiError(404, "no such tile");
  return {.status = 200, .body = std::nullopt, .bytes = tilePng(*x, *y), .mediaType = "image/png"};
}

bool isIdentityKey(const std::string& key) {
  return std::any_of(kCountries.begin(), kCountries.end(),
                     [&](const char* c) { return CarCloud::identityApiKey(c) == key; });
}

// The identity key an account of `country` signs in with: its country's, else that of "DE".
std::string identityKeyOfCountry(const std::string& country) {
  // A country that is not in `kCountries` falls back to the "DE" key.
  const bool own = std::find(kCountries.begin(), kCountries.end(), country) != kCountries.end();
  return CarCloud::identityApiKey(own ? country : "DE");
}

// Whether a text is a number such as "21" or "20.5".
bool isNumberText(const std::string& text) {
  // `from_chars` reads a double here, so "21" and "20.5" both pass, while "21 " or "21C" fail
  // because characters are left over.
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// All simulator state; every member is read and written only while `mutex` is held.
struct CarCloud::Impl {
  struct AccountData {
    std::string email;  // lower case; logins compare without case
    std::string password;
    std::string personId;
    std::string accountId;
    std::string country;
    std::vector<std::string> vins;
  };
  struct LoginToken {
    std::string personId;
    std::string apiKey;
    // No value means the login token never expires and is never removed by the pruning in `login`.
    std::optional<DateTime> expires;
  };
  struct IdToken {
    std::string personId;
    DateTime expires;
  };

  // The cloud's state, guarded by `mutex`.
  mutable std::mutex mutex;
  std::vector<AccountData> accounts;
  // Keyed by VIN. Each VIN also appears in exactly one account's `vins`, because `addCar` adds to
  // both.
  std::map<std::string, SimCar> cars;
  std::map<std::string, std::vector<ReceivedCommand>> commands;
  std::map<std::string, LoginToken> loginTokens;
  std::map<std::string, IdToken> idTokens;
  std::mt19937_64 random{std::random_device{}()};

  // Called with the mutex held. It advances every car to `t`, then dispatches: login and getJWT
  // read a form body, and every other route goes through `vehicle`.
  Reply answer(const Target& target, const httplib::Request& req, DateTime t);
  Reply login(const std::map<std::string, std::string>& form, DateTime t);
  Reply getJwt(const std::map<std::string, std::string>& form, DateTime t);
  Reply vehicle(const Target& target, const httplib::Request& req, DateTime t);
  Reply chargePauseResume(SimCar& car, const httplib::Request& req, DateTime t);
  Reply hvacStart(SimCar& car, const httplib::Request& req, DateTime t);

  void advanceAll(DateTime t) {
    for (auto& [vin, car] : cars) car.advanceTo(t);
  }
  // An unknown VIN throws before any car is advanced.
  SimCar& carAt(const std::string& vin, DateTime t) {
    const auto it = cars.find(vin);
    if (it == cars.end()) throw std::out_of_range("no simulated car " + vin);
    advanceAll(t);
    return it->second;
  }
  AccountData* accountByEmail(const std::string& email) {
    const std::string key = lowerAscii(email);
    const auto it = std::find_if(accounts.begin(), accounts.end(),
                                 [&](const AccountData& a) { return a.email == key; });
    return it == accounts.end() ? nullptr : &*it;
  }
  // Finds the first account whose given member equals the value, for example
  // `&AccountData::personId`.
  AccountData* accountWhere(std::string AccountData::*field, const std::string& value) {
    const auto it = std::find_if(accounts.begin(), accounts.end(),
                                 [&](const AccountData& a) { return a.*field == value; });
    return it == accounts.end() ? nullptr : &*it;
  }
  std::string randomHex(int bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < bytes; ++i) {
      const auto b = static_cast<unsigned>(random() & 0xff);
      out += kHex[b >> 4];
      out += kHex[b & 0xf];
    }
    return out;
  }
  std::string uuid() {
    const std::string h = randomHex(16);
    // Lays 32 random hex digits out as 8-4-4-4-12, putting a '4' version digit and an 'a' variant
    // digit in place of the characters at positions 12 and 16.
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-4" + h.substr(13, 3) + "-a" + h.substr(17, 3) +
           "-" + h.substr(20, 12);
  }
  std::string randomBytes(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += static_cast<char>(random() & 0xff);
    return out;
  }
};

Reply CarCloud::Impl::answer(const Target& target, const httplib::Request& req, DateTime t) {
  advanceAll(t);
  switch (target.route) {
    case Route::Login:
      return login(parseForm(req.body), t);
    case Route::GetJwt:
      return getJwt(parseForm(req.body), t);
    default:
      return vehicle(target, req, t);
  }
}

namespace {

// Identity errors always travel as HTTP 200; the error status is only inside the body, as
// "statusCode".
Reply identityError(int statusCode, int errorCode, const std::string& message, DateTime t,
                    const std::string& callId) {
  Json body = Json::object();
  body["callId"] = callId;
  body["errorCode"] = errorCode;
  body["errorMessage"] = message;
  body["apiVersion"] = 2;
  body["statusCode"] = statusCode;
  body["statusReason"] = reasonPhrase(statusCode);
  body["time"] = isoUtcSeconds(t);
  return {200, body};
}

std::string formValue(const std::map<std::string, std::string>& form, const std::string& name) {
  const auto it = form.find(name);
  return it == form.end() ? std::string() : it->second;
}

}  // namespace

Reply CarCloud::Impl::login(const std::map<std::string, std::string>& form, DateTime t) {
  const std::string callId = randomHex(16);
  const std::string apiKey = formValue(form, "ApiKey");
  // The checks run in order: an unknown key fails first, then a key of the wrong country for an
  // existing account, and then an unknown e-mail and a wrong password give the same 403042.
  if (!isIdentityKey(apiKey)) {
    return identityError(400, 400093, "Invalid ApiKey parameter", t, callId);
  }
  const AccountData* account = accountByEmail(formValue(form, "loginId"));
  if (account && identityKeyOfCountry(account->country) != apiKey) {
    return identityError(400, 400093, "Invalid ApiKey parameter", t, callId);
  }
  if (!account || account->password != formValue(form, "password")) {
    return identityError(403, 403042, "Invalid LoginID", t, callId);
  }

  // Tokens past their time are of no use any more; a long demo run keeps no pile of them.
  std::erase_if(loginTokens,
                [&](const auto& e) { return e.second.expires && !t.isBefore(*e.second.expires); });
  // Run only on a successful login, so expired tokens are kept until the next one.
  std::erase_if(idTokens, [&](const auto& e) { return !t.isBefore(e.second.expires); });

  LoginToken token{account->personId, apiKey, std::nullopt};
  const std::string expiration = formValue(form, "sessionExpiration");
  int seconds = 0;
  // A positive "sessionExpiration" in seconds bounds the login token. Anything else, such as a
  // missing value, "0" or "-5", leaves it without an expiry.
  if (std::from_chars(expiration.data(), expiration.data() + expiration.size(), seconds).ec ==
          std::errc() &&
      seconds > 0) {
    token.expires = t.addSeconds(seconds);
  }
  // 48 random bytes encode to exactly 64 base64url characters (384 bits / 6), with no padding.
  const std::string cookie = "st2.s.AcbH" + base64Url(randomBytes(48));
  loginTokens[cookie] = token;

  Json body = Json::object();
  body["callId"] = callId;
  body["errorCode"] = 0;
  body["apiVersion"] = 2;
  body["statusCode"] = 200;
  body["statusReason"] = "OK";
  body["time"] = isoUtcSeconds(t);
  body["UID"] = account->personId;
  body["sessionInfo"]["cookieName"] = "glt_" + apiKey;
  body["sessionInfo"]["cookieValue"] = cookie;
  // The account data comes only when asked for, as the identity service does it.
  if (formValue(form, "include").find("data") != std::string::npos) {
    body["data"]["personId"] = account->personId;
    body["data"]["gigyaDataCenter"] = "eu1.sim";
  }
  return {200, body};
}

Reply CarCloud::Impl::getJwt(const std::map<std::string, std::string>& form, DateTime t) {
  const std::string callId = randomHex(16);
  const std::string apiKey = formValue(form, "ApiKey");
  if (!isIdentityKey(apiKey)) {
    // The same bad-key code as in `login`, but sent with status 403 in the body.
    return identityError(403, 400093, "Invalid ApiKey parameter", t, callId);
  }
  const auto it = loginTokens.find(formValue(form, "login_token"));
  // The login token must exist, must have been issued under this same identity key and must not be
  // past its expiry.
  if (it == loginTokens.end() || it->second.apiKey != apiKey ||
      (it->second.expires && !t.isBefore(*it->second.expires))) {
    return identityError(403, 403005, "Unauthorized user", t, callId);
  }

  const std::string expiration = formValue(form, "expiration");
  int seconds = 0;
  // A missing, zero, negative or unreadable "expiration" falls back to 300 seconds.
  if (std::from_chars(expiration.data(), expiration.data() + expiration.size(), seconds).ec !=
          std::errc() ||
      seconds <= 0) {
    seconds = kDefaultTokenSeconds;
  }
  const std::string& person = it->second.personId;
  const std::int64_t issued = t.microsSinceEpoch() / DateTime::kMicrosPerSecond;
  Json header = Json::object();
  header["alg"] = "RS256";
  header["typ"] = "JWT";
  header["kid"] = "sim";
  Json claims = Json::object();
  claims["iss"] = "https://fidm.sim.voltaro.test/jwt/" + apiKey;
  claims["sub"] = person;
  claims["apiKey"] = apiKey;
  claims["iat"] = issued;
  claims["exp"] = issued + seconds;
  claims["data.personId"] = person;
  claims["data.gigyaDataCenter"] = "eu1.sim";
  // The third part is 64 random bytes, not a signature: the token is valid only because it is
  // looked up in `idTokens`.
  const std::string token = base64Url(jsonText(header)) + "." + base64Url(jsonText(claims)) + "." +
                            base64Url(randomBytes(64));
  // The stored expiry equals the "exp" claim, because both come from `t` plus `seconds`.
  idTokens[token] = IdToken{person, t.addSeconds(seconds)};

  Json body = Json::object();
  body["callId"] = callId;
  body["errorCode"] = 0;
  body["apiVersion"] = 2;
  body["statusCode"] = 200;
  body["statusReason"] = "OK";
  body["time"] = isoUtcSeconds(t);
  body["id_token"] = token;
  return {200, body};
}

Reply CarCloud::Impl::vehicle(const Target& target, const httplib::Request& req, DateTime t) {
  // The checks run in order: a missing apikey gives 401, a wrong one 403, then an unknown or
  // expired id token 401, then a missing country 400 and a country that differs from the account's
  // 400. The country comparison ignores case.
  if (!req.has_header("apikey")) return apiError(401, "the header apikey is missing");
  if (req.get_header_value("apikey") != kVehicleKey) return apiError(403, "unknown apikey");
  const auto token = idTokens.find(req.get_header_value("x-gigya-id_token"));
  if (token == idTokens.end() || !t.isBefore(token->second.expires)) {
    return apiError(401, "the id token is missing, unknown or expired");
  }
  const std::string& person = token->second.personId;
  const std::string country = req.get_param_value("country");
  if (country.empty()) return apiError(400, "the parameter country is missing");
  const AccountData* own = accountWhere(&AccountData::personId, person);
  if (lowerAscii(country) != lowerAscii(own->country)) {
    return apiError(400, "the parameter country does not match the account: " + country);
  }

  // The persons lookup succeeds only for the person in the id token, and it lists exactly one
  // account.
  if (target.route == Route::Persons) {
    if (target.personId != person) return apiError(403, "not the person of the id token");
    const AccountData* account = own;
    Json entry = Json::object();
    entry["accountId"] = account->accountId;
    entry["accountType"] = "MYDACIA";
    entry["accountStatus"] = "ACTIVE";
    entry["country"] = country;
    Json body = Json::object();
    body["personId"] = person;
    body["type"] = "I";
    body["country"] = country;
    body["accounts"] = Json::array({entry});
    return {200, body};
  }

  // The account must exist, must belong to the token's person and must list the VIN, so each
  // failure gets its own 404 or 403.
  const AccountData* account = accountWhere(&AccountData::accountId, target.accountId);
  if (!account) return apiError(404, "unknown account " + target.accountId);
  if (account->personId != person) return apiError(403, "not an account of the id token");
  if (std::find(account->vins.begin(), account->vins.end(), target.vin) == account->vins.end()) {
    return apiError(404, "unknown vehicle " + target.vin);
  }
  // Cannot miss once the VIN is in the account's list, because `addCar` fills both together.
  SimCar& car = cars.at(target.vin);
  const auto carAnswer = [&](Json attributes) {
    Json body = Json::object();
    body["data"]["type"] = "Car";
    body["data"]["id"] = target.vin;
    body["data"]["attributes"] = std::move(attributes);
    return Reply{200, body};
  };
  switch (target.route) {
    case Route::BatteryStatus:
      return carAnswer(car.batteryAttributes(t));
    case Route::Cockpit:
      return carAnswer(car.cockpitAttributes());
    case Route::Location:
      return carAnswer(car.locationAttributes());
    case Route::HvacStatus:
      return carAnswer(car.hvacAttributes());
    case Route::ChargePauseResume:
      return chargePauseResume(car, req, t);
    case Route::HvacStart:
      return hvacStart(car, req, t);
    default:
      return apiError(404, "no such resource");
  }
}

namespace {

// The attributes of a command body {"data":{"type":TYPE,"attributes":{...}}}, or null.
const Json* commandAttributes(const Json& body, const char* type) {
  // Each key is checked with `contains` before it is read, because a const Json must not be
  // indexed with a missing key.
  if (!body.is_object() || !body.contains("data") || !body["data"].is_object()) return nullptr;
  const Json& data = body["data"];
  if (!data.contains("type") || data["type"] != type) return nullptr;
  if (!data.contains("attributes") || !data["attributes"].is_object()) return nullptr;
  return &data["attributes"];
}

bool isCommandContentType(const httplib::Request& req) {
  // A prefix test on the lowercased value, so "application/vnd.api+json; charset=utf-8" also
  // passes.
  return lowerAscii(req.get_header_value("Content-Type")).rfind("application/vnd.api+json", 0) == 0;
}

}  // namespace

Reply CarCloud::Impl::chargePauseResume(SimCar& car, const httplib::Request& req, DateTime t) {
  if (!isCommandContentType(req)) return apiError(415, "expected application/vnd.api+json");
  // Parsing without exceptions: invalid JSON becomes a discarded value, which is not an object, so
  // it ends in the 400 below.
  const Json body = Json::parse(req.body, nullptr, false);
  const Json* attributes = commandAttributes(body, "ChargePauseResume");
  if (!attributes || !attributes->contains("action") || !(*attributes)["action"].is_string()) {
    return apiError(400, "expected a ChargePauseResume with an action");
  }
  const std::string action = (*attributes)["action"].get<std::string>();
  if (action == "pause") {
    car.pause();
  } else if (action == "resume") {
    car.resume();
  } else {
    return apiError(400, "unknown action " + action);
  }
  // Recorded only after a valid action has changed the car; a rejected command leaves no entry.
  commands[car.vin()].push_back({t, action, {}});
  Json answer = Json::object();
  answer["data"]["type"] = "ChargePauseResume";
  answer["data"]["id"] = uuid();
  // The reply echoes the request's attributes under a fresh random id.
  answer["data"]["attributes"] = *attributes;
  return {200, answer};
}

Reply CarCloud::Impl::hvacStart(SimCar& car, const httplib::Request& req, DateTime t) {
  if (!isCommandContentType(req)) return apiError(415, "expected application/vnd.api+json");
  const Json body = Json::parse(req.body, nullptr, false);
  const Json* attributes = commandAttributes(body, "HvacStart");
  if (!attributes || attributes->value("action", Json()) != "start") {
    return apiError(400, "expected an HvacStart with the action start");
  }
  const Json temperature = attributes->value("targetTemperature", Json());
  // The temperature must be a JSON string holding a number, such as "21"; the JSON number 21 is
  // refused.
  if (!temperature.is_string() || !isNumberText(temperature.get<std::string>())) {
    return apiError(400, "targetTemperature must be a number in a text");
  }
  car.startClimate(t);
  commands[car.vin()].push_back({t, "hvac-start", temperature.get<std::string>()});
  Json answer = Json::object();
  answer["data"]["type"] = "HvacStart";
  answer["data"]["id"] = uuid();
  answer["data"]["attributes"] = *attributes;
  return {200, answer};
}

// `impl_` is built in the initializer list, before `startServing` lets request handlers reach it.
CarCloud::CarCloud(int port)
    : SimServer(Style{
          .keepAliveSeconds = kKeepAliveSeconds,
          .errorNote = "The server cannot answer this request right now.",
          .notJsonPage = "<html><body><p>Down for maintenance, back soon.</p></body></html>\n"}),
      impl_(std::make_unique<Impl>()) {
  startServing(port);
}

CarCloud::~CarCloud() {
  // Stops serving before the members are destroyed, so no handler runs against a freed `impl_`.
  stopServing();
}

SimServer::Routed CarCloud::route(const httplib::Request& req) {
  const std::vector<std::string> segments = pathSegments(req.target);
  if (isTileRequest(req.method, segments)) {
    // Tile replies depend only on the path, so they take no lock.
    return {static_cast<int>(Route::Tile), [segments] { return tileReply(segments); }};
  }
  const std::optional<Target> target = matchTarget(req.method, segments);
  if (!target) {
    // No route number is returned here, so faults set for a single route do not apply to unmatched
    // requests.
    return {std::nullopt,
            [&req] { return apiError(404, "no such resource: " + req.method + " " + req.path); }};
  }
  // The matched target is copied into the closure. The work happens when the closure runs, under
  // the lock, at the time it runs.
  return {static_cast<int>(target->route), [this, &req, target = *target] {
            std::lock_guard lock(impl_->mutex);
            return impl_->answer(target, req, nowUtc());
          }};
}

void CarCloud::dropAttribute(Json& body, const std::string& attribute) const {
  // Removes the attribute from "data"."attributes" when the body has that shape, and from the top
  // level otherwise.
  Json* data = body.contains("data") ? &body["data"] : nullptr;
  if (data && data->is_object() && data->contains("attributes") &&
      (*data)["attributes"].is_object()) {
    (*data)["attributes"].erase(attribute);
  } else {
    body.erase(attribute);
  }
}

std::string CarCloud::identityApiKey(const std::string& country) {
  // Shaped like the real keys: a digit, "_", then letters, digits, "-" and "_", 65 in all.
  static constexpr std::string_view kFill =
      "VoltaroSimulatedIdentityServiceKeyForTestsAndDemosOnly0123456789";
  const std::string head = "3_sim-" + country + "-";
  // The key is always 65 characters long: "3_sim-DE-" has 9 characters, so 56 are taken from the
  // fill.
  return head + std::string(kFill.substr(0, 65 - head.size()));
}

std::string CarCloud::vehicleApiKey() {
  return kVehicleKey;
}

void CarCloud::writeSettingsFile(const std::string& path) const {
  const ServiceSettings s = settings();
  Json j = Json::object();
  j["gigyaServer1Url"] = s.gigyaServer1Url;
  j["gigyaServer2Url"] = s.gigyaServer2Url;
  j["kamereonRootUrl"] = s.kamereonRootUrl;
  j["gigyaApiKeys"] = s.gigyaApiKeys;
  j["kamereonApiKey"] = s.kamereonApiKey;
  j["tileServerUrl"] = s.tileServerUrl;
  // The file is written under a temporary name and renamed into place, so a reader sees either the
  // old file or the complete new one.
  const std::string temporary = path + ".tmp";
  {
    // The inner block closes the stream before the rename.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << j.dump(2) << "\n";
    if (!out) throw std::runtime_error("cannot write " + temporary);
  }
  std::filesystem::rename(temporary, path);
}

ServiceSettings CarCloud::settings() const {
  // Starts from the defaults and points every service address at this server; the identity keys
  // are replaced with exactly the five simulated ones.
  ServiceSettings s = ServiceSettings::defaults();
  s.gigyaServer1Url = baseUrl() + "/lb";
  s.gigyaServer2Url = baseUrl() + "/accounts";
  s.kamereonRootUrl = baseUrl() + "/kamereon";
  s.gigyaApiKeys.clear();
  for (const char* country : kCountries) s.gigyaApiKeys[country] = identityApiKey(country);
  s.kamereonApiKey = kVehicleKey;
  s.tileServerUrl = baseUrl() + "/tiles";
  return s;
}

CarCloud::Account CarCloud::addAccount(const std::string& email, const std::string& password,
                                       const std::string& country) {
  std::lock_guard lock(impl_->mutex);
  // The duplicate check ignores case, so "A@x" and "a@x" cannot both exist. The e-mail is stored
  // in lower case but returned as given.
  if (impl_->accountByEmail(email)) throw std::invalid_argument("account exists: " + email);
  Impl::AccountData data{lowerAscii(email), password, impl_->uuid(), impl_->uuid(), country, {}};
  impl_->accounts.push_back(data);
  return {email, data.personId, data.accountId};
}

void CarCloud::addCar(const std::string& email, const std::string& vin, double levelPercent,
                      bool plugged) {
  std::lock_guard lock(impl_->mutex);
  Impl::AccountData* account = impl_->accountByEmail(email);
  if (!account) throw std::out_of_range("no account " + email);
  if (impl_->cars.count(vin)) throw std::invalid_argument("car exists: " + vin);
  const DateTime t = nowUtc();
  // Existing cars are brought up to `t` first, so all cars share the same current time once the
  // new car starts at `t`.
  impl_->advanceAll(t);
  impl_->cars.emplace(vin, SimCar(vin, levelPercent, plugged, t));
  account->vins.push_back(vin);
}

CarState CarCloud::car(const std::string& vin) const {
  std::lock_guard lock(impl_->mutex);
  // This is a const method, but it still advances the cars to now, because the state sits behind
  // the `impl_` pointer.
  const SimCar& c = impl_->carAt(vin, nowUtc());
  return CarState{c.vin(),
                  c.level(),
                  c.plugged(),
                  c.paused(),
                  c.charging(),
                  c.powerKw(),
                  c.reportedPlugStatus(),
                  c.remainingMinutes(),
                  c.mileageKm(),
                  c.latitude(),
                  c.longitude(),
                  c.direction(),
                  c.climateOn()};
}

void CarCloud::setBatteryLevel(const std::string& vin, double percent) {
  std::lock_guard lock(impl_->mutex);
  impl_->carAt(vin, nowUtc()).setLevel(percent);
}

void CarCloud::setPlugged(const std::string& vin, bool plugged) {
  std::lock_guard lock(impl_->mutex);
  impl_->carAt(vin, nowUtc()).setPlugged(plugged);
}

void CarCloud::setReportedPlugStatus(const std::string& vin, std::optional<int> code) {
  std::lock_guard lock(impl_->mutex);
  impl_->carAt(vin, nowUtc()).setReportedPlugStatus(code);
}

void CarCloud::setReportedRemainingTime(const std::string& vin, std::optional<int> minutes) {
  std::lock_guard lock(impl_->mutex);
  impl_->carAt(vin, nowUtc()).setReportedRemainingTime(minutes);
}

void CarCloud::setReportsFullWhileCharging(const std::string& vin, bool on) {
  std::lock_guard lock(impl_->mutex);
  impl_->carAt(vin, nowUtc()).setReportsFullWhileCharging(on);
}

void CarCloud::setChargePower(const std::string& vin, double kw) {
  std::lock_guard lock(impl_->mutex);
  impl_->carAt(vin, nowUtc()).setPowerKw(kw);
}

void CarCloud::setMileage(const std::string& vin, double km) {
  std::lock_guard lock(impl_->mutex);
  impl_->carAt(vin, nowUtc()).setMileageKm(km);
}

void CarCloud::setPosition(const std::string& vin, double latitude, double longitude,
                           std::optional<std::string> direction) {
  std::lock_guard lock(impl_->mutex);
  const DateTime t = nowUtc();
  impl_->carAt(vin, t).setPosition(latitude, longitude, std::move(direction), t);
}

void CarCloud::setClimateRun(const std::string& vin, std::chrono::minutes run) {
  std::lock_guard lock(impl_->mutex);
  impl_->carAt(vin, nowUtc()).setClimateRun(run);
}

std::vector<ReceivedCommand> CarCloud::commands(const std::string& vin) const {
  std::lock_guard lock(impl_->mutex);
  // Throws for an unknown VIN and brings the cars up to now, even though the command list itself
  // is not time-dependent.
  impl_->carAt(vin, nowUtc());
  const auto it = impl_->commands.find(vin);
  return it == impl_->commands.end() ? std::vector<ReceivedCommand>() : it->second;
}

void CarCloud::setFault(Route route, Fault fault) {
  setFaultAt(static_cast<int>(route), std::move(fault));
}

void CarCloud::setFaultForAll(Fault fault) {
  // `kAllRoutes` takes the place of a route number for a fault that applies to every route.
  setFaultAt(kAllRoutes, std::move(fault));
}

void CarCloud::clearFault(Route route) {
  clearFaultAt(static_cast<int>(route));
}

std::vector<DateTime> CarCloud::batteryReadTimes() const {
  std::vector<DateTime> times;
  for (const auto& r : requests()) {
    // A battery read is recognized by its path alone, in the order `requests()` lists them.
    if (r.target.find("/battery-status") != std::string::npos) times.push_back(r.at);
  }
  return times;
}

// The largest number of times that fit in a window shorter than `seconds`, starting from each time
// in turn. The count for a start stops at the first time outside the window, so it gives windows
// only when the times ascend. Example: times 0, 10 and 50 s give 2 for 30 seconds and 3 for 60
// seconds.
int mostWithin(const std::vector<DateTime>& times, int seconds) {
  int most = 0;
  for (size_t i = 0; i < times.size(); ++i) {
    int n = 0;
    for (size_t k = i; k < times.size() && times[k].secondsSince(times[i]) < seconds; ++k) ++n;
    most = std::max(most, n);
  }
  return most;
}

}  // namespace voltaro::sim
