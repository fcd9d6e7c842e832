/*
 * Builds a small JSON message from a notification and posts it to the webhook address stored for
 * that account. A failed delivery is only logged.
 */
#include "server/webhook_notifier.h"

#include "core/support/http.h"

namespace voltaro::server {

Json webhookMessage(const Notification& notification) {
  return Json{{"title", notification.title},
              {"message", notification.text},
              {"event", eventName(notification.event)},
              {"car", notification.carId},
              {"priority", 5}};
}

QCoro::Task<> WebhookNotifier::notify(Notification notification) {
  const std::string url = store_.webhook(notification.userName);
  // An account with no address, stored as empty, gets no post at all.
  if (url.empty()) co_return;
  const std::string what = "notification " + eventName(notification.event);
  std::string failure;
  http::Headers headers;
  headers.emplace_back("Content-Type", "application/json; charset=utf-8");
  try {
    const http::Response response =
        co_await http::post(url, std::move(headers), jsonText(webhookMessage(notification)));
    // Any status outside 200–299, such as 301 or 503, counts as a refusal.
    if (response.status / 100 != 2) failure = "answered " + std::to_string(response.status);
  } catch (const http::TransportError&) {
    // Its text may name the address.
    failure = "not delivered (no connection or no answer)";
  }
  if (!failure.empty()) log_(what + " " + failure);
}

}  // namespace voltaro::server
