#pragma once
// A character's workshop scene as the game opens it: the sounds and the persistent object made
// first (as the app's start-up does, with a private data folder and the device services
// faked), then the scene opened by the character's name from the game's scene list.
//
// CharacterSceneTest runs each of its tests once for every character:
//   TEST_P(CharacterSceneTest, ...) { ... Object("Head") ... }
//   GRIMZEL_FOR_EVERY_CHARACTER(CharacterSceneTest);

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "content/characters/character_def.h"
#include "content/scenes/scene_list.h"
#include "content/ui/workshop_ui.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/services/fake_services.h"
#include "engine/services/services.h"
#include "tests/content/characters/every_character.h"
#include "tests/support/app_start.h"
#include "tests/support/harness.h"
#include "tests/support/temp_data_folder.h"

namespace grimzel::test {

class CharacterScene : public ::testing::Test {
 protected:
  explicit CharacterScene(const CharacterDef& character)
      : character_(character), scope_(fakes_.Registry()) {
    StartLikeTheApp(h.world());
    opened_ = h.Open(RegisterScenes, character.name);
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

  const CharacterDef& character_;
  TempDataFolder data_;
  gz::FakeServices fakes_;
  gz::ScopedServices scope_;
  gz::test::Harness h;  // 720 x 1280, 60 frames a second
  bool opened_ = false;
};

// The same scene, once for each character.
class CharacterSceneTest : public CharacterScene,
                           public ::testing::WithParamInterface<const CharacterDef*> {
 protected:
  CharacterSceneTest() : CharacterScene(*GetParam()) {}
};

}  // namespace grimzel::test
