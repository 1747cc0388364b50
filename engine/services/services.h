#pragma once
// The device services the game reads, in one place. Services::Get() starts out with the
// desktop implementations; tests swap in fakes for a scope:
//
//   FakeServices fakes;                       // engine/services/fake_services.h
//   ScopedServices scope(fakes.Registry());
//   ... run the scene ...
//   EXPECT_EQ(fakes.share_sheet.requests.size(), 1u);
//
// Every pointer is always set. Main thread only.

#include "engine/services/analytics.h"
#include "engine/services/device_camera.h"
#include "engine/services/light_sensor.h"
#include "engine/services/permissions.h"
#include "engine/services/sharing.h"
#include "engine/services/system_info.h"

namespace gz {

struct Services {
  Permissions* permissions = nullptr;
  MediaScanner* media_scanner = nullptr;
  ShareSheet* share_sheet = nullptr;
  UrlOpener* url_opener = nullptr;
  Analytics* analytics = nullptr;
  SocialSdk* social_sdk = nullptr;
  LightSensor* light_sensor = nullptr;
  DeviceCameras* cameras = nullptr;
  SystemInfo* system_info = nullptr;

  // The game's services.
  static Services& Get();
  // The desktop implementations (what Get() holds until something replaces them).
  static Services Desktop();
};

// Replaces the game's services while it lives; null members keep the current ones.
class ScopedServices {
 public:
  explicit ScopedServices(const Services& replacement);
  ~ScopedServices();
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;

 private:
  Services saved_;
};

}  // namespace gz
