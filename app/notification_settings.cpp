/*
 * Saves the repository's local data, then uploads the notification config. Save failures
 * propagate, while upload failures derived from std::exception are logged and swallowed.
 */
#include "app/notification_settings.h"

#include "core/repository/auto_profile_repository.h"
#include "core/support/log_categories.h"

namespace voltaro {

QCoro::Task<> saveAndUploadNotificationSettings(AutoProfileRepository& repository) {
  co_await repository.saveLocalData();
  try {
    co_await repository.updateBenachrichtigungConfig();
  } catch (const std::exception& e) {
    qCInfo(lcProxy) << "notification settings not uploaded:" << e.what();
  }
}

}  // namespace voltaro
