#pragma once

#include <cstdint>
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

// Whether `path` exists. Throws FileError when that cannot be told (no permission to look
// into a folder on the way, a symbolic link loop).
bool exists(const std::filesystem::path& path);

// The whole content of a file, or nothing when it does not exist. Throws FileError when it
// exists (or may exist) but cannot be read.
std::optional<std::string> readAll(const std::filesystem::path& path);

// Whether the writes below are flushed to the disk before they return: on by default, so a
// saved car survives a power loss. A simulation that works on a throwaway copy of the data,
// whose files never outlive the process, turns it off for the whole process; the files and
// renames are the same, only the waits for the disk go.
void setFlushToDisk(bool on);
bool flushesToDisk();

// How many flushes (of a file or of a folder) this process has done, so a test can see that a
// save reached the disk.
std::uint64_t flushCount();

// Everything below holds the car's position, its VIN, secrets and the external-control key:
// files are created readable by their owner alone (0600), folders usable by their owner
// alone (0700). On Windows both take the access list of their folder and names are made
// durable by the file system's journal instead of a folder flush (see files_win32.cpp).

// Writes `bytes` to `path` (created or truncated), flushed to the disk before returning.
void writeDurably(const std::filesystem::path& path, const std::string& bytes);

// Creates `path` with `bytes` only if it does not exist yet; false when it already exists.
bool createExclusive(const std::filesystem::path& path, const std::string& bytes);

// Creates the missing folders of `path`; each new folder's parent is flushed, so the new
// name survives a power loss.
void createFolders(const std::filesystem::path& path);

// Renames `from` over `to` and flushes the folder, so the new name survives a power loss.
void renameDurably(const std::filesystem::path& from, const std::filesystem::path& to);

// Gives the file `from` the second name `to` only if `to` does not exist yet, and flushes the
// folder; false when `to` already exists.
bool linkDurably(const std::filesystem::path& from, const std::filesystem::path& to);

// What tells one version of a file from another: the file's number on its volume, its size and
// its times. A file replaced by a rename, rewritten or removed and made anew has another
// identity.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  std::uint64_t size = 0;
  std::int64_t modified = 0;
  std::int64_t changed = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at `path`; nothing when it does not exist or cannot be looked at.
std::optional<FileIdentity> identity(const std::filesystem::path& path);

// Removes a file if it exists; failures are ignored.
void removeQuietly(const std::filesystem::path& path);

}  // namespace voltaro::files
