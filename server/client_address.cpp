#include "server/client_address.h"

#include <algorithm>

namespace voltaro::server {
namespace {

bool isTrusted(const std::string& address, const std::vector<std::string>& trustedProxies) {
  return std::find(trustedProxies.begin(), trustedProxies.end(), address) != trustedProxies.end();
}

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string clientAddress(const std::string& peer, const std::string& forwardedFor,
                          const std::vector<std::string>& trustedProxies) {
  std::string address = peer;
  size_t end = forwardedFor.size();
  while (isTrusted(address, trustedProxies) && end > 0) {
    const size_t comma = forwardedFor.rfind(',', end - 1);
    const size_t begin = comma == std::string::npos ? 0 : comma + 1;
    const std::string entry = trimmed(forwardedFor.substr(begin, end - begin));
    end = comma == std::string::npos ? 0 : comma;
    if (!entry.empty()) address = entry;
  }
  return address;
}

}  // namespace voltaro::server
