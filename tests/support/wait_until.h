#pragma once

// Letting the event loop run in tests until something has happened.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <functional>

namespace voltaro::testing {

// Runs the event loop until `done` holds or `limit` has passed; answers `done()`.
inline bool waitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > limit.count()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

}  // namespace voltaro::testing
