#pragma once

#include <QCoro/QCoroTask>
#include <filesystem>

#include "core/core.h"

namespace voltaro {

// Brings a freshly built core up in its fixed order: the repository's initial load of every
// car, a default car when none exists, and the first car shown.
struct AppInitializerService {
  // The repository's initial load (device records, every stored car saved and fetched once).
  // `verbose` only adds a console line naming the data folder.
  static QCoro::Task<> initializeApp(Core& core, bool verbose);

  // The whole start-up used by the command line: initializeApp, a default car when none exists
  // (saved), and the first car shown.
  static QCoro::Task<> startUp(Core& core);

  // The window's start-up: the stored cars only, so the window can show them at once; the
  // repository's `initialFetch` follows behind the busy overlay.
  static QCoro::Task<> startUpFromStore(Core& core);

  // The documents folder joined with "voltaro_db".
  static std::filesystem::path defaultDataDir();

 private:
  // A default car when none exists (saved), and the first car shown.
  static QCoro::Task<> showFirstCar(Core& core);
};

}  // namespace voltaro
