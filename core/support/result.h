#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace voltaro {

struct AutoProfile;

// The answer of a repository, fetch or proxy operation: "success", and a text under
// "message" (success) or "error" (failure), plus the extras some operations carry.
struct Result {
  bool success = false;
  std::optional<std::string> message;
  std::optional<std::string> error;
  std::optional<std::string> errorCode;  // only "VERSION_UPDATE_REQUIRED"
  std::optional<std::string> token;
  std::shared_ptr<AutoProfile> profile;
  std::optional<std::vector<std::string>> vins;

  static Result ok(std::optional<std::string> text) {
    Result r;
    r.success = true;
    r.message = std::move(text);
    return r;
  }
  static Result failed(std::string text) {
    Result r;
    r.error = std::move(text);
    return r;
  }
};

}  // namespace voltaro
