#include "engine/services/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/services/paths.h"

namespace gz::Files {
namespace {

namespace fs = std::filesystem;

// Temporary files are "<target>.tmp" and six letters from mkostemp; the sweep looks for that.
constexpr std::string_view kTempSuffix = ".tmp";
constexpr size_t kTempLetters = 6;
// Linux gives up after 40 links in one lookup; a longer chain is a loop.
constexpr int kMaxLinkHops = 40;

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

// Where the bytes of `path` really live: a symlink (or a chain of them) is followed to the
// file it names, existing or not, so that a rename replaces that file and never the link.
// "" with `reason` set for a loop.
std::string FollowLinks(const std::string& path, std::string& reason) {
  std::string at = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(at.c_str(), buffer, sizeof buffer - 1);
    if (n < 0) return at;
    std::string link(buffer, static_cast<size_t>(n));
    at = link.front() == '/' ? link : ParentFolder(at) + "/" + link;
  }
  reason = "its symbolic links form a loop or a chain longer than " + std::to_string(kMaxLinkHops);
  return {};
}

// Why a file cannot be made in `folder`, in words a player can act on.
std::string FolderProblem(const std::string& folder, int err) {
  if (err == ENOENT) return "the folder " + folder + " does not exist";
  if (err == ENOTDIR) return "the folder " + folder + " is a file, not a folder";
  if (err == EACCES || err == EPERM) return "the folder " + folder + " is not writable";
  return std::string("creating a temporary file in ") + folder + " failed (" + std::strerror(err) + ")";
}

// A FIFO, a terminal, a device: bytes go straight in; a temporary file renamed over it would
// replace the node with a plain file.
std::string WriteStream(const std::string& path, mode_t mode, const uint8_t* data, size_t size) {
  // Non-blocking only for the open: a FIFO nobody reads would otherwise hang the game here.
  int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENXIO && S_ISFIFO(mode)) return "it is a pipe that nobody reads";
    return std::string("opening it failed (") + Errno() + ")";
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::string reason;
  if (!WriteAll(fd, data, size)) reason = std::string("writing failed (") + Errno() + ")";
  if (::close(fd) != 0 && reason.empty()) reason = std::string("closing failed (") + Errno() + ")";
  return reason;
}

// Writes a regular (or new) file through a temporary file beside it: after a crash or power
// loss the file holds the old bytes or the new ones. The old file is untouched on failure.
std::string WriteReplacing(const std::string& target, const uint8_t* data, size_t size) {
  struct stat old {};
  const bool existed = ::stat(target.c_str(), &old) == 0;
  const std::string folder = ParentFolder(target);
  std::string temp = target + std::string(kTempSuffix) + std::string(kTempLetters, 'X');
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return FolderProblem(folder, errno);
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
  // mkstemp makes the file 0600; a replaced file keeps its mode, a new one looks like any
  // other file the user made. (Reading the umask would mean changing it, which races.)
  ::fchmod(fd, existed ? (old.st_mode & 07777) : 0644);
  step(::close(fd) == 0, "closing");
  if (failed.empty()) step(::rename(temp.c_str(), target.c_str()) == 0, "renaming");
  if (!failed.empty()) {
    ::unlink(temp.c_str());
    return failed + " failed (" + std::strerror(reason) + ")";
  }
  SyncFolder(folder);
  return {};
}

std::string WriteResolved(const std::string& target, const uint8_t* data, size_t size) {
  if (target.empty()) return "the path is refused";
  struct stat st {};
  // stat() follows links, so "/dev/stdout" through /proc counts as the pipe it ends at.
  if (::stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return "it is a folder; give a file name";
    if (!S_ISREG(st.st_mode)) return WriteStream(target, st.st_mode, data, size);
  }
  std::string reason;
  const std::string real = FollowLinks(target, reason);
  if (real.empty()) return reason;
  return WriteReplacing(real, data, size);
}

bool WriteAndReport(std::string_view path, const uint8_t* data, size_t size, std::string* reason) {
  const std::string real = ResolveGamePath(path);
  std::string why = WriteResolved(real, data, size);
  if (why.empty()) return true;
  if (reason) {
    *reason = std::move(why);
  } else if (!real.empty()) {  // a refused path has been logged by ResolveGamePath already
    Log::Error("Cannot write " + real + ": " + why +
               ". Any previous file is unchanged.");
  }
  return false;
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

bool WriteAtomic(std::string_view path, std::span<const uint8_t> bytes, std::string* reason) {
  return WriteAndReport(path, bytes.data(), bytes.size(), reason);
}

bool WriteAtomic(std::string_view path, std::string_view text, std::string* reason) {
  return WriteAndReport(path, reinterpret_cast<const uint8_t*>(text.data()), text.size(), reason);
}

int RemoveStaleTemporaries(std::string_view path) {
  std::string reason;
  const std::string real = FollowLinks(ResolveGamePath(path), reason);
  if (real.empty()) return 0;
  const fs::path file(real);
  const std::string stem = file.filename().string() + std::string(kTempSuffix);
  int removed = 0;
  std::error_code ec;
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() == stem.size() + kTempLetters && name.rfind(stem, 0) == 0 &&
        fs::remove(entry.path(), ec))
      ++removed;
  }
  return removed;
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

bool MoveAside(std::string_view path, std::string_view suffix, std::string& reason) {
  const std::string real = ResolveGamePath(path);
  if (real.empty()) {
    reason = "the path is refused";
    return false;
  }
  if (std::rename(real.c_str(), (real + std::string(suffix)).c_str()) == 0) return true;
  reason = Errno();
  return false;
}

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
  // The write rule holds for a move too: a link is followed to its file, and a pipe, a device
  // or a folder at the target gets what a write gives it (bytes, or a refusal), never a rename.
  std::string loop;
  dst = FollowLinks(dst, loop);
  if (dst.empty()) {
    Log::Error("Cannot move " + src + " to " + std::string(to) + ": " + loop + ".");
    return false;
  }
  struct stat st {};
  const bool plain = ::stat(dst.c_str(), &st) != 0 || S_ISREG(st.st_mode);
  if (plain && ::rename(src.c_str(), dst.c_str()) == 0) {
    SyncFolder(ParentFolder(dst));
    return true;
  }
  if (plain && errno != EXDEV) {
    Log::Error("Cannot move " + src + " to " + dst + ": " + Errno() + ".");
    return false;
  }
  // Across file systems, or onto a node: copy, then delete. src and dst are real paths already:
  // mapping them again would be wrong when the external root itself lies below
  // "/storage/emulated/0/" (as it does on a phone).
  auto bytes = ReadResolved(src);
  if (!bytes) {
    Log::Error("Cannot move " + src + " to " + dst + ": reading it failed (" + Errno() + ").");
    return false;
  }
  if (const std::string why = WriteResolved(dst, bytes->data(), bytes->size()); !why.empty()) {
    Log::Error("Cannot move " + src + " to " + dst + ": " + why + ".");
    return false;
  }
  return DeleteResolved(src);
}

}  // namespace gz::Files
