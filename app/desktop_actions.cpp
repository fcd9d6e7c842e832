/*
 * Holds the process-wide desktop actions, which tests swap through the returned reference, and
 * wraps the URL opener with a warning log.
 */
#include "app/desktop_actions.h"

#include <QCoreApplication>

#include "app/platform_bridge.h"
#include "app/ui_task.h"

namespace voltaro {

DesktopActions& desktopActions() {
  // A function-local static is built on the first call, so a replacement made later persists for
  // the rest of the program.
  static DesktopActions actions{[](const QUrl& url) { return openUrlThroughPlatform(url); },
                                [](int code) { QCoreApplication::exit(code); }};
  return actions;
}

bool launchInBrowser(const QUrl& url) {
  if (desktopActions().openUrl(url)) return true;
  qCWarning(lcUi).noquote() << "Could not launch" << url.toString();
  return false;
}

}  // namespace voltaro
