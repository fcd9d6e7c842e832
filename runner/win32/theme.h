#pragma once

#include <cstdint>
#include <optional>

#ifdef _WIN32
#include <windows.h>
#endif

namespace voltaro::win32 {

// The desktop window manager's attribute for a dark title bar (immersive dark mode).
inline constexpr unsigned kImmersiveDarkModeAttribute = 20;

// Whether the title bar is to be dark for the user's "AppsUseLightTheme" value: dark for 0,
// light for any other value, unchanged (none) when the value could not be read.
std::optional<bool> darkTitleBarFor(std::optional<std::uint32_t> appsUseLightTheme);

#ifdef _WIN32
// A REG_DWORD value; none when the key or value is missing or the value is of another type.
std::optional<std::uint32_t> readDwordValue(HKEY root, const wchar_t* key, const wchar_t* name);

// The user's "AppsUseLightTheme" (under HKEY_CURRENT_USER
// Software\Microsoft\Windows\CurrentVersion\Themes\Personalize).
std::optional<std::uint32_t> readAppsUseLightTheme();

// Gives `window` the title bar of the user's theme; a missing value leaves the system default.
void applyTitleBarTheme(HWND window);
#endif

}  // namespace voltaro::win32
