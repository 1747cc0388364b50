/*
 * Grants each permission it is asked about and runs the callback before RequestPermissions()
 * returns, with results in request order.
 */
#include "engine/services/permissions.h"

#include "engine/core/log.h"

namespace gz {

bool DesktopPermissions::HasPermission(std::string_view) const { return true; }

void DesktopPermissions::RequestPermissions(const std::vector<std::string>& names,
                                            PermissionCallback on_result) {
  std::vector<PermissionResult> results;
  for (const std::string& name : names) {
    Log::Info("Permission " + name + " granted (the desktop has no runtime permissions).");
    results.push_back({name, true});
  }
  // Calling an empty std::function would throw.
  if (on_result) on_result(results);
}

}  // namespace gz
