#pragma once
// Bramko's workshop scene as the game opens it: the sounds and the persistent object made
// first (as the app's start-up does, with a private data folder and the device services
// faked), then the scene opened by name from the game's scene list.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "content/scenes/bramko_scene.h"
#include "content/scenes/scene_list.h"
#include "content/ui/workshop_ui.h"
#include "content/sounds/sound_list.h"
#include "engine/audio/audio_system.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/services/fake_services.h"
#include "engine/services/services.h"
#include "game/app/data_manager.h"
#include "game/app/persistent_objects.h"
#include "game/app/save_load.h"
#include "game/sound/sound_manager.h"
#include "tests/support/app_start.h"
#include "tests/support/harness.h"
#include "tests/support/temp_data_folder.h"

namespace grimzel::test {

class BramkoSceneTest : public ::testing::Test {
 protected:
  BramkoSceneTest() : scope_(fakes_.Registry()) {
    StartLikeTheApp(h.world());
    opened_ = h.Open(RegisterScenes, kBramkoSceneName);
    h.SetScreenPointResolver([this](gz::GameObject& g) -> std::optional<gz::Vec2> {
      return camera().WorldToScreenPoint(g.transform().position()).xy();
    });
    // The scene opens on makeup; the face is played with in the grimace workshop.
    if (opened_) {
      h.Step();
      GoToWorkshop(h.world(), 1);
      h.StepSeconds(0.4f);  // the opening reset of the face has settled
    }
  }

  gz::GameObject& Object(const std::string& name) {
    gz::GameObject* g = h.world().Find(name);
    if (!g) throw std::runtime_error("no active object named " + name);
    return *g;
  }
  template <class T>
  T& Component(const std::string& name) {
    T* c = Object(name).GetComponent<T>();
    if (!c) throw std::runtime_error(name + " has no " + T::kTypeName);
    return *c;
  }
  gz::Camera& camera() { return *gz::Camera::main(h.world()); }
  gz::Vec2 Screen(gz::Vec3 world) { return camera().WorldToScreenPoint(world).xy(); }

  TempDataFolder data_;
  gz::FakeServices fakes_;
  gz::ScopedServices scope_;
  gz::test::Harness h;  // 720 x 1280, 60 frames a second
  bool opened_ = false;
};

}  // namespace grimzel::test
