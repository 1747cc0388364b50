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
#include "tests/support/harness.h"

namespace grimzel::test {

// Points the persistent data folder at a fresh temporary folder while it lives.
class PrivateDataFolder {
 public:
  PrivateDataFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "grimzel-content-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    if (const char* old = std::getenv("GRIMZEL_DATA_DIR")) previous_ = old;
    ::setenv("GRIMZEL_DATA_DIR", path_.c_str(), 1);
  }
  ~PrivateDataFolder() {
    if (previous_)
      ::setenv("GRIMZEL_DATA_DIR", previous_->c_str(), 1);
    else
      ::unsetenv("GRIMZEL_DATA_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  PrivateDataFolder(const PrivateDataFolder&) = delete;
  PrivateDataFolder& operator=(const PrivateDataFolder&) = delete;

 private:
  std::string path_;
  std::optional<std::string> previous_;
};

class BramkoSceneTest : public ::testing::Test {
 protected:
  BramkoSceneTest() : scope_(fakes_.Registry()) {
    DataManager::RestoreLaunchValues();
    SaveLoad::instance.Reset();
    SoundManager::instance.Reset();
    RegisterSounds(h.world().GetSystem<gz::AudioSystem>().Engine().Bank());
    CreatePersistentObjects(h.world());
    opened_ = h.Open(RegisterScenes, kBramkoSceneName);
    h.SetScreenPointResolver([this](gz::GameObject& g) -> std::optional<gz::Vec2> {
      return camera().WorldToScreenPoint(g.transform().position()).xy();
    });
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

  PrivateDataFolder data_;
  gz::FakeServices fakes_;
  gz::ScopedServices scope_;
  gz::test::Harness h;  // 720 x 1280, 60 frames a second
  bool opened_ = false;
};

}  // namespace grimzel::test
