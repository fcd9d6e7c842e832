// voltaro-server's command line and its database addresses.
#include <gtest/gtest.h>

#include "server/server_options.h"

namespace voltaro::server {
namespace {

// An empty argument list yields the defaults: loopback host, port 8470 and no TLS settings.
TEST(ServerOptionsTest, ListensOnTheLoopbackAddressUnlessTold) {
  const ServerOptions defaults = parseServerOptions({});
  EXPECT_EQ(defaults.host, "127.0.0.1");
  EXPECT_EQ(defaults.port, 8470);
  EXPECT_FALSE(defaults.tls.has_value());

  // The brackets around ::1 let the colon after them split host from port 9000. With no
  // --key-file, the key file name is the --db path with ".key" appended, so /tmp/x.db gives
  // /tmp/x.db.key.
  const ServerOptions v6 = parseServerOptions({"--listen", "[::1]:9000", "--db", "/tmp/x.db"});
  EXPECT_EQ(v6.host, "::1");
  EXPECT_EQ(v6.port, 9000);
  EXPECT_EQ(v6.keyFile, "/tmp/x.db.key");
}

// A PostgreSQL address has no file to sit beside, so the default key file is a bare name that
// resolves against the working folder. An explicit --key-file replaces either default.
TEST(ServerOptionsTest, TheKeyFileIsBesideAnSqliteFileOrInTheWorkingFolder) {
  EXPECT_EQ(parseServerOptions({"--db", "postgresql://u@h/d"}).keyFile, "voltaro-server.key");
  EXPECT_EQ(parseServerOptions({"--db", "postgresql://u@h/d", "--key-file", "/etc/k"}).keyFile,
            "/etc/k");
}

TEST(ServerOptionsTest, UnreadableCommandLinesAreRefused) {
  // Each case is a whole command line that must throw OptionsError. The cases are a listen value
  // without a host, a port above 65535 or with trailing characters, zero or negative counts and
  // durations, a TLS certificate or key given alone, --db without a value or with an empty one,
  // and an unknown option.
  const std::vector<std::vector<std::string>> cases = {
      {"--listen", "8470"},
      {"--listen", ":8470"},
      {"--listen", "0.0.0.0:65536"},
      {"--listen", "127.0.0.1:80x"},
      {"--token-lifetime", "0"},
      {"--min-client-build", "-1"},
      {"--max-login-failures", "0"},
      {"--login-window", "0"},
      {"--tls-cert", "c.pem"},
      {"--tls-key", "k.pem"},
      {"--db"},
      {"--db", ""},
      {"--bogus", "1"},
  };
  for (const auto& arguments : cases) {
    // The first argument is streamed into the failure message, so a case that parsed without
    // throwing can be picked out.
    EXPECT_THROW(parseServerOptions(arguments), OptionsError) << arguments.front();
  }
}

TEST(DatabaseLocationTest, ReadsPostgresqlAddresses) {
  const struct {
    const char* text;
    const char* host;
    int port;
    const char* user;
    const char* password;
    const char* databaseName;
  } cases[] = {
      {"postgresql://voltaro@db.home/voltaro", "db.home", 5432, "voltaro", "", "voltaro"},
      {"postgres://u:pw@10.0.0.2:6543/cars", "10.0.0.2", 6543, "u", "pw", "cars"},
      {"postgresql://u:p%40ss%3Aw@[::1]:5433/d", "::1", 5433, "u", "p@ss:w", "d"},
      // An unencoded '@' or '/' in the password: the last '@' ends the user part.
      {"postgresql://u:a@b/c@host/d", "host", 5432, "u", "a@b/c", "d"},
      {"postgresql://u@:5999/d?host=/tmp/pg%20sock", "/tmp/pg sock", 5999, "u", "", "d"},
  };
  for (const auto& c : cases) {
    const DatabaseLocation location = parseDatabaseLocation(c.text);
    EXPECT_EQ(location.engine, DatabaseEngine::Postgresql) << c.text;
    EXPECT_EQ(location.host, c.host) << c.text;
    EXPECT_EQ(location.port, c.port) << c.text;
    EXPECT_EQ(location.user, c.user) << c.text;
    EXPECT_EQ(location.password, c.password) << c.text;
    EXPECT_EQ(location.databaseName, c.databaseName) << c.text;
  }
  // Text without a scheme is taken as an SQLite file path and kept exactly as written.
  const DatabaseLocation file = parseDatabaseLocation("data/server.sqlite");
  EXPECT_EQ(file.engine, DatabaseEngine::Sqlite);
  EXPECT_EQ(file.file, "data/server.sqlite");
}

TEST(DatabaseLocationTest, NeitherErrorsNorDescriptionsShowThePassword) {
  const std::string secret = "S3cret-Pw";
  // Every malformed address embeds the same recognisable password, so each error text can be
  // searched for it. Going through parseServerOptions checks the message the command line itself
  // would report.
  const std::vector<std::string> broken = {
      "postgresql://u:" + secret + "@h",            // no database name
      "postgresql://u:" + secret + "@h:99999/d",    // port out of range
      "postgresql://u@h:" + secret + "/d",          // the password where the port belongs
      "postgresql://u:" + secret + "%zz@h/d",       // broken escape
      "postgresql://:" + secret + "@h/d",           // no user
      "postgresql://u:" + secret + "@h/d?sslmode",  // unknown parameter
      "postgresql://" + secret + "/d",              // no user part at all
  };
  for (const std::string& text : broken) {
    try {
      parseServerOptions({"--db", text});
      // Reaching this line means the address was accepted, although each of these must throw.
      ADD_FAILURE() << "accepted: " << text;
    } catch (const OptionsError& e) {
      // Only the absence of the password is checked, not the wording of the message.
      EXPECT_EQ(std::string(e.what()).find(secret), std::string::npos) << e.what();
    }
  }
  // describe drops the password but keeps the user, the bracketed IPv6 host and the port.
  EXPECT_EQ(describe(parseDatabaseLocation("postgresql://u:" + secret + "@[::1]:6000/d")),
            "postgresql://u@[::1]:6000/d");
  // With the host given as a socket path in the query, the description shows an empty host, then
  // the default port 5432, and keeps host= in the query.
  EXPECT_EQ(describe(parseDatabaseLocation("postgresql://u@/d?host=/run/pg")),
            "postgresql://u@:5432/d?host=/run/pg");
}

}  // namespace
}  // namespace voltaro::server

