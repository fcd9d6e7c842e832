/*
 * Maps a raw window message number to the action the runner takes on it. On Windows, compile-time
 * checks tie both constants to the system's own message values.
 */
#include "runner/win32/window_messages.h"

#ifdef _WIN32
#include <windows.h>
static_assert(voltaro::win32::kFontChangeMessage == WM_FONTCHANGE);
static_assert(voltaro::win32::kColorizationChangedMessage == WM_DWMCOLORIZATIONCOLORCHANGED);
#endif

namespace voltaro::win32 {

WindowAction actionFor(unsigned message) {
  switch (message) {
    case kFontChangeMessage:
      return WindowAction::ReloadSystemFonts;
    case kColorizationChangedMessage:
      return WindowAction::ApplyTitleBarTheme;
    default:
      return WindowAction::None;
  }
}

}  // namespace voltaro::win32
