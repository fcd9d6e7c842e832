#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/records/json_form.h"

namespace voltaro::server {

// A request as the HTTP layer hands it over.
struct ApiRequest {
  std::string method;
  std::string target;                              // path with query, still percent-encoded
  std::function<std::string(const char*)> header;  // empty when absent
  std::string body;
  std::string clientAddress;  // as the sign-in throttle counts it
};

// An answer: a status with a JSON body, or none (204).
struct ApiReply {
  int status = 200;
  std::optional<Json> body;
  std::vector<std::pair<std::string, std::string>> headers{};
};

inline ApiReply error(int status, const std::string& text) {
  return {status, Json{{"error", text}}};
}

inline ApiReply message(const std::string& text) {
  return {200, Json{{"message", text}}};
}

}  // namespace voltaro::server
