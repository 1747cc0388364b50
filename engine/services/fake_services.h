#pragma once
// Test doubles for the device services: each records what the game asked of it and answers
// as the test says. FakeServices bundles one of each for ScopedServices.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/services/services.h"

namespace gz {

class FakePermissions final : public Permissions {
 public:
  // Transparent comparison: the per-frame permission check looks names up without a copy.
  std::set<std::string, std::less<>> granted;  // what HasPermission() reports
  std::set<std::string, std::less<>> denied;   // requests for these are refused
  bool answer_at_once = true;               // false: answers wait for AnswerPending()
  std::vector<std::vector<std::string>> requests;  // every request, in order

  bool HasPermission(std::string_view name) const override;
  void RequestPermissions(const std::vector<std::string>& names,
                          PermissionCallback on_result = {}) override;
  void AnswerPending();  // as if the user answered every open dialog now

 private:
  std::vector<std::pair<std::vector<PermissionResult>, PermissionCallback>> pending_;
};

class FakeMediaScanner final : public MediaScanner {
 public:
  std::vector<std::string> scanned;
  void ScanFile(std::string_view path) override { scanned.emplace_back(path); }
};

class FakeShareSheet final : public ShareSheet {
 public:
  std::vector<ShareRequest> requests;
  bool result = true;
  bool SharePicture(const ShareRequest& request) override {
    requests.push_back(request);
    return result;
  }
};

class FakeUrlOpener final : public UrlOpener {
 public:
  std::vector<std::string> urls;
  bool result = true;
  bool OpenUrl(std::string_view url) override {
    urls.emplace_back(url);
    return result;
  }
};

class FakeAnalytics final : public Analytics {
 public:
  struct Event {
    std::string name;
    AnalyticsEntries entries;
  };
  std::vector<Event> events;
  void CustomEvent(std::string_view name, const AnalyticsEntries& entries) override {
    events.push_back({std::string(name), entries});
  }
};

class FakeSocialSdk final : public SocialSdk {
 public:
  bool init_succeeds = true;
  bool complete_at_once = true;  // false: Init() waits for CompleteInit()
  int init_calls = 0;
  int activations = 0;

  void Init(std::function<void()> on_done) override;
  bool IsInitialized() const override { return initialized_; }
  void ActivateApp() override { ++activations; }
  void CompleteInit();

 private:
  bool initialized_ = false;
  std::vector<std::function<void()>> pending_;
};

class FakeLightSensor final : public LightSensor {
 public:
  bool available = true;
  float lux = 0.0f;
  bool Available() const override { return available; }
  float Lux() const override { return lux; }
};

// What a fake camera feed reports; the test changes it while the game holds the feed.
struct FakeCameraState {
  CameraDevice device;
  CameraRequest request;
  bool playing = false;
  int play_calls = 0, pause_calls = 0, stop_calls = 0;
  int width = 16, height = 16;  // as a real camera before its first frame
  int rotation_angle = 0;
  bool vertically_mirrored = false;
  PixelBuffer frame;
  uint64_t frame_count = 0;

  // Delivers a frame: the size follows it and the counter moves on.
  void PushFrame(PixelBuffer picture);
};

class FakeCameras final : public DeviceCameras {
 public:
  std::vector<CameraDevice> devices;
  // Every feed opened so far, oldest first.
  std::vector<std::shared_ptr<FakeCameraState>> opened;
  // Applied to each new feed before it is handed out (rotation, mirroring...).
  std::function<void(FakeCameraState&)> configure;

  std::vector<CameraDevice> ListDevices() const override { return devices; }
  std::unique_ptr<CameraFeed> OpenFeed(const CameraDevice& device,
                                       const CameraRequest& request) override;
};

class FakeSystemInfo final : public SystemInfo {
 public:
  int memory_mb = 4096;
  SystemLanguage language = SystemLanguage::English;
  int SystemMemoryMB() const override { return memory_mb; }
  SystemLanguage Language() const override { return language; }
};

struct FakeServices {
  FakePermissions permissions;
  FakeMediaScanner media_scanner;
  FakeShareSheet share_sheet;
  FakeUrlOpener url_opener;
  FakeAnalytics analytics;
  FakeSocialSdk social_sdk;
  FakeLightSensor light_sensor;
  FakeCameras cameras;
  FakeSystemInfo system_info;

  Services Registry() {
    return Services{&permissions, &media_scanner, &share_sheet, &url_opener, &analytics,
                    &social_sdk,  &light_sensor,  &cameras,     &system_info};
  }
};

}  // namespace gz
