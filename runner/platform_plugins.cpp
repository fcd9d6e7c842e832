/*
 * Fills in what the application gets from the desktop: a secure store backed by the system's
 * keychain, opening URLs with the system's handler, and setting the clipboard's text.
 */
#include "runner/platform_plugins.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>

#include "core/storage/secure_storage_impl.h"

namespace voltaro::runner {

PlatformServices platformServices() {
  PlatformServices services;
  services.secureStore = std::make_unique<SecureStorageImpl>();
  services.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  services.copyText = [](const QString& text) { QGuiApplication::clipboard()->setText(text); };
  return services;
}

}  // namespace voltaro::runner
