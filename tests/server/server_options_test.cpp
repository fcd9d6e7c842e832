// voltaro-server's command line.
#include <gtest/gtest.h>

#include "server/server_options.h"

namespace voltaro::server {
namespace {

TEST(ServerOptionsTest, ListensOnTheLoopbackAddressUnlessTold) {
  const ServerOptions defaults = parseServerOptions({});
  EXPECT_EQ(defaults.host, "127.0.0.1");
  EXPECT_EQ(defaults.port, 8470);

  const ServerOptions v6 = parseServerOptions({"--listen", "[::1]:9000", "--db", "/tmp/x.db"});
  EXPECT_EQ(v6.host, "::1");
  EXPECT_EQ(v6.port, 9000);
  EXPECT_EQ(keyFileFor(v6.databaseFile), "/tmp/x.db.key");
}

TEST(ServerOptionsTest, UnreadableCommandLinesAreRefused) {
  const std::vector<std::vector<std::string>> cases = {
      {"--listen", "8470"},
      {"--listen", ":8470"},
      {"--listen", "0.0.0.0:65536"},
      {"--listen", "127.0.0.1:80x"},
      {"--token-lifetime", "0"},
      {"--min-client-build", "-1"},
      {"--db"},
      {"--bogus", "1"},
  };
  for (const auto& arguments : cases) {
    EXPECT_THROW(parseServerOptions(arguments), OptionsError) << arguments.front();
  }
}

}  // namespace
}  // namespace voltaro::server

namespace voltaro::server {
namespace {

TEST(ServerOptionsTest, AutomationAndWebhookOptions) {
  EXPECT_EQ(parseServerOptions({}).automation, ServerOptions::Automation::EveryMinute);
  EXPECT_EQ(parseServerOptions({"--automation", "signal"}).automation,
            ServerOptions::Automation::OnSignal);
  EXPECT_EQ(parseServerOptions({"--automation", "off"}).automation, ServerOptions::Automation::Off);

  // The user name ends at the first "=": the address may hold more of them.
  const auto set = parseServerOptions(
      {"--set-webhook", "owner@example.com=https://push.example.org/message?token=a=b"});
  ASSERT_TRUE(set.setWebhook);
  EXPECT_EQ(set.setWebhook->userName, "owner@example.com");
  EXPECT_EQ(set.setWebhook->url, "https://push.example.org/message?token=a=b");
  EXPECT_EQ(parseServerOptions({"--set-webhook", "owner@example.com="}).setWebhook->url, "");

  for (const std::vector<std::string>& refused :
       {std::vector<std::string>{"--automation", "hourly"},
        {"--set-webhook", "https://push.example.org"},
        {"--set-webhook", "=https://push.example.org"},
        {"--set-webhook", "owner@example.com=ftp://push.example.org"}}) {
    EXPECT_THROW(parseServerOptions(refused), OptionsError) << refused.back();
  }
}

}  // namespace
}  // namespace voltaro::server
