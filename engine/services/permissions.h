#pragma once
// Runtime permissions. On a phone the user answers a system dialog; on the desktop every
// permission is granted (and logged) at once.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gz {

inline constexpr const char* kPermissionCamera = "android.permission.CAMERA";
inline constexpr const char* kPermissionWriteExternalStorage = "android.permission.WRITE_EXTERNAL_STORAGE";

struct PermissionResult {
  std::string name;
  bool granted = false;
};
// One answer per requested name, in request order. It may run inside the request (desktop) or
// in a later frame (a device waiting for the user), so callers must not rely on either.
using PermissionCallback = std::function<void(const std::vector<PermissionResult>&)>;

class Permissions {
 public:
  virtual ~Permissions() = default;

  // ---- Asking ---------------------------------------------------------------------------
  virtual bool HasPermission(std::string_view name) const = 0;
  // One request for several permissions; `on_result` may be empty.
  virtual void RequestPermissions(const std::vector<std::string>& names,
                                  PermissionCallback on_result = {}) = 0;
  void RequestPermission(std::string_view name, PermissionCallback on_result = {}) {
    RequestPermissions({std::string(name)}, std::move(on_result));
  }
};

// Grants everything: a desktop program has no runtime permissions to ask for.
class DesktopPermissions final : public Permissions {
 public:
  bool HasPermission(std::string_view name) const override;
  void RequestPermissions(const std::vector<std::string>& names,
                          PermissionCallback on_result = {}) override;
};

}  // namespace gz
