#include "server/key_file.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace voltaro::server {
namespace {

std::runtime_error keyFileError(const std::string& path, const std::string& what) {
  return std::runtime_error("key file " + path + ": " + what);
}

std::string readKey(int fd, const std::string& path, size_t bytes) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) throw keyFileError(path, std::strerror(errno));
  if ((info.st_mode & 077) != 0) {
    throw keyFileError(path, "readable by others than its owner (chmod 600 it)");
  }
  std::string key(bytes, '\0');
  if (::read(fd, key.data(), key.size()) != static_cast<ssize_t>(key.size())) {
    throw keyFileError(path, "shorter than a key");
  }
  return key;
}

std::string createKey(const std::string& path, size_t bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw keyFileError(path, std::strerror(errno));
  std::string key(bytes, '\0');
  const bool random =
      RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), static_cast<int>(bytes)) == 1;
  const bool written =
      random && ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
  const bool synced = written && ::fsync(fd) == 0;
  ::close(fd);
  if (!synced) {
    ::unlink(path.c_str());
    throw keyFileError(path, "could not write a new key");
  }
  return key;
}

}  // namespace

std::string readOrCreateKeyFile(const std::string& path, size_t bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) throw keyFileError(path, std::strerror(errno));
    return createKey(path, bytes);
  }
  try {
    std::string key = readKey(fd, path, bytes);
    ::close(fd);
    return key;
  } catch (...) {
    ::close(fd);
    throw;
  }
}

}  // namespace voltaro::server
