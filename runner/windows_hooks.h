#pragma once

#include <memory>

class QQuickWindow;

namespace voltaro::runner {

// What the main window does on Windows beyond Qt: a title bar in the user's light or dark
// theme, applied again when the system's colours change, and a font change passed on to Qt's
// listeners. Nothing on other systems.
class WindowsHooks {
 public:
  // The hooks for `window` (which must outlive them) on Windows; none elsewhere.
  static std::unique_ptr<WindowsHooks> install(QQuickWindow& window);
  virtual ~WindowsHooks() = default;
};

}  // namespace voltaro::runner
