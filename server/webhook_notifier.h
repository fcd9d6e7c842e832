#pragma once

#include <functional>
#include <string>

#include "core/records/json_form.h"
#include "server/account_store.h"
#include "server/notifier.h"

namespace voltaro::server {

// The small JSON message a webhook receives: "title", "message" (what self-hosted push services
// show), "event", "car" and "priority".
Json webhookMessage(const Notification& notification);

// Posts each notification as a JSON message to the webhook address of the notified account
// (nothing when it has none). A refused or failed post is logged without the address, which
// may hold a token of the push service.
class WebhookNotifier : public Notifier {
 public:
  using LogLine = std::function<void(const std::string&)>;

  WebhookNotifier(AccountStore& store, LogLine log) : store_(store), log_(std::move(log)) {}

  QCoro::Task<> notify(Notification notification) override;

 private:
  AccountStore& store_;
  LogLine log_;
};

}  // namespace voltaro::server
