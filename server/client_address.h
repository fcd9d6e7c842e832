#pragma once

#include <string>
#include <vector>

namespace voltaro::server {

// The address a request came from, as the sign-in throttle counts it: the connection's peer,
// unless that peer is a trusted reverse proxy; then the right-most address in "X-Forwarded-For"
// that is not itself a trusted proxy (each proxy appends the peer it saw, so entries further
// left are whatever the client chose to send). A header from any other peer is ignored.
std::string clientAddress(const std::string& peer, const std::string& forwardedFor,
                          const std::vector<std::string>& trustedProxies);

}  // namespace voltaro::server
