#pragma once

#include "app/platform_services.h"

namespace voltaro::runner {

// The platform's services for the application, registered in this order: the secure store
// (the system's keychain), the URL launcher (the user's browser), the clipboard.
PlatformServices platformServices();

}  // namespace voltaro::runner
