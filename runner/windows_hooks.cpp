#include "runner/windows_hooks.h"

#ifdef _WIN32
#include <windows.h>

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QQuickWindow>

#include "runner/win32/theme.h"
#include "runner/win32/window_messages.h"
#endif

namespace voltaro::runner {

#ifdef _WIN32
namespace {

class NativeHooks final : public WindowsHooks, public QAbstractNativeEventFilter {
 public:
  explicit NativeHooks(QQuickWindow& window) : window_(reinterpret_cast<HWND>(window.winId())) {
    win32::applyTitleBarTheme(window_);
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~NativeHooks() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

  // Acts on the main window's messages and leaves every message to Qt as well.
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "windows_generic_MSG") return false;
    const MSG& msg = *static_cast<const MSG*>(message);
    if (msg.hwnd != window_) return false;
    switch (win32::actionFor(msg.message)) {
      case win32::WindowAction::ApplyTitleBarTheme:
        win32::applyTitleBarTheme(window_);
        break;
      case win32::WindowAction::ReloadSystemFonts:
        // Qt offers no public call to read the system's fonts again; its signal tells the
        // listeners that the installed fonts changed.
        emit qGuiApp->fontDatabaseChanged();
        break;
      case win32::WindowAction::None:
        break;
    }
    return false;
  }

 private:
  HWND window_;
};

}  // namespace

std::unique_ptr<WindowsHooks> WindowsHooks::install(QQuickWindow& window) {
  return std::make_unique<NativeHooks>(window);
}
#else
std::unique_ptr<WindowsHooks> WindowsHooks::install(QQuickWindow&) {
  return nullptr;
}
#endif

}  // namespace voltaro::runner
