#pragma once

// The one door between the program's window host (runner/) and the application: the host
// registers the platform's services, hands on its arguments and gets back the view to place
// and show. Nothing here speaks of cars, profiles or servers.
#include <QStringList>
#include <memory>

#include "app/platform_services.h"
#include "voltaro_app_export.h"

class QQuickWindow;

namespace voltaro {

// A started application and its main window, created hidden. Destroying it ends the
// application's UI and its services.
class AppView {
 public:
  virtual ~AppView() = default;
  virtual QQuickWindow& window() const = 0;
  // Whether the user asked for the program to start again (after choosing a language): the
  // event loop has then ended, and the host starts the program again once the view is gone.
  virtual bool restartRequested() const = 0;
};

// Starts the application with the host's `arguments` (the program's own options among them;
// everything it does not know is ignored) on the platform `services`, which must outlive the
// view. Needs a running QGuiApplication. Null when the application or its window cannot be
// created; the reason has then been written to the error stream.
VOLTARO_APP_EXPORT std::unique_ptr<AppView> startApplication(const QStringList& arguments,
                                                             PlatformServices& services);

}  // namespace voltaro
