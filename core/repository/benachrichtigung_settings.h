#pragma once

#include <QCoro/QCoroTask>
#include <array>
#include <string_view>

#include "core/records/lokaledaten.h"

namespace voltaro {

class AutoProfileRepository;

// One of the seven events the proxy server can report to the owner's phones: the flag's name
// (its JSON key), the label the notification form shows for it, and the flag.
struct BenachrichtigungFlag {
  std::string_view name;
  std::string_view label;
  bool BenachrichtigungConfig::*flag;
};

// The seven flags in the order of the notification form.
const std::array<BenachrichtigungFlag, 7>& benachrichtigungFlags();

// Saves the device record after a change of the push-message settings, then uploads them to the
// proxy server (when one is in use). A failed save reaches the caller; a failed upload is only
// logged, the settings stay as saved.
QCoro::Task<> saveAndUploadNotificationSettings(AutoProfileRepository& repository);

// Writes every flag of `edited` that differs into the device's `settings`; when at least one
// differed, saves and uploads them. Answers whether one differed (nothing is saved or sent
// otherwise).
QCoro::Task<bool> storeChangedFlags(AutoProfileRepository& repository,
                                    BenachrichtigungConfig& settings,
                                    BenachrichtigungConfig edited);

}  // namespace voltaro
