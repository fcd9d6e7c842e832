#include "core/support/files.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <system_error>

#include "core/support/flush_switch.h"
#include "core/support/process.h"

// The file layer on Windows, with the same promises as on POSIX systems, in Windows' terms:
// - Owner-only: a new file or folder takes the access list it inherits from its folder. In the
//   documents folder of a user's profile that list grants the user, SYSTEM and the
//   administrators, and no other user; a data folder placed elsewhere (--data-dir) gets what
//   that place grants. No access list is written here.
// - Durable: a file's content is flushed with FlushFileBuffers and a rename asks for
//   write-through. Windows has no folder flush as POSIX systems have: NTFS's journal keeps its
//   names consistent through a power loss, but a new folder or a second name made just before
//   it may be missing afterwards. A document is never torn: either its old or its new content.
// - Readers open files with delete sharing, so a document that is being read can still be
//   replaced by a rename or removed.
namespace voltaro::files {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::string utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
  return out;
}

// The system's text for an error code, without its line break.
std::string reasonFor(DWORD error) {
  wchar_t* buffer = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text(buffer, length);
  ::LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
    text.pop_back();
  }
  return text.empty() ? "error " + std::to_string(error) : utf8(text);
}

// `what` is plain text, so that nothing runs between the failed call and reading its error.
[[noreturn]] void fail(const char* what, const std::filesystem::path& path,
                       DWORD error = ::GetLastError()) {
  throw FileError(std::string(what) + " " + utf8(path.wstring()) + ": " + reasonFor(error));
}

bool notFound(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool alreadyExists(DWORD error) {
  return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
}

// Closes a handle when it goes out of scope.
struct Handle {
  HANDLE handle;
  ~Handle() {
    if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  }
};

HANDLE openForWriting(const std::filesystem::path& path, DWORD disposition) {
  return ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

void writeAllTo(HANDLE file, const std::string& bytes, const std::filesystem::path& path) {
  constexpr size_t kLargestWrite = 1U << 30;
  size_t done = 0;
  while (done < bytes.size()) {
    const auto chunk = static_cast<DWORD>(std::min(bytes.size() - done, kLargestWrite));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) {
      fail("cannot write", path);
    }
    done += written;
  }
}

void closeChecked(Handle& file, const std::filesystem::path& path) {
  const HANDLE handle = file.handle;
  file.handle = INVALID_HANDLE_VALUE;
  if (!::CloseHandle(handle)) fail("cannot close", path);
}

}  // namespace

bool exists(const std::filesystem::path& path) {
  if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  const DWORD error = ::GetLastError();
  if (notFound(error)) return false;
  fail("cannot look up", path, error);
}

std::optional<std::string> readAll(const std::filesystem::path& path) {
  Handle file{::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (file.handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (notFound(error)) return std::nullopt;
    fail("cannot open", path, error);
  }
  std::string content;
  char chunk[65536];
  DWORD got = 0;
  do {
    if (!::ReadFile(file.handle, chunk, sizeof chunk, &got, nullptr)) fail("cannot read", path);
    content.append(chunk, got);
  } while (got > 0);
  return content;
}

void writeDurably(const std::filesystem::path& path, const std::string& bytes) {
  Handle file{openForWriting(path, CREATE_ALWAYS)};
  if (file.handle == INVALID_HANDLE_VALUE) fail("cannot create", path);
  writeAllTo(file.handle, bytes, path);
  if (detail::flushNow() && !::FlushFileBuffers(file.handle)) fail("cannot flush", path);
  closeChecked(file, path);
}

// The file appears with its content at once: it is written under a name of this call's own,
// then renamed into place without replacing, which refuses a name that exists. Another process
// never finds it empty (an empty lock would read as stale and be taken over).
bool createExclusive(const std::filesystem::path& path, const std::string& bytes) {
  static std::atomic<unsigned> calls{0};
  const std::filesystem::path staging = path.wstring() + L".new." +
                                        std::to_wstring(process::currentProcessId()) + L"." +
                                        std::to_wstring(calls.fetch_add(1));
  {
    Handle file{openForWriting(staging, CREATE_NEW)};
    if (file.handle == INVALID_HANDLE_VALUE) fail("cannot create", staging);
    writeAllTo(file.handle, bytes, staging);
    closeChecked(file, staging);
  }
  if (::MoveFileExW(staging.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
  const DWORD error = ::GetLastError();
  ::DeleteFileW(staging.c_str());
  if (alreadyExists(error)) return false;
  fail("cannot create", path, error);
}

void createFolders(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) throw FileError("cannot create folder " + utf8(path.wstring()) + ": " + ec.message());
}

void renameDurably(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (!::MoveFileExW(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    fail("cannot rename to", to);
  }
}

bool linkDurably(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::CreateHardLinkW(to.c_str(), from.c_str(), nullptr)) return true;
  const DWORD error = ::GetLastError();
  if (alreadyExists(error)) return false;
  fail("cannot link to", to, error);
}

std::optional<FileIdentity> identity(const std::filesystem::path& path) {
  Handle file{::CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr)};
  BY_HANDLE_FILE_INFORMATION info{};
  if (file.handle == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(file.handle, &info)) {
    return std::nullopt;
  }
  const auto joined = [](DWORD high, DWORD low) {
    return (static_cast<std::uint64_t>(high) << 32) | low;
  };
  const auto time = [&](const FILETIME& t) {
    return static_cast<std::int64_t>(joined(t.dwHighDateTime, t.dwLowDateTime));
  };
  return FileIdentity{.volume = info.dwVolumeSerialNumber,
                      .file = joined(info.nFileIndexHigh, info.nFileIndexLow),
                      .size = joined(info.nFileSizeHigh, info.nFileSizeLow),
                      .modified = time(info.ftLastWriteTime),
                      .changed = time(info.ftCreationTime)};
}

void removeQuietly(const std::filesystem::path& path) {
  ::DeleteFileW(path.c_str());
}

}  // namespace voltaro::files
