// The proxy server's answers for every endpoint, status and content type: the text is decoded
// and read into a result, or an exception the caller turns into a failed result; nothing else.
#include <exception>
#include <string>

#include "core/proxy/api_endpoints.h"
#include "core/proxy/api_parsers.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

namespace endpoints = voltaro::endpoints;
constexpr const voltaro::ProxyEndpoint* kEndpoints[] = {
    &endpoints::kLogin,
    &endpoints::kGetAutoProfile,
    &endpoints::kPutAutoProfile,
    &endpoints::kPatchAutoInfos,
    &endpoints::kPatchConfig,
    &endpoints::kSyncNotificationToken,
    &endpoints::kResetNotificationToken,
    &endpoints::kGetUserIds,
    &endpoints::kDeleteAuto,
    &endpoints::kDeleteUser,
    &endpoints::kUpdateApiKey,
    &endpoints::kChangePassword,
    &endpoints::kRegisterDaciaUser,
};
constexpr const char* kContentTypes[] = {"application/json", "application/json; charset=latin1",
                                         "text/html; charset=utf-8", "text/plain", ""};
constexpr int kStatuses[] = {200, 201, 204, 400, 401, 403, 404, 426, 429, 500, 503};

}  // namespace

VOLTARO_FUZZ_TARGET(proxy_answers) {
  // Three choice bytes: the endpoint, the status and the content type; then the body.
  const auto endpointPick = voltaro::fuzz::split(data, size);
  const auto statusPick = voltaro::fuzz::split(endpointPick.text);
  const auto typePick = voltaro::fuzz::split(statusPick.text);
  voltaro::http::Response response;
  response.status = kStatuses[statusPick.choice % std::size(kStatuses)];
  response.headers.push_back(
      {"Content-Type", kContentTypes[typePick.choice % std::size(kContentTypes)]});
  response.body = typePick.text;
  const auto& endpoint = *kEndpoints[endpointPick.choice % std::size(kEndpoints)];
  try {
    voltaro::readAnswer(endpoint.answer, response.status, voltaro::answerText(response));
  } catch (const std::exception&) {
  }
  return 0;
}
