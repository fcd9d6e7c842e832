/*
 * Chooses the title bar's darkness from the user's app theme in the registry and passes it to the
 * desktop window manager. The choice is a plain function that also builds off Windows; reading the
 * registry and applying the result are Windows-only.
 */
#include "runner/win32/theme.h"

#ifdef _WIN32
#include <dwmapi.h>
#endif

namespace voltaro::win32 {

std::optional<bool> darkTitleBarFor(std::optional<std::uint32_t> appsUseLightTheme) {
  if (!appsUseLightTheme) return std::nullopt;
  return *appsUseLightTheme == 0;
}

#ifdef _WIN32
std::optional<std::uint32_t> readDwordValue(HKEY root, const wchar_t* key, const wchar_t* name) {
  DWORD value = 0;
  DWORD size = sizeof(value);
  // RRF_RT_REG_DWORD restricts the accepted type, so a value stored with another type also gives
  // none.
  if (RegGetValueW(root, key, name, RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::uint32_t> readAppsUseLightTheme() {
  return readDwordValue(HKEY_CURRENT_USER,
                        L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                        L"AppsUseLightTheme");
}

void applyTitleBarTheme(HWND window) {
  const std::optional<bool> dark = darkTitleBarFor(readAppsUseLightTheme());
  // With no readable value, nothing is set and the window keeps the system's default title bar.
  if (!dark) return;
  const BOOL enabled = *dark ? TRUE : FALSE;
  DwmSetWindowAttribute(window, kImmersiveDarkModeAttribute, &enabled, sizeof(enabled));
}
#endif

}  // namespace voltaro::win32
