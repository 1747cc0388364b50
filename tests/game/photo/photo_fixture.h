#pragma once
// The workshop test face with everything the photo features meet: fake device services, a
// screen that can be read (a fixed picture the test chooses), the input blocker of the
// persistent object, and private data and external folders.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/system.h"
#include "engine/image/image.h"
#include "engine/media/screen_capture.h"
#include "engine/services/fake_services.h"
#include "engine/services/paths.h"
#include "engine/services/preference_store.h"
#include "engine/services/services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/app/save_load.h"
#include "tests/game/workshop/workshop_fixture.h"

namespace grimzel::test {

// The drawn frame, as a test wants it: `readable` off plays a renderer that returns nothing.
class FakeScreen final : public gz::ScreenCapture {
 public:
  bool readable = true;
  gz::Color colour = gz::Color(0.2f, 0.6f, 0.9f, 1.0f);
  int reads = 0;
  uint32_t Phases() const override { return 0; }
  void Run(gz::FramePhase, gz::World&) override {}
  gz::Image ReadScreenRgb() override {
    ++reads;
    if (!readable) return {};
    return gz::Image(720, 1280, gz::PixelFormat::RGB8, colour);
  }
};

class Photo {
 public:
  Photo() {
    external_ = std::string(std::getenv("GRIMZEL_EXTERNAL_DIR"));
    std::filesystem::remove_all(external_);
    gz::PreferenceStore::Shared().DeleteAll();
    for (const auto& entry : std::filesystem::directory_iterator(gz::DataFolder()))
      if (entry.path().filename().string().rfind("Screenshot", 0) == 0) std::filesystem::remove_all(entry.path());
    fakes.permissions.granted = {gz::kPermissionCamera, gz::kPermissionWriteExternalStorage};
    scope = std::make_unique<gz::ScopedServices>(fakes.Registry());
    screen = &static_cast<FakeScreen&>(w.face.h.world().AddSystem(std::make_unique<FakeScreen>()));
    BuildBlocker();
  }
  ~Photo() { SaveLoad::instance.Reset(); }

  // The gallery folder as the desktop sees it.
  std::string Gallery() const { return external_ + "/PXQ"; }
  std::string Picture(int n) const { return Gallery() + "/Screenshot" + std::to_string(n) + ".png"; }
  gz::test::Harness& h() { return w.face.h; }

  // Opens the pose workshop and lets its tools settle.
  void OpenPose() {
    h().Step();
    w.nav->GoToWorkShop(3);
    w.Settle();
  }
  // Capture, then the frames it needs (0.25 s and two frame ends).
  void CaptureNow() {
    w.nav->OpenScreenshot();
    ASSERT_TRUE(w.manager->Capture());
    h().StepSeconds(0.4f);
  }
  // A share up to the moment its picture is in the gallery (or it gave up); the share sheet
  // opens 1 s of real time later.
  // The picture is encoded and written on a worker thread, so the wait is in real time, not in
  // frames: a headless frame takes microseconds, and on a loaded machine two thousand of them
  // passed before the worker was done.
  void ShareNow() {
    const size_t scanned = fakes.media_scanner.scanned.size();
    w.manager->Share();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (fakes.media_scanner.scanned.size() == scanned && w.manager->ShareOn) {
      ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "the share's worker never finished";
      h().Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  bool BlockerActive() const { return blocker->activeSelf(); }

  gz::FakeServices fakes;
  std::unique_ptr<gz::ScopedServices> scope;
  Workshop w;
  FakeScreen* screen = nullptr;
  gz::GameObject* blocker = nullptr;

 private:
  void BuildBlocker() {
    SaveLoad::instance.Reset();
    gz::Scene& scene = *h().world().activeScene();
    gz::GameObject& root = scene.CreateObject("PersistentObject");
    gz::GameObject& canvas = scene.CreateObject("StopInputCanvas", &root);
    canvas.SetLayer(5);
    canvas.AddComponent<gz::RectTransform>();
    canvas.AddComponent<gz::Canvas>(gz::CanvasDef{.sortingOrder = 1000});
    blocker = &scene.CreateObject("StopInput", &canvas);
    blocker->SetLayer(5);
    auto& rt = blocker->AddComponent<gz::RectTransform>();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    auto& image = blocker->AddComponent<gz::UiImage>();
    auto& group = blocker->AddComponent<gz::CanvasGroup>();
    auto& text = scene.CreateObject("StopInputText", blocker).AddComponent<gz::Text>();
    auto& store = root.AddComponent<SaveLoad>();
    store.StopInput = &image;
    store.StopInputCanvasGroup = &group;
    store.StopInputText = &text;
    blocker->SetActive(false);
  }

  std::string external_;
};

}  // namespace grimzel::test
