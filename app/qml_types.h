#pragma once

namespace voltaro {

// Makes the C++ types the screens create themselves known to QML (module "Voltaro" 1.0).
void registerQmlTypes();

}  // namespace voltaro
