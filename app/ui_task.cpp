#include "app/ui_task.h"

#include <stdexcept>

#include "app/app_shell.h"
#include "core/repository/auto_profile_repository.h"
#include "core/support/detach.h"

Q_LOGGING_CATEGORY(lcUi, "voltaro.ui")

namespace voltaro {

void startFromUi(QCoro::Task<> task, QString what) {
  detach(std::move(task), nullptr, what.toStdString(), lcUi(), [what](const std::string& message) {
    showAlertDialog(what, QString::fromStdString(message));
  });
}

void throwUnlessStored(const Result& stored) {
  // A failure without a text would vanish like a success: the store's own words stand in.
  if (!stored.success) {
    throw std::runtime_error(stored.error.value_or("Fehler beim Speichern von einer Collection"));
  }
}

QCoro::Task<> saveForUser(AutoProfileRepository& repository, std::shared_ptr<AutoProfile> profile) {
  throwUnlessStored(co_await repository.trySaveAutoProfile(std::move(profile)));
}

}  // namespace voltaro
