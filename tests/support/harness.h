#pragma once
// The test harness: a world stepped at a fixed time step, with input fed by hand and the log
// captured. Every suite builds on it.
//
//   gz::test::Harness h;
//   h.Build([](gz::Scene& s) { s.CreateObject("Head").AddComponent<Wobble>(); });
//   h.TouchBegin(0, {360, 640});
//   h.Step();
//   EXPECT_TRUE(h.log().Contains("Wobble.Start"));

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace gz::test {

class Harness {
 public:
  explicit Harness(float dt = 1.0f / 60.0f, int screen_width = 720, int screen_height = 1280);
  ~Harness();

  World& world() { return *world_; }
  LogCapture& log() { return log_; }
  float dt() const { return dt_; }

  // ---- Scenes --------------------------------------------------------------------------
  Scene& Build(const SceneBuilder& builder, std::string name = "Test");
  // Registers every scene through `registrar`, then opens `name`.
  bool Open(const std::function<void(SceneRegistry&)>& registrar, std::string_view name);

  // ---- Frames --------------------------------------------------------------------------
  void Step(int frames = 1);
  void StepSeconds(float seconds);  // whole frames covering the time
  // Steps until pred() or max_frames; true when pred() held.
  bool StepUntil(const std::function<bool()>& pred, int max_frames = 600);

  // ---- Input (delivered in the next Step) ------------------------------------------------
  void Touch(int finger, TouchPhase phase, Vec2 position) { input_.Touch(finger, phase, position); }
  void TouchBegin(int finger, Vec2 p) { Touch(finger, TouchPhase::Began, p); }
  void TouchMove(int finger, Vec2 p) { Touch(finger, TouchPhase::Moved, p); }
  void TouchEnd(int finger, Vec2 p) { Touch(finger, TouchPhase::Ended, p); }
  // Press, `frames` moves along a straight line, release — one event per frame.
  void Drag(int finger, Vec2 from, Vec2 to, int frames = 10);
  // Press and release at a point over two frames.
  void Tap(Vec2 p, int finger = 0);
  // Press and release on the screen point of an object; needs a resolver (the main camera's
  // WorldToScreenPoint, set by suites that have one). False when the object is not on screen.
  bool TapObject(const std::string& path);
  void SetScreenPointResolver(std::function<std::optional<Vec2>(GameObject&)> resolver) {
    resolver_ = std::move(resolver);
  }
  void KeyDown(Key k) { input_.KeyDown(k); }
  void KeyUp(Key k) { input_.KeyUp(k); }
  void Type(std::string text) { input_.Type(std::move(text)); }
  QueuedInput& input() { return input_; }

 private:
  std::unique_ptr<World> world_;
  QueuedInput input_;
  LogCapture log_;
  float dt_;
  std::function<std::optional<Vec2>(GameObject&)> resolver_;
};

}  // namespace gz::test
