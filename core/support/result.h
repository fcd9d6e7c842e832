#pragma once

#include <optional>
#include <string>

namespace voltaro {

// The answer of a repository, fetch or proxy operation: "success", and a text under
// "message" (success) or "error" (failure), plus the extras some operations carry.
struct Result {
  bool success = false;
  std::optional<std::string> message;
  std::optional<std::string> error;
  std::optional<std::string> errorCode;
  std::optional<std::string> token;

  static Result ok(std::string text) { return {true, std::move(text), {}, {}, {}}; }
  static Result failed(std::string text) { return {false, {}, std::move(text), {}, {}}; }
};

}  // namespace voltaro
