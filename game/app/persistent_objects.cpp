#include "game/app/persistent_objects.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/inspect/scene_dump.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/app/data_manager.h"
#include "game/app/save_load.h"
#include "game/sound/sound_manager_object.h"

namespace grimzel {

namespace {

// Above every scene's canvases: while the blocker shows, nothing else can be touched.
constexpr int kBlockerSortingOrder = 1000;

gz::RectTransform& FullScreen(gz::GameObject& object) {
  auto& rt = object.AddComponent<gz::RectTransform>();
  rt.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  rt.SetSizeDelta({0.0f, 0.0f});
  rt.SetAnchoredPosition({0.0f, 0.0f});
  return rt;
}

void BuildInputBlocker(gz::World& world, gz::GameObject& root, SaveLoad& store) {
  gz::GameObject& canvas_object = world.CreateObject("StopInputCanvas", &root);
  canvas_object.AddComponent<gz::RectTransform>();
  canvas_object.AddComponent<gz::Canvas>(gz::CanvasDef{.sortingOrder = kBlockerSortingOrder});

  gz::GameObject& blocker = world.CreateObject("StopInput", &canvas_object);
  FullScreen(blocker);
  auto& image = blocker.AddComponent<gz::UiImage>();
  image.color = gz::Color(0.16f, 0.12f, 0.28f, 0.6f);
  auto& group = blocker.AddComponent<gz::CanvasGroup>();

  gz::GameObject& label = world.CreateObject("StopInputText", &blocker);
  FullScreen(label);
  auto& text = label.AddComponent<gz::Text>();
  text.fontSize = 72;
  text.fontStyle = gz::FontStyle::Bold;
  text.alignment = gz::TextAnchor::MiddleCenter;
  text.raycastTarget = false;

  store.StopInput = &image;
  store.StopInputCanvasGroup = &group;
  store.StopInputText = &text;
  blocker.SetActive(false);  // shown only while a share picture is prepared
}

// The global state is no component, so the scene dump shows it as a section of its own.
void DumpDataManager(gz::World&, gz::JsonWriter& j) {
  j.BeginObject();
  j.Key("nbSwipesNeededToVote").Int(DataManager::nbSwipesNeededToVote);
  j.Key("swipeCounter").Int(DataManager::swipeCounter);
  j.Key("SaveVersion").Int(DataManager::SaveVersion);
  j.Key("FxOn").Bool(DataManager::FxOn);
  j.Key("MusicOn").Bool(DataManager::MusicOn);
  j.Key("Language").Int(static_cast<int>(DataManager::Language));
  j.Key("appAlreadyRated").Bool(DataManager::appAlreadyRated);
  j.EndObject();
}

}  // namespace

gz::GameObject& CreatePersistentObjects(gz::World& world) {
  gz::AddSectionDumper("DataManager", DumpDataManager);
  gz::GameObject& root = world.CreateObject("PersistentObject");
  // Built asleep and woken whole, so the store's Awake sees a complete tree and a copy that
  // removes itself never wakes its sound facade.
  root.SetActive(false);
  SaveLoad& store = root.AddComponent<SaveLoad>();
  BuildInputBlocker(world, root, store);
  BuildSoundManagerObject(world, root);
  root.SetActive(true);
  return root;
}

}  // namespace grimzel
