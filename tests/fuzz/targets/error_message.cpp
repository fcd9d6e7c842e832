// The short text of a failed answer, for any status, content type and body: it never fails,
// and a UTF-8 body gives a UTF-8 text.
#include <string>

#include "core/cloud/cloud_parsers.h"
#include "core/support/text.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/fuzz_target.h"

namespace {
constexpr const char* kContentTypes[] = {"text/html", "application/json",
                                         "application/json; charset=utf-8", "text/plain", ""};
}

VOLTARO_FUZZ_TARGET(error_message) {
  const auto input = voltaro::fuzz::split(data, size);
  voltaro::http::Response response;
  response.status = 400 + input.choice;
  response.headers.push_back(
      {"Content-Type", kContentTypes[input.choice % std::size(kContentTypes)]});
  response.body = input.text;
  const std::string message = voltaro::extrahiereFehlerMeldung(response);
  if (voltaro::text::isValidUtf8(input.text)) {
    voltaro::fuzz::require(voltaro::text::isValidUtf8(message), "a UTF-8 body gives UTF-8");
  }
  return 0;
}
