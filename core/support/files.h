#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace voltaro::files {

// A file operation that failed; the message names the path and the system's reason.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The whole content of a file, or nothing when it does not exist. Throws FileError when it
// exists but cannot be read.
std::optional<std::string> readAll(const std::filesystem::path& path);

// Writes `bytes` to `path` (created or truncated), flushed to the disk before returning.
// `ownerOnly` creates a new file readable by its owner alone.
void writeDurably(const std::filesystem::path& path, const std::string& bytes,
                  bool ownerOnly = false);

// Creates `path` with `bytes` only if it does not exist yet; false when it already exists.
bool createExclusive(const std::filesystem::path& path, const std::string& bytes);

// Renames `from` over `to` and flushes the folder, so the new name survives a power loss.
void renameDurably(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes a file if it exists; failures are ignored.
void removeQuietly(const std::filesystem::path& path);

}  // namespace voltaro::files
