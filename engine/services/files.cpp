#include "engine/services/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/services/paths.h"

namespace gz::Files {
namespace {

namespace fs = std::filesystem;

std::string Errno() { return std::strerror(errno); }

std::string ParentFolder(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// A rename is only durable once the folder entry itself has reached the disk.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool WriteAtomicResolved(const std::string& target, const uint8_t* data, size_t size) {
  if (target.empty()) return false;
  std::string temp = target + ".tmpXXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    Log::Error("Cannot write " + target + ": creating a temporary file failed (" + Errno() +
               "). Check that the folder exists and is writable.");
    return false;
  }
  std::string failed;
  int reason = 0;
  auto step = [&](bool ok, const char* what) {
    if (!ok && failed.empty()) {
      failed = what;
      reason = errno;
    }
  };
  step(WriteAll(fd, data, size), "writing");
  if (failed.empty()) step(::fsync(fd) == 0, "syncing");
  // mkstemp makes the file 0600; a saved file should look like any other file the user made.
  // (Reading the umask would mean changing it, which races with other threads.)
  ::fchmod(fd, 0644);
  step(::close(fd) == 0, "closing");
  if (failed.empty()) step(::rename(temp.c_str(), target.c_str()) == 0, "renaming");
  if (!failed.empty()) {
    ::unlink(temp.c_str());
    Log::Error("Cannot write " + target + ": " + failed + " failed (" + std::strerror(reason) +
               "). The previous file is unchanged.");
    return false;
  }
  SyncFolder(ParentFolder(target));
  return true;
}

std::optional<std::vector<uint8_t>> ReadResolved(const std::string& real) {
  if (real.empty()) {
    errno = EACCES;  // a refused path: callers that report errno then say why, not "Success"
    return std::nullopt;
  }
  int fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::vector<uint8_t> bytes;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    return std::nullopt;
  }
  if (st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
  uint8_t buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      int saved = errno;
      ::close(fd);
      errno = saved;
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  return bytes;
}

bool DeleteResolved(const std::string& real) {
  if (real.empty()) return false;
  if (::unlink(real.c_str()) == 0 || errno == ENOENT) return true;
  Log::Error("Cannot delete " + real + ": " + Errno() + ".");
  return false;
}

}  // namespace

bool WriteAtomic(std::string_view path, std::span<const uint8_t> bytes) {
  return WriteAtomicResolved(ResolveGamePath(path), bytes.data(), bytes.size());
}

bool WriteAtomic(std::string_view path, std::string_view text) {
  return WriteAtomicResolved(ResolveGamePath(path), reinterpret_cast<const uint8_t*>(text.data()),
                             text.size());
}

std::optional<std::vector<uint8_t>> ReadBytes(std::string_view path) {
  return ReadResolved(ResolveGamePath(path));
}

std::optional<std::string> ReadText(std::string_view path) {
  auto bytes = ReadBytes(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool Exists(std::string_view path) {
  std::string real = ResolveGamePath(path);
  struct stat st {};
  return !real.empty() && ::stat(real.c_str(), &st) == 0;
}

bool Delete(std::string_view path) { return DeleteResolved(ResolveGamePath(path)); }

bool MakeFolders(std::string_view path) {
  std::string real = ResolveGamePath(path);
  if (real.empty()) return false;
  std::error_code ec;
  fs::create_directories(real, ec);
  if (fs::is_directory(real)) return true;
  Log::Error("Cannot create the folder " + real + ": " +
             (ec ? ec.message() : std::string("a file of that name is in the way")) + ".");
  return false;
}

bool Move(std::string_view from, std::string_view to) {
  std::string src = ResolveGamePath(from);
  std::string dst = ResolveGamePath(to);
  if (src.empty() || dst.empty()) return false;
  if (::rename(src.c_str(), dst.c_str()) == 0) {
    SyncFolder(ParentFolder(dst));
    return true;
  }
  if (errno != EXDEV) {
    Log::Error("Cannot move " + src + " to " + dst + ": " + Errno() + ".");
    return false;
  }
  // src and dst are real paths already: mapping them again would be wrong when the external
  // root itself lies below "/storage/emulated/0/" (as it does on a phone).
  auto bytes = ReadResolved(src);
  if (!bytes) {
    Log::Error("Cannot move " + src + " to " + dst + ": reading it failed (" + Errno() + ").");
    return false;
  }
  if (!WriteAtomicResolved(dst, bytes->data(), bytes->size())) return false;
  return DeleteResolved(src);
}

}  // namespace gz::Files
