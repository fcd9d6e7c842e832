#pragma once

namespace voltaro::win32 {

// The messages of the main window the runner acts on itself; the rest go on to Qt.
inline constexpr unsigned kFontChangeMessage = 0x001D;           // WM_FONTCHANGE
inline constexpr unsigned kColorizationChangedMessage = 0x0320;  // WM_DWMCOLORIZATIONCOLORCHANGED

enum class WindowAction {
  None,
  ReloadSystemFonts,   // fonts were installed or removed
  ApplyTitleBarTheme,  // the system's colours changed, perhaps the light/dark choice
};

WindowAction actionFor(unsigned message);

}  // namespace voltaro::win32
