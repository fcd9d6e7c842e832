#pragma once

#include <string>

#include "core/support/http.h"
#include "core/support/result.h"

namespace voltaro {

// The error code of an answer that says this build is too old for the server.
inline constexpr const char* kVersionUpdateRequiredCode = "VERSION_UPDATE_REQUIRED";

// What the body of a successful answer carries.
enum class AnswerShape {
  Message,     // an optional "message"
  Token,       // the login: a "token" that must be there, and a "message"
  Profile,     // a whole car profile
  OwnedIds,    // "ownedIDs": the ids of the account's cars
  StatusOnly,  // nothing: the body is not read, the status decides
};

// How the answers of one proxy endpoint read.
struct AnswerReading {
  AnswerShape shape = AnswerShape::Message;
  // Status 426 means this build is too old for the server.
  bool versionCheck = true;
  // Success is status 200, and with this also 204.
  bool noContentIsSuccess = false;
  // An empty body is read as none (the status decides), not as a body that is not JSON.
  bool emptyBodyAllowed = false;
  // An empty body with a 2xx status means success with this text.
  const char* emptyBodySuccess = nullptr;
  // The failure's text when the body names no "error".
  const char* errorText = nullptr;
  // The success's text when the body names no "message".
  const char* successText = nullptr;
};

// The body as UTF-8 text, decoded by the charset its content type names. Without a charset,
// JSON is UTF-8 (as JSON always is) and any other type ISO-8859-1. An unknown charset throws.
std::string answerText(const http::Response& response);

// The result of an answer with `status` and the body `text`. A body that is not JSON, or a
// success that lacks what its shape needs, throws.
Result readAnswer(const AnswerReading& reading, int status, const std::string& text);

}  // namespace voltaro
