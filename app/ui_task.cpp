#include "app/ui_task.h"

#include <QLoggingCategory>
#include <exception>

#include "app/app_shell.h"

namespace voltaro {
namespace {

Q_LOGGING_CATEGORY(lcUi, "voltaro.ui")

QCoro::Task<> reportFailure(QCoro::Task<> task, QString what) {
  try {
    co_await task;
  } catch (const std::exception& e) {
    qCWarning(lcUi) << what << "failed:" << e.what();
    showAlertDialog(what, QString::fromUtf8(e.what()));
  }
}

}  // namespace

void startFromUi(QCoro::Task<> task, QString what) {
  reportFailure(std::move(task), std::move(what));
}

}  // namespace voltaro
