/*
 * Describes the seven push-message flags as a table of name, label and member pointer, and saves
 * then uploads the settings once they change. storeChangedFlags walks the table to copy edited
 * values into the device's settings. It calls the save-and-upload step only when something was
 * copied, so an unedited form writes and sends nothing.
 */
#include "core/repository/benachrichtigung_settings.h"

#include "core/repository/auto_profile_repository.h"
#include "core/support/log_categories.h"

namespace voltaro {

const std::array<BenachrichtigungFlag, 7>& benachrichtigungFlags() {
  using B = BenachrichtigungConfig;
  // A function-local static builds the table on the first call and returns the same array on every
  // later call, so callers may keep the reference.
  static const std::array<BenachrichtigungFlag, 7> flags = {{
      {"benachrichtigeBeiAkkuVoll", "Akku Ladegrenze erreicht", &B::benachrichtigeBeiAkkuVoll},
      {"benachrichtigeBeiBewegung", "Bei Bewegung", &B::benachrichtigeBeiBewegung},
      {"benachrichtigungKlimaStart", "Klima läuft", &B::benachrichtigungKlimaStart},
      {"benachrichtigungLadenStart", "Laden-Start (kommt noch)", &B::benachrichtigungLadenStart},
      {"benachrichtigungSendeKlimaStart", "Bei Sende Klimastart",
       &B::benachrichtigungSendeKlimaStart},
      {"benachrichtigungKlimaFehler", "Bei Sende Klimastart-Error",
       &B::benachrichtigungKlimaFehler},
      {"benachrichtigungSendeLadenStart", "Bei Sende Laden-Start",
       &B::benachrichtigungSendeLadenStart},
  }};
  return flags;
}

QCoro::Task<> saveAndUploadNotificationSettings(AutoProfileRepository& repository) {
  co_await repository.saveLocalData();
  // The local save above is not caught, so its failure reaches the caller. Only the upload is
  // caught, and the stored change stays in place whether or not the upload worked.
  try {
    co_await repository.updateBenachrichtigungConfig();
  } catch (const std::exception& e) {
    qCInfo(lcProxy) << "notification settings not uploaded:" << e.what();
  }
}

QCoro::Task<bool> storeChangedFlags(AutoProfileRepository& repository,
                                    BenachrichtigungConfig& settings,
                                    BenachrichtigungConfig edited) {
  bool changed = false;
  for (const auto& f : benachrichtigungFlags()) {
    // Each flag is read and written through its member pointer, so a row added to the table is
    // compared and copied here without further code.
    if (settings.*f.flag == edited.*f.flag) continue;
    settings.*f.flag = edited.*f.flag;
    changed = true;
  }
  if (changed) co_await saveAndUploadNotificationSettings(repository);
  co_return changed;
}

}  // namespace voltaro
