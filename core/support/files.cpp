/*
 * POSIX implementation of the file layer: each failing system call becomes a FileError naming the
 * path and the text of errno, built by fail. Content goes out through writeAllTo, then fsync; a
 * new or changed name is made durable by flushing its folder, and both waits are skipped when the
 * process-wide flush switch is off. createExclusive writes a staging file of its own and links it
 * into place, so the final name only ever appears with its content.
 */
#include "core/support/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/support/flush_switch.h"
#include "core/support/process.h"

namespace voltaro::files {
namespace {

constexpr mode_t kOwnerOnlyFile = 0600;
constexpr mode_t kOwnerOnlyFolder = 0700;

// Reads errno itself, so it has to come straight after the failing call; createExclusive restores
// errno before calling it for that reason.
[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path) {
  throw FileError(what + " " + path.string() + ": " + std::strerror(errno));
}

// Closes a descriptor when it goes out of scope.
struct Descriptor {
  // -1 means nothing to close; writeDurably sets it so before closing by hand.
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// write may store fewer bytes than asked, so the loop resumes at `done` until all are out; a call
// interrupted by a signal (EINTR) is retried without counting anything.
void writeAllTo(int fd, const std::string& bytes, const std::filesystem::path& path) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("cannot write", path);
    done += static_cast<size_t>(n);
  }
}

// Flushes a file's content to the disk, when flushing is on; false when the disk refused.
bool flush(int fd) {
  // With flushing off this is true without any fsync; detail::flushNow counts the flush only when
  // it is on.
  return !detail::flushNow() || ::fsync(fd) == 0;
}

void syncFolder(const std::filesystem::path& folder) {
  // Checked first so that no folder is even opened when flushing is off.
  if (!flushesToDisk()) return;
  Descriptor dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  // A folder that cannot be opened, or whose fsync fails, is passed over without an error, unlike
  // the file flush in writeDurably.
  if (dir.fd >= 0) flush(dir.fd);
}

// The folder a path names, for flushing: "." when it has no parent part.
std::filesystem::path folderOf(const std::filesystem::path& path) {
  const auto parent = path.parent_path();
  // "lock" gives "."; "/data/car/state" gives "/data/car".
  return parent.empty() ? std::filesystem::path(".") : parent;
}

}  // namespace

bool exists(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return true;
  // ENOENT or ENOTDIR mean the path or a folder on its way is missing; any other errno (EACCES,
  // ELOOP) throws.
  if (errno == ENOENT || errno == ENOTDIR) return false;
  fail("cannot look up", path);
}

std::optional<std::string> readAll(const std::filesystem::path& path) {
  // A file removed between this check and the open throws "cannot open" instead of giving nothing.
  if (!files::exists(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot open", path);
  std::ostringstream content;
  content << in.rdbuf();
  // Only bad() counts as a read failure; an empty file comes back as an empty string.
  if (in.bad()) fail("cannot read", path);
  return content.str();
}

void writeDurably(const std::filesystem::path& path, const std::string& bytes) {
  // O_TRUNC empties an existing file before the write; the 0600 mode applies only when the file is
  // newly created.
  Descriptor file{::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kOwnerOnlyFile)};
  if (file.fd < 0) fail("cannot create", path);
  writeAllTo(file.fd, bytes, path);
  if (!flush(file.fd)) fail("cannot flush", path);
  // The descriptor is taken from the guard first, so a failing close is reported and not tried
  // again by the destructor.
  const int fd = file.fd;
  file.fd = -1;
  if (::close(fd) != 0) fail("cannot close", path);
}

// The file appears with its content at once: it is written under a name of this call's own,
// then linked into place, which refuses a name that exists. Another process never finds it
// empty (an empty lock would read as stale and be taken over).
bool createExclusive(const std::filesystem::path& path, const std::string& bytes) {
  // Process id plus a per-process counter keep staging names apart across threads and processes:
  // "lock.new.4711.0", then "lock.new.4711.1".
  static std::atomic<unsigned> calls{0};
  const std::filesystem::path staging = path.string() + ".new." +
                                        std::to_string(process::currentProcessId()) + "." +
                                        std::to_string(calls.fetch_add(1));
  {
    // O_EXCL refuses a leftover staging file instead of writing into it.
    Descriptor file{
        ::open(staging.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kOwnerOnlyFile)};
    if (file.fd < 0) fail("cannot create", staging);
    writeAllTo(file.fd, bytes, staging);
  }
  // link fails with EEXIST when `path` exists, where rename would replace it.
  const int linked = ::link(staging.c_str(), path.c_str());
  // Saved before unlink, which may change errno; put back just before fail so the link's reason is
  // reported.
  const int linkError = errno;
  ::unlink(staging.c_str());
  if (linked == 0) return true;
  if (linkError == EEXIST) return false;
  errno = linkError;
  fail("cannot create", path);
}

void createFolders(const std::filesystem::path& path) {
  std::vector<std::filesystem::path> missing;
  // Walks upward collecting missing folders, deepest first, until an existing one, the root (its
  // own parent) or the end of a relative path; "a/b/c" with only "a" present gives {"a/b/c",
  // "a/b"}.
  for (auto p = path; !p.empty() && !files::exists(p); p = p.parent_path()) {
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  // Created shallowest first; a folder that appeared meanwhile (EEXIST) is accepted.
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), kOwnerOnlyFolder) != 0 && errno != EEXIST) {
      fail("cannot create folder", *it);
    }
    syncFolder(folderOf(*it));
  }
}

void renameDurably(const std::filesystem::path& from, const std::filesystem::path& to) {
  // rename replaces `to` in one step; the folder flush afterwards makes the new name durable.
  if (::rename(from.c_str(), to.c_str()) != 0) fail("cannot rename to", to);
  syncFolder(folderOf(to));
}

bool linkDurably(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::link(from.c_str(), to.c_str()) != 0) {
    // An existing `to` gives false, and no folder is flushed.
    if (errno == EEXIST) return false;
    fail("cannot link to", to);
  }
  syncFolder(folderOf(to));
  return true;
}

std::optional<FileIdentity> identity(const std::filesystem::path& path) {
  struct stat st {};
  // Any stat failure, not only a missing file, gives nothing.
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  const auto nanoseconds = [](const timespec& t) {
    // Seconds times 10^9 plus nanoseconds: 2 s and 5 ns give 2000000005.
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
  };
  return FileIdentity{.volume = static_cast<std::uint64_t>(st.st_dev),
                      .file = static_cast<std::uint64_t>(st.st_ino),
                      .size = static_cast<std::uint64_t>(st.st_size),
                      .modified = nanoseconds(st.st_mtim),
                      .changed = nanoseconds(st.st_ctim)};
}

void removeQuietly(const std::filesystem::path& path) {
  std::error_code ec;
  // The error_code overload does not throw; a missing file just removes nothing.
  std::filesystem::remove(path, ec);
}

}  // namespace voltaro::files
