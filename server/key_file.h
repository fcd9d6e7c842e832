#pragma once

#include <string>

namespace voltaro::server {

// A secret key of `bytes` random bytes in an owner-only file: read when the file exists, made
// (mode 600, synced) when it does not. Throws std::runtime_error naming the file when it cannot
// be read or written, is shorter than a key, or is readable by others than its owner.
std::string readOrCreateKeyFile(const std::string& path, size_t bytes);

}  // namespace voltaro::server
