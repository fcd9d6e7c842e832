#include "app/ui_task.h"

#include <QLoggingCategory>

#include "app/app_shell.h"
#include "core/support/detach.h"

namespace voltaro {
namespace {

Q_LOGGING_CATEGORY(lcUi, "voltaro.ui")

}  // namespace

void startFromUi(QCoro::Task<> task, QString what) {
  detach(std::move(task), nullptr, what.toStdString(), lcUi(), [what](const std::string& message) {
    showAlertDialog(what, QString::fromStdString(message));
  });
}

}  // namespace voltaro
