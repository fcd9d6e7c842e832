#pragma once

#include <QUrl>
#include <functional>

namespace voltaro {

// What the screens ask of the desktop beyond their window: a page in the default browser and
// the end of the program. Tests replace both, so no browser starts and the test program lives on.
struct DesktopActions {
  // Answers false when no browser could be started.
  std::function<bool(const QUrl&)> openUrl;
  // Ends the program with the exit code once control is back in the event loop.
  std::function<void(int)> exit;
};

// The actions in force; by default the host's URL launcher and the end of the application's
// event loop.
DesktopActions& desktopActions();

// Opens `url` in the default browser; false, with the console line "Could not launch <url>",
// when no browser could be started. Nothing is shown to the user.
bool launchInBrowser(const QUrl& url);

}  // namespace voltaro
