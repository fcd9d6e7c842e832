/*
 * Checks how ProxyServer picks a fault: a route's own fault beats the one for all, the one for all
 * also hits unmatched paths, and clearing restores normal answers.
 */
#include "sim/proxy_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

namespace voltaro::sim {
namespace {

TEST(ProxyServerFaultTest, ARoutesOwnFaultWinsOverTheOneForAll) {
  ProxyServer server;
  httplib::Client client(ProxyServer::kHost, server.port());
  // Both lambdas dereference the result, so they assume the server answers every request.
  const auto login = [&] { return client.Post("/api/login", "{}", "application/json")->status; };
  const auto unknown = [&] { return client.Get("/nowhere")->status; };

  server.setFaultForAll(Fault::httpStatus(502));
  server.setFault(ProxyRoute::Login, Fault::httpStatus(503));
  EXPECT_EQ(login(), 503);
  EXPECT_EQ(unknown(), 502) << "the fault for all reaches paths that match no route";

  server.clearFault(ProxyRoute::Login);
  EXPECT_EQ(login(), 502);

  server.clearFaults();
  EXPECT_EQ(login(), 400) << "an empty login is answered again";
  EXPECT_EQ(unknown(), 404);
}

}  // namespace
}  // namespace voltaro::sim
