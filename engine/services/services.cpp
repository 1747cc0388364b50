/*
 * Holds the one set of service pointers the game asks for, filled with the desktop implementations
 * on first use, and lets a scope replace some of them. Services::Get() returns a reference to that
 * shared set, so a ScopedServices changes what later callers see until its destructor puts the
 * saved set back.
 */
#include "engine/services/services.h"

namespace gz {

Services Services::Desktop() {
  // Built once and never destroyed: a service may still be asked for during exit.
  static DesktopPermissions* permissions = new DesktopPermissions();
  static DesktopMediaScanner* media_scanner = new DesktopMediaScanner();
  static DesktopShareSheet* share_sheet = new DesktopShareSheet();
  static DesktopUrlOpener* url_opener = new DesktopUrlOpener();
  static DesktopAnalytics* analytics = new DesktopAnalytics();
  static DesktopSocialSdk* social_sdk = new DesktopSocialSdk();
  static DesktopLightSensor* light_sensor = new DesktopLightSensor();
  static DesktopCameras* cameras = new DesktopCameras();
  static DesktopSystemInfo* system_info = new DesktopSystemInfo();
  return Services{permissions, media_scanner, share_sheet, url_opener, analytics,
                  social_sdk,  light_sensor,  cameras,     system_info};
}

Services& Services::Get() {
  static Services services = Desktop();
  return services;
}

ScopedServices::ScopedServices(const Services& r) : saved_(Services::Get()) {
  Services& s = Services::Get();
  // A null in r keeps the service already in place, so a caller fills in just the ones it
  // replaces.
  auto take = [](auto*& slot, auto* value) {
    if (value) slot = value;
  };
  take(s.permissions, r.permissions);
  take(s.media_scanner, r.media_scanner);
  take(s.share_sheet, r.share_sheet);
  take(s.url_opener, r.url_opener);
  take(s.analytics, r.analytics);
  take(s.social_sdk, r.social_sdk);
  take(s.light_sensor, r.light_sensor);
  take(s.cameras, r.cameras);
  take(s.system_info, r.system_info);
}

// The whole set is restored, not just the replaced slots, so nested scopes must end in reverse
// order.
ScopedServices::~ScopedServices() { Services::Get() = saved_; }

}  // namespace gz
