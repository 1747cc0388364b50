// The game's start-up as the app runs it: sounds and the persistent object before the first
// scene, which then finds the settings loaded and the object surviving the scene's opening.

#include <gtest/gtest.h>

#include <filesystem>

#include "content/scenes/debug_scene.h"
#include "engine/app/app_runner.h"
#include "engine/backend/headless/headless_platform.h"
#include "game/app/persistent_objects.h"
#include "tests/game/app/app_fixture.h"

namespace grimzel::test {
namespace {

TEST(StartUp, AFirstStartWritesTheSettingsFileAndKeepsThePersistentObject) {
  TempDataFolder data;
  gz::FakeServices fakes;
  fakes.system_info.language = gz::SystemLanguage::German;
  gz::ScopedServices scope(fakes.Registry());
  DataManager::RestoreLaunchValues();

  bool survived = false;
  gz::AppSetup setup;
  setup.before_first_scene = [](gz::World& world) {
    RegisterDebugScene(world.sceneRegistry());
    RegisterSounds(world.GetSystem<gz::AudioSystem>().Engine().Bank());
    CreatePersistentObjects(world);
  };
  setup.on_quit = [&](gz::World& world) {
    gz::GameObject* root = world.Find("PersistentObject");
    survived = root && root->scene() == &world.persistentScene() && SaveLoad::instance &&
               SoundManager::instance && SoundManager::instance->FXOn;
  };
  gz::HeadlessPlatform platform;
  gz::AppOptions options{.scene = kDebugSceneName, .fixed_dt = 1.0f / 60.0f, .frames = 2};
  EXPECT_EQ(gz::RunApp(options, platform, setup), 0);

  EXPECT_TRUE(survived);
  EXPECT_TRUE(std::filesystem::exists(data.settings()));
  EXPECT_EQ(DataManager::Language, LangToChoose::German);
}

}  // namespace
}  // namespace grimzel::test
