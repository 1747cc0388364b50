#include "engine/image/detail/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/log.h"

namespace gz::detail {

namespace {

std::string Folder(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool Fail(const char* who, const std::string& what, const std::string& path, int err) {
  Log::Error(std::string(who) + ": " + what + " '" + path + "' failed: " + std::strerror(err) +
             "; the previous file, if any, is left as it was");
  return false;
}

}  // namespace

bool WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes, const char* who) {
  // The temporary file sits beside the target: rename() is only atomic within one file system.
  std::string tmp = path + ".tmp-XXXXXX";
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) return Fail(who, "creating a temporary file for", path, errno);

  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      return Fail(who, "writing", tmp, err);
    }
    done += static_cast<size_t>(n);
  }
  // Without the fsync a power cut after the rename can leave a zero-length file under the new name.
  if (::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    return Fail(who, "flushing", tmp, err);
  }
  // mkstemp makes the file 0600; pictures and saves are the user's own, readable like any file.
  ::fchmod(fd, 0644);
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    return Fail(who, "closing", tmp, err);
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    return Fail(who, "renaming the temporary file over", path, err);
  }
  // Best effort: make the rename itself durable.
  const int dir = ::open(Folder(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, const char* who) {
  out.clear();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    Log::Error(std::string(who) + ": cannot open '" + path + "': " + std::strerror(errno));
    return false;
  }
  uint8_t buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) Log::Error(std::string(who) + ": reading '" + path + "' failed");
  return ok;
}

}  // namespace gz::detail
