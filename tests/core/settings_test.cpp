/*
 * Checks the service settings: ServiceSettings::defaults supplies fixed login URLs, API keys per
 * country and an HTTP timeout, and ServiceSettings::loadFile reads a JSON file that replaces only
 * the keys it names while every other value keeps its default. Files that cannot be used throw
 * SettingsError, and the message names both the file's path and the key at fault. Each test writes
 * its file into the system temp directory with writeTemp and deletes it afterwards.
 */
#include "core/support/settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace voltaro {
namespace {

using ::testing::HasSubstr;

// Overwrites any file of the same name. The ofstream is a temporary, so it is closed and flushed
// at the end of the statement, before the path is returned and read.
std::string writeTemp(const std::string& name, const std::string& content) {
  const auto path = std::filesystem::temp_directory_path() / name;
  std::ofstream(path) << content;
  return path.string();
}

TEST(ServiceSettings, DefaultsAreTheCarMakersPublicValues) {
  const auto s = ServiceSettings::defaults();
  EXPECT_EQ(s.loginServerUrl(1), "https://lb.eu1.gigya.com");
  // Index 0 gives the same URL as index 1, and index 2 gives a different host.
  EXPECT_EQ(s.loginServerUrl(0), "https://lb.eu1.gigya.com");
  EXPECT_EQ(s.loginServerUrl(2), "https://accounts.eu1.gigya.com");
  EXPECT_EQ(s.kamereonRootUrl, "https://api-wired-prod-1-euw1.wrd-aws.com");
  EXPECT_EQ(s.gigyaApiKeyFor("GB"),
            "3_e8d4g4SE_Fo8ahyHwwP7ohLGZ79HKNN2T8NjQqoNnk6Epj6ilyYwKdHUyCw3wuxz");
  // Any other country, and a code in the wrong case, use the key of "DE".
  EXPECT_EQ(s.gigyaApiKeyFor("FR"), s.gigyaApiKeyFor("DE"));
  EXPECT_EQ(s.gigyaApiKeyFor("de"), s.gigyaApiKeyFor("DE"));
  EXPECT_EQ(s.httpTimeoutSeconds, 60);
}

TEST(ServiceSettings, OverrideFileReplacesOnlyWhatItNames) {
  const auto path = writeTemp("voltaro-settings-ok.json",
                              R"({"gigyaServer1Url":"http://127.0.0.1:8080",
                                  "gigyaApiKeys":{"AT":"3_test"},"httpTimeoutSeconds":2})");
  // The file names only server 1, the key for "AT" and the timeout. The second server and the key
  // for "SE" must still equal the defaults.
  const auto s = ServiceSettings::loadFile(path);
  EXPECT_EQ(s.loginServerUrl(1), "http://127.0.0.1:8080");
  EXPECT_EQ(s.loginServerUrl(2), "https://accounts.eu1.gigya.com");
  EXPECT_EQ(s.gigyaApiKeyFor("AT"), "3_test");
  EXPECT_EQ(s.gigyaApiKeyFor("SE"), ServiceSettings::defaults().gigyaApiKeyFor("SE"));
  EXPECT_EQ(s.httpTimeoutSeconds, 2);
  std::remove(path.c_str());
}

TEST(ServiceSettings, BadFilesAreRefusedNamingFileAndKey) {
  struct Case {
    const char* content;
    const char* mentions;
  };
  // Each case pairs a file's content with text the error must contain. The cases cover content
  // that is not an object, a value of the wrong type, a zero timeout, a nested key reported by its
  // dotted path, and a key the settings do not know.
  const Case cases[] = {
      {"{not json", "not a JSON object"},
      {"[1,2]", "not a JSON object"},
      {R"({"kamereonRootUrl":5})", "kamereonRootUrl"},
      {R"({"gigyaApiKeys":{"DE":1}})", "gigyaApiKeys.DE"},
      {R"({"httpTimeoutSeconds":"60"})", "httpTimeoutSeconds"},
      {R"({"httpTimeoutSeconds":0})", "httpTimeoutSeconds"},
      {R"({"kamereonRootUrl":"http://127.0.0.1:1","kamereonApiKy":"x"})", "kamereonApiKy"},
  };
  for (const auto& c : cases) {
    // Every case reuses the same file name and removes the file before the next case.
    const auto path = writeTemp("voltaro-settings-bad.json", c.content);
    try {
      ServiceSettings::loadFile(path);
      ADD_FAILURE() << "accepted " << c.content;
    } catch (const SettingsError& e) {
      EXPECT_THAT(e.what(), HasSubstr(path)) << c.content;
      EXPECT_THAT(e.what(), HasSubstr(c.mentions)) << c.content;
    }
    std::remove(path.c_str());
  }
  // A file that does not exist is refused with the same error type.
  EXPECT_THROW(ServiceSettings::loadFile("/nonexistent/voltaro.json"), SettingsError);
}

}  // namespace
}  // namespace voltaro
