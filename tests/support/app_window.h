#pragma once

// Closing the window of a UI test.
#include <memory>

#include "app/my_app.h"
#include "app/my_home_page.h"
#include "core/automation/scheduler.h"
#include "core/support/block_on.h"

namespace voltaro::testing {

// Closes the window: the minute tick it started is stopped and waited for first, so no pass
// runs on into the next test.
inline void closeWindow(std::unique_ptr<MyApp>& ui) {
  if (!ui) return;
  if (MinuteScheduler* tick = ui->homePage().minuteTick()) {
    tick->stop();
    blockOn(tick->idle());
  }
  ui.reset();
}

}  // namespace voltaro::testing