namespace voltaro::server {
namespace {

TEST(ServerOptionsTest, AutomationAndWebhookOptions) {
  // Without --automation the mode is EveryMinute; only the words signal and off select the other
  // modes here.
  EXPECT_EQ(parseServerOptions({}).automation, ServerOptions::Automation::EveryMinute);
  EXPECT_EQ(parseServerOptions({"--automation", "signal"}).automation,
            ServerOptions::Automation::OnSignal);
  EXPECT_EQ(parseServerOptions({"--automation", "off"}).automation, ServerOptions::Automation::Off);

  // The user name ends at the first "=": the address may hold more of them.
  const auto set = parseServerOptions(
      {"--set-webhook", "owner@example.com=https://push.example.org/message?token=a=b"});
  // setWebhook is optional; ASSERT ends the test before the dereferences below when it is empty.
  ASSERT_TRUE(set.setWebhook);
  EXPECT_EQ(set.setWebhook->userName, "owner@example.com");
  EXPECT_EQ(set.setWebhook->url, "https://push.example.org/message?token=a=b");
  // An empty address after the "=" is accepted and kept empty.
  EXPECT_EQ(parseServerOptions({"--set-webhook", "owner@example.com="}).setWebhook->url, "");

  // Refused: an unknown automation word, a webhook value with no "=", one with an empty user name,
  // and an address with an ftp scheme.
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
