#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

#include "core/storage/secure_storage_interface.h"

namespace voltaro {

// The operating system's services the application uses, registered by the program that hosts
// it: the real ones in the window program, recording ones in tests.
struct PlatformServices {
  // The per-user secure key/value store (the proxy server's token).
  std::unique_ptr<SecureStorageInterface> secureStore;
  // Opens a web page in the user's browser; false when no browser could be started.
  std::function<bool(const QUrl&)> openUrl;
  // Puts a text on the system clipboard.
  std::function<void(const QString&)> copyText;
};

}  // namespace voltaro
