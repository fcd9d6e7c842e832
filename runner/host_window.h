#pragma once

#include <QPoint>
#include <QSize>
#include <QStringList>
#include <memory>

#include "app/app_main.h"

class QQuickWindow;

namespace voltaro::runner {

class WindowsHooks;

// The program's main window with the application inside it. The window is created hidden by
// the application, placed here, and shown once its content is complete.
class HostWindow {
 public:
  static constexpr const char* kTitle = "voltaro";
  // In logical pixels; Qt scales them by the monitor's DPI (at 144 DPI the window is
  // created at (15, 15) with 1920 x 1080 physical pixels).
  static constexpr QPoint kOrigin{10, 10};
  static constexpr QSize kSize{1280, 720};

  HostWindow();
  ~HostWindow();

  // Registers the platform's `services`, starts the application with `arguments` and shows
  // its window; false when the view could not be created.
  bool create(const QStringList& arguments, PlatformServices services);

  QQuickWindow& window() const { return view_->window(); }
  // Whether the application asked to be started again (see AppView::restartRequested).
  bool restartRequested() const { return view_ && view_->restartRequested(); }

 private:
  PlatformServices services_;
  std::unique_ptr<AppView> view_;
  std::unique_ptr<WindowsHooks> windowsHooks_;
};

}  // namespace voltaro::runner
