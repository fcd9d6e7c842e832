// The texts and addresses the cloud client builds from answers and records, without a server.
#include <gtest/gtest.h>

#include "core/cloud/dacia_login_service.h"
#include "core/cloud/daciabefehle.h"
#include "core/support/settings.h"
#include "core/support/text.h"

namespace voltaro {
namespace {

TEST(ExtrahiereFehlerMeldung, TurnsFailedAnswersIntoShortTexts) {
  const std::string notJson300 = "<" + std::string(299, 'x');
  const std::string umlautsNotJson = std::string(150, 'a') + "ÄÖÜ";
  struct Case {
    int status;
    const char* reason;
    std::string body;
    std::string expected;
  };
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
    http::Response r;
    r.status = c.status;
    r.reasonPhrase = c.reason;
    r.body = c.body;
    EXPECT_EQ(DaciaLoginService::extrahiereFehlerMeldung(r), c.expected) << c.body;
  }
}

TEST(CloudTexts, FormBodiesAndUrlComponentsAreEncoded) {
  EXPECT_EQ(http::formEncode({{"loginId", "max mustermann@example.com"}, {"password", "ä&=+/ ?"}}),
            "loginId=max+mustermann%40example.com&password=%C3%A4%26%3D%2B%2F+%3F");
  EXPECT_EQ(http::encodeComponent("VF1 A/../B?x"), "VF1%20A%2F..%2FB%3Fx");
}

TEST(CloudTexts, CommandUrlsFollowTheVehicleApiLayout) {
  ServiceSettings settings = ServiceSettings::defaults();
  settings.kamereonRootUrl = "https://root";
  installServiceSettings(settings);
  auto profile = AutoProfile::createShared();
  profile->daciaAnmeldedaten.accountId = "A";
  profile->daciaAnmeldedaten.vin = "V";
  profile->daciaAnmeldedaten.country = "DE";
  struct NoSave : AutoProfileSaver {
    QCoro::Task<> saveAutoProfile(std::shared_ptr<AutoProfile>) override { co_return; }
  } saver;
  const DaciaBefehle befehle(profile, saver);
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
  installServiceSettings(ServiceSettings::defaults());
}

TEST(CloudTexts, RealNumbersInLogLinesKeepOneDecimal) {
  const std::pair<double, const char*> cases[] = {{1.0, "1.0"}, {0.3, "0.3"},   {14.5, "14.5"},
                                                  {0.0, "0.0"}, {-1.0, "-1.0"}, {1e21, "1e+21"}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(text::decimal(value), expected);
}

}  // namespace
}  // namespace voltaro
