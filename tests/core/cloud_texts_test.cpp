// The texts and addresses the cloud client builds from answers and records, without a server.
#include <gtest/gtest.h>

#include "core/cloud/cloud_parsers.h"
#include "core/cloud/dacia_login_service.h"
#include "core/cloud/daciabefehle.h"
#include "core/support/settings.h"
#include "core/support/text.h"

namespace voltaro {
namespace {

TEST(ExtrahiereFehlerMeldung, TurnsFailedAnswersIntoShortTexts) {
  // A 300-character body starting with "<"; only its first 100 characters are kept.
  const std::string notJson300 = "<" + std::string(299, 'x');
  // Exactly 100 plain characters come before the umlauts, so the cut falls in the ASCII part.
  const std::string umlautsNotJson = std::string(150, 'a') + "ÄÖÜ";
  struct Case {
    int status;
    const char* reason;
    std::string body;
    std::string expected;
  };
  // The table shows these rules. An HTML h1 wins over h2. Headings match in any case, with
  // attributes, trimmed at the ends but keeping inner newlines. A "error" key wins over "message",
  // and a non-string error is given as its JSON text. JSON with neither key gets a fixed text.
  // Non-JSON bodies keep 100 characters and always gain "...", even "short".
  const Case cases[] = {
      {503, "Service Unavailable",
       "<html><body><h1>Service Unavailable</h1><h2>later</h2></body></html>",
       "HTTP 503: Service Unavailable"},
      {429, "Too Many Requests", "  <H2 class=\"x\">\n Too many\n requests </h2>",
       "HTTP 429: Too many\n requests"},
      {500, "Internal Server Error", "no heading here", "HTTP 500: Internal Server Error"},
      {400, "Bad Request", R"({"message":"bad"})", "bad"},
      {401, "Unauthorized", R"({"error":"invalid token","message":"ignored"})", "invalid token"},
      {403, "Forbidden", R"({"error":{"code":7}})", R"({"code":7})"},
      {404, "Not Found", R"({"detail":"nothing"})",
       "HTTP 404: JSON-Antwort, aber keine Fehlermeldung gefunden."},
      {400, "Bad Request", notJson300,
       "HTTP 400: Body ist kein JSON. " + notJson300.substr(0, 100) + "..."},
      {400, "Bad Request", "short", "HTTP 400: Body ist kein JSON. short..."},
      {400, "Bad Request", umlautsNotJson,
       "HTTP 400: Body ist kein JSON. " + std::string(100, 'a') + "..."},
  };
  for (const auto& c : cases) {
    // Only status, reason and body are set; nothing else of the response is used.
    http::Response r;
    r.status = c.status;
    r.reasonPhrase = c.reason;
    r.body = c.body;
    EXPECT_EQ(DaciaLoginService::extrahiereFehlerMeldung(r), c.expected) << c.body;
  }
}

TEST(CloudTexts, FormBodiesAndUrlComponentsAreEncoded) {
  // Form encoding turns a space into +, @ into %40, and ä into its two UTF-8 bytes, and escapes &
  // = + / ?.
  EXPECT_EQ(http::formEncode({{"loginId", "max mustermann@example.com"}, {"password", "ä&=+/ ?"}}),
            "loginId=max+mustermann%40example.com&password=%C3%A4%26%3D%2B%2F+%3F");
  // Component encoding gives %20 for a space and escapes / and ?, but leaves the dots, so the path
  // stays a single segment.
  EXPECT_EQ(http::encodeComponent("VF1 A/../B?x"), "VF1%20A%2F..%2FB%3Fx");
}

TEST(CloudTexts, CommandUrlsFollowTheVehicleApiLayout) {
  ServiceSettings settings = ServiceSettings::defaults();
  settings.kamereonRootUrl = "https://root";
  // Installs the settings process-wide. The defaults are put back at the end, and EXPECT failures
  // do not abort, so that line still runs.
  installServiceSettings(settings);
  auto profile = AutoProfile::createShared();
  profile->daciaAnmeldedaten.accountId = "A";
  profile->daciaAnmeldedaten.vin = "V";
  profile->daciaAnmeldedaten.country = "DE";
  // A saver that does nothing, since building URLs never saves.
  struct NoSave : AutoProfileSaver {
    QCoro::Task<> saveAutoProfile(std::shared_ptr<AutoProfile>) override { co_return; }
  } saver;
  const DaciaBefehle befehle(profile, saver);
  // The path layout depends on both arguments: "2" with battery-status gives car-adapter/v2/cars,
  // "1" with charge gives kcm/v1/vehicles, and "1" with cockpit gives car-adapter/v1/cars.
  EXPECT_EQ(befehle.befehlsUrl("2", "battery-status"),
            "https://root/commerce/v1/accounts/A/kamereon/kca/car-adapter/v2/cars/V/"
            "battery-status?country=DE");
  EXPECT_EQ(befehle.befehlsUrl("1", "charge/pause-resume"),
            "https://root/commerce/v1/accounts/A/kamereon/kcm/v1/vehicles/V/"
            "charge/pause-resume?country=DE");
  // A VIN typed with a slash cannot reach another path of the vehicle API.
  profile->daciaAnmeldedaten.vin = "V/../../x";
  EXPECT_EQ(befehle.befehlsUrl("1", "cockpit"),
            "https://root/commerce/v1/accounts/A/kamereon/kca/car-adapter/v1/cars/"
            "V%2F..%2F..%2Fx/cockpit?country=DE");
  // Restores the defaults so the root URL set above does not reach other tests.
  installServiceSettings(ServiceSettings::defaults());
}

TEST(CloudTexts, RealNumbersInLogLinesKeepOneDecimal) {
  const std::pair<double, const char*> cases[] = {{1.0, "1.0"}, {0.3, "0.3"},   {14.5, "14.5"},
                                                  {0.0, "0.0"}, {-1.0, "-1.0"}, {1e21, "1e+21"}};
  // One decimal even for whole numbers, but very large values switch to exponent form.
  for (const auto& [value, expected] : cases) EXPECT_EQ(text::decimal(value), expected);
}

// The text of the exception that `read` throws, or "no exception".
template <class F>
std::string thrown(F read) {
  // Anything thrown that is not a std::exception escapes this helper. A normal return gives "no
  // exception", which matches no expected text.
  try {
    read();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no exception";
}

TEST(CloudAnswers, LoginAnswerGivesTokenAndPersonOrTheRefusal) {
  const LoginAnswer accepted = readLoginAnswer(
      R"({"statusCode":200,"sessionInfo":{"cookieValue":"st2.abc"},"data":{"personId":42}})");
  EXPECT_FALSE(accepted.refusal);
  EXPECT_EQ(accepted.loginToken, "st2.abc");
  // The JSON number 42 becomes the string "42".
  EXPECT_EQ(accepted.personId, "42") << "a number is taken as its JSON text";

  // A missing statusCode shows as "null". A statusCode sent as the string "200" does not count as
  // success. Non-object bodies such as null and [] are refusals, not exceptions.
  const std::pair<const char*, const char*> refusals[] = {
      {R"({"statusCode":403,"errorCode":403042,"errorMessage":"Invalid LoginID"})",
       "gigya1 Fehler: Invalid LoginID (Code: 403)"},
      {R"({"errorMessage":"Account locked"})", "gigya1 Fehler: Account locked (Code: null)"},
      {R"({"statusCode":"200","sessionInfo":{"cookieValue":"x"}})",
       "gigya1 Fehler: Unbekannter JSON-Fehler (Code: 200)"},
      {"null", "gigya1 Fehler: Unbekannter JSON-Fehler (Code: null)"},
      {"[]", "gigya1 Fehler: Unbekannter JSON-Fehler (Code: null)"},
  };
  for (const auto& [body, text] : refusals) {
    EXPECT_EQ(readLoginAnswer(body).refusal, std::optional<std::string>(text)) << body;
  }

  // These throw instead of refusing: a non-JSON body, a missing sessionInfo, and a null personId.
  const std::pair<const char*, const char*> unusable[] = {
      {"<html>Wartung</html>", "gigya1: Antwort ist kein JSON"},
      {R"({"statusCode":200,"data":{"personId":"p"}})", "Antwort ohne sessionInfo"},
      {R"({"statusCode":200,"sessionInfo":{"cookieValue":"x"},"data":{"personId":null}})",
       "Antwort ohne data.personId"},
  };
  for (const auto& [body, text] : unusable) {
    EXPECT_EQ(thrown([&] { readLoginAnswer(body); }), text) << body;
  }
}

TEST(CloudAnswers, TokenAnswerGivesTheVehicleToken) {
  // Every answer arrives as HTTP 200; only the statusCode inside the body differs.
  const auto answer = [](const char* body) {
    http::Response r;
    r.status = 200;
    r.reasonPhrase = "OK";
    r.body = body;
    return r;
  };
  EXPECT_EQ(readJwtAnswer(answer(R"({"statusCode":200,"id_token":"eyJ.x.y"})")).idToken, "eyJ.x.y");
  EXPECT_EQ(readJwtAnswer(answer(R"({"statusCode":403,"message":"Token expired"})")).refusal,
            std::optional<std::string>("gigya2 Fehler: Token expired"));
  // A statusCode of 500 with no message gives a refusal. Its text carries the response's HTTP 200
  // and the fallback text of extrahiereFehlerMeldung.
  EXPECT_EQ(readJwtAnswer(answer(R"({"statusCode":500})")).refusal,
            std::optional<std::string>(
                "gigya2 Fehler: HTTP 200: JSON-Antwort, aber keine Fehlermeldung gefunden."));
  // A 200 without id_token throws, and so does an empty body, as non-JSON.
  EXPECT_EQ(thrown([&] { readJwtAnswer(answer(R"({"statusCode":200})")); }),
            "Antwort ohne id_token");
  EXPECT_EQ(thrown([&] { readJwtAnswer(answer("")); }), "gigya2: Antwort ist kein JSON");
}

TEST(CloudAnswers, PersonLookupGivesTheFirstAccount) {
  // Only the first account is taken when several are listed.
  EXPECT_EQ(readAccountId(R"({"accounts":[{"accountId":"acc-1"},{"accountId":"acc-2"}]})"),
            "acc-1");
  // An empty array, an object in place of the array, and a missing key all give the same text;
  // only a first entry without accountId gives its own.
  const std::pair<const char*, const char*> unusable[] = {
      {R"({"accounts":[]})", "Antwort ohne accounts"},
      {R"({"accounts":{"accountId":"acc-1"}})", "Antwort ohne accounts"},
      {R"({"personId":"p"})", "Antwort ohne accounts"},
      {R"({"accounts":[{"accountStatus":"ACTIVE"}]})", "Antwort ohne accountId"},
      {"Service Unavailable", "kamereon: Antwort ist kein JSON"},
  };
  for (const auto& [body, text] : unusable) {
    EXPECT_EQ(thrown([&] { readAccountId(body); }), text) << body;
  }
}

TEST(CloudAnswers, VehicleReadsTakeTheRecordFromItsAttributes) {
  const BatteryStatus battery = readVehicleRecord<BatteryStatus>(
      R"({"data":{"type":"Car","id":"VF1","attributes":{"timestamp":"2026-12-15T19:58:10Z",)"
      R"("batteryLevel":57,"batteryAutonomy":140,"plugStatus":1,"chargingStatus":1.0,)"
      R"("chargingRemainingTime":95}}})");
  EXPECT_EQ(battery.batteryLevel, 57);
  EXPECT_EQ(battery.plugStatus, 1);
  EXPECT_EQ(battery.chargingStatus, 1.0);
  EXPECT_EQ(battery.chargingRemainingTime, 95);
  // Mileage from data.attributes loses its fraction: 12345.6 gives 12345.
  EXPECT_EQ(readVehicleRecord<Cockpit>(R"({"data":{"attributes":{"totalMileage":12345.6}}})")
                .totalMileage,
            12345);
  // Without data.attributes the read throws, whether attributes is missing, an errors document
  // comes back, or the body is HTML.
  for (const char* body :
       {R"({"data":{"type":"Car"}})", R"({"errors":[{"errorCode":"err"}]})", "<html></html>"}) {
    EXPECT_ANY_THROW(readVehicleRecord<Cockpit>(body)) << body;
  }
}

// Answers as the real vehicle API gives them for a parked car: keys missing, keys of its own,
// a time with an offset, a charging status of -1.0, a null heading.
TEST(CloudAnswers, RecordedAnswersOfAParkedCarAreRead) {
  // Extra keys are ignored, a missing chargingRemainingTime reads as 0, and -1.0 is kept. 20:58:10
  // at +01:00 becomes 19:58:10 in UTC.
  const BatteryStatus battery = readVehicleRecord<BatteryStatus>(
      R"({"data":{"type":"Car","id":"VF1","attributes":{"timestamp":"2026-12-15T20:58:10+01:00",)"
      R"("batteryLevel":57,"batteryTemperature":20,"batteryAutonomy":140,"batteryCapacity":0,)"
      R"("plugStatus":0,"chargingStatus":-1.0}}})");
  EXPECT_EQ(battery.batteryLevel, 57);
  EXPECT_EQ(battery.chargingStatus, -1.0);
  EXPECT_EQ(battery.chargingRemainingTime, 0);
  EXPECT_EQ(battery.timestamp, DateTime::fromUtc(2026, 12, 15, 19, 58, 10));
  EXPECT_TRUE(battery.timestamp.isUtc());

  const Location location = readVehicleRecord<Location>(
      R"({"data":{"attributes":{"gpsLatitude":52.5,"gpsLongitude":13.4,"gpsDirection":null,)"
      R"("lastUpdateTime":"2026-12-15T19:00:00Z"}}})");
  EXPECT_EQ(location.gpsDirection, std::nullopt);
  // Empty attributes give hvacStatus "off".
  const HvacStatus hvac = readVehicleRecord<HvacStatus>(R"({"data":{"attributes":{}}})");
  EXPECT_EQ(hvac.hvacStatus, "off");

  // A missing battery level throws RecordError, unlike a missing remaining time.
  EXPECT_THROW(readVehicleRecord<BatteryStatus>(
                   R"({"data":{"attributes":{"plugStatus":0,"chargingStatus":0.0}}})"),
               RecordError)
      << "the battery level must be there";
}

}  // namespace
}  // namespace voltaro
