/*
 * Implements the fakes whose answers can be delayed or steered by a test. Permission requests and
 * SDK starts are queued, then answered at once or when the test calls AnswerPending or
 * CompleteInit. A camera feed holds no data itself: it shares a state object with the test, which
 * reads the call counts there and pushes frames into it.
 */
#include "engine/services/fake_services.h"

namespace gz {

bool FakePermissions::HasPermission(std::string_view name) const {
  return granted.find(name) != granted.end();
}

void FakePermissions::RequestPermissions(const std::vector<std::string>& names,
                                         PermissionCallback on_result) {
  requests.push_back(names);
  std::vector<PermissionResult> results;
  results.reserve(names.size());
  // The verdict is fixed here; changing `denied` before AnswerPending() does not alter a waiting
  // request.
  for (const std::string& name : names) results.push_back({name, denied.count(name) == 0});
  pending_.emplace_back(std::move(results), std::move(on_result));
  if (answer_at_once) AnswerPending();
}

void FakePermissions::AnswerPending() {
  // The queue is emptied first, so a callback may make a new request without disturbing this loop.
  auto answers = std::move(pending_);
  pending_.clear();
  for (auto& [results, callback] : answers) {
    // Grants are stored before the callback runs, so HasPermission() already agrees with the
    // results it receives.
    for (const PermissionResult& r : results)
      if (r.granted) granted.insert(r.name);
    if (callback) callback(results);
  }
}

void FakeSocialSdk::Init(std::function<void()> on_done) {
  ++init_calls;
  pending_.push_back(std::move(on_done));
  if (complete_at_once) CompleteInit();
}

void FakeSocialSdk::CompleteInit() {
  auto callbacks = std::move(pending_);
  pending_.clear();
  // A failed start still runs the callbacks, so they have to ask IsInitialized() for the outcome.
  if (init_succeeds) initialized_ = true;
  for (auto& cb : callbacks)
    if (cb) cb();
}

void FakeCameraState::PushFrame(PixelBuffer picture) {
  // The size is read before the move, which may leave `picture` changed.
  width = picture.width;
  height = picture.height;
  frame = std::move(picture);
  ++frame_count;
}

namespace {

class FakeCameraFeed final : public CameraFeed {
 public:
  explicit FakeCameraFeed(std::shared_ptr<FakeCameraState> state) : s_(std::move(state)) {}
  void Play() override {
    ++s_->play_calls;
    s_->playing = true;
  }
  void Pause() override {
    ++s_->pause_calls;
    s_->playing = false;
  }
  void Stop() override {
    ++s_->stop_calls;
    s_->playing = false;
  }
  bool IsPlaying() const override { return s_->playing; }
  int Width() const override { return s_->width; }
  int Height() const override { return s_->height; }
  int RotationAngle() const override { return s_->rotation_angle; }
  bool IsVerticallyMirrored() const override { return s_->vertically_mirrored; }
  const PixelBuffer& Frame() const override { return s_->frame; }
  uint64_t FrameCount() const override { return s_->frame_count; }
  const CameraDevice& Device() const override { return s_->device; }
  const CameraRequest& Request() const override { return s_->request; }

 private:
  std::shared_ptr<FakeCameraState> s_;
};

}  // namespace

std::unique_ptr<CameraFeed> FakeCameras::OpenFeed(const CameraDevice& device,
                                                  const CameraRequest& request) {
  bool known = false;
  for (const CameraDevice& d : devices) known = known || d.name == device.name;
  if (!known) return nullptr;
  auto state = std::make_shared<FakeCameraState>();
  state->device = device;
  state->request = request;
  // Runs after device and request are filled in, so the hook can read or override both.
  if (configure) configure(*state);
  opened.push_back(state);
  return std::make_unique<FakeCameraFeed>(state);
}

}  // namespace gz
