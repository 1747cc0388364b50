#pragma once
// bramko's workshop as the benchmarks drive it: the game's scenes, sounds and persistent objects
// in a world of the given screen size, opened on bramko, with a finger that drags the nose handle
// back and forth one step a frame. A platform passed in (the offscreen GL one) draws each frame.

#include <GLES3/gl3.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/scenes/scene_list.h"
#include "content/sounds/sound_list.h"
#include "engine/app/platform.h"
#include "engine/audio/audio_system.h"
#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/app/persistent_objects.h"

namespace bench {

class WorkshopDrag {
 public:
  WorkshopDrag(int width, int height, gz::Platform* platform) : platform_(platform) {
    std::filesystem::create_directories(dir_);
    setenv("GRIMZEL_DATA_DIR", dir_.c_str(), 1);
    gz::Log::SetEchoEnabled(false);
    world_.SetInputSource(&input_);
    world_.input().SetScreenSize(width, height);
    if (platform_ && !platform_->Open(world_, width, height)) {
      error_ = "no offscreen GL context";
      platform_ = nullptr;
      return;
    }
    grimzel::RegisterScenes(world_.sceneRegistry());
    grimzel::RegisterSounds(world_.GetSystem<gz::AudioSystem>().Engine().Bank());
    grimzel::CreatePersistentObjects(world_);
    world_.OpenScene("bramko");
    for (int i = 0; i < 5; ++i) world_.Step(1.0f / 60.0f);
    gz::GameObject* nose = world_.Find("NoseController");
    gz::Camera* cam = gz::Camera::main(world_);
    if (!nose || !cam) {
      error_ = "the bramko scene has no NoseController or main camera";
      return;
    }
    const gz::Vec3 at = cam->WorldToScreenPoint(nose->transform().position());
    at_ = {at.x, at.y};
    input_.Touch(0, gz::TouchPhase::Began, at_);
    world_.Step(1.0f / 60.0f);
  }
  ~WorkshopDrag() {
    if (platform_) platform_->Close();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  WorkshopDrag(const WorkshopDrag&) = delete;
  WorkshopDrag& operator=(const WorkshopDrag&) = delete;

  // Empty when the workshop is ready to drag.
  const std::string& error() const { return error_; }
  gz::World& world() { return world_; }

  // One frame of the drag, drawn and finished when there is a platform.
  void Frame() {
    const float t = static_cast<float>(frame_++) * 0.1f;
    input_.Touch(0, gz::TouchPhase::Moved, {at_.x + 60.0f * std::sin(t), at_.y + 30.0f * std::cos(t)});
    world_.Step(1.0f / 60.0f);
    if (platform_) glFinish();
  }

 private:
  std::filesystem::path dir_ = std::filesystem::temp_directory_path() / "grimzel_bench_workshop";
  gz::World world_{gz::WorldConfig{.deterministic_clock = true}};
  gz::QueuedInput input_;
  gz::Platform* platform_ = nullptr;
  std::string error_;
  gz::Vec2 at_;
  int frame_ = 0;
};

}  // namespace bench
