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
