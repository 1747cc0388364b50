#pragma once
// A device that refuses every write with "no space left", as a full disk does.
//
// As root the test makes its own node of that device (1, 7) in its folder, so a writer that
// renames over its target instead of writing into it destroys only the copy, never the system's
// /dev/full. Without that right it is /dev/full itself, whose folder the test cannot write
// either, so nothing can replace it.

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <string>

namespace gz::testing_services {

inline std::string FullDevice(const std::string& folder) {
  std::string own = folder + "/full";
  if (::mknod(own.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) return own;
  return "/dev/full";
}

inline bool IsCharacterDevice(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

}  // namespace gz::testing_services
