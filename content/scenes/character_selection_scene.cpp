#include "content/scenes/character_selection_scene.h"

#include <string>

#include "content/characters/character_list.h"
#include "content/layers.h"
#include "content/models/head_shape.h"
#include "content/scenes/detail/face_layout.h"
#include "content/scenes/detail/workshop_parts.h"
#include "content/scenes/loading_cover.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/ui/event_trigger.h"
#include "game/app/load_manager.h"
#include "game/flow/character_select.h"
#include "game/flow/portrait_life.h"
#include "game/flow/selection_layout.h"

namespace grimzel {

namespace {

constexpr float kFieldOfView = 40.0f;
const gz::Color kSky = gz::Color::Hex(0xBFE6FF);

// Which of the selection's scene fields a character's id fills.
std::string* SceneFieldOf(CharacterSelect& select, const std::string& id) {
  if (id == "bramko") return &select.BramkoScene;
  if (id == "mivi") return &select.MiviScene;
  if (id == "gorvent") return &select.GorventScene;
  if (id == "pellis") return &select.PellisScene;
  if (id == "jorun") return &select.JorunScene;
  if (id == "ulmara") return &select.UlmaraScene;
  return nullptr;
}

// The character's head on its own: the body would reach into the row below.
gz::GameObject& BuildPortrait(gz::Scene& scene, gz::GameObject& parent, const CharacterDef& c) {
  const HeadShape shape(c.head);
  const workshop::FaceLayout layout = workshop::ComputeFaceLayout(c, shape);
  const workshop::CharacterParts parts = workshop::BuildCharacter(scene, c, shape, layout);
  gz::GameObject& portrait = scene.CreateObject(c.id, &parent);
  parts.root->transform().SetParent(&portrait.transform(), false);
  for (gz::Transform* child : parts.root->transform().children())
    if (child->gameObject().name != "HeadPivot") child->gameObject().SetActive(false);
  auto& life = parts.root->AddComponent<PortraitLife>();
  for (int side = 0; side < 2; ++side) {
    life.Eyes[side] = &parts.eye_bones[side]->transform();
    life.UpperLids[side] = &parts.lid_bones[side][0]->transform();
    life.LowerLids[side] = &parts.lid_bones[side][1]->transform();
  }
  return portrait;
}

}  // namespace

void BuildCharacterSelectionScene(gz::Scene& scene) {
  gz::GameObject& cam = scene.CreateObject("Main Camera");
  cam.tag = tags::kMainCamera;
  cam.AddComponent<gz::Camera>(gz::CameraDef{.fieldOfView = kFieldOfView,
                                             .nearClipPlane = 0.3f,
                                             .farClipPlane = 100.0f,
                                             .cullingMask = gz::kAllLayers & ~layers::kUIMask,
                                             .backgroundColor = kSky});
  auto& select = cam.AddComponent<CharacterSelect>();
  auto& grid = cam.AddComponent<SelectionLayout>();

  gz::GameObject& portraits = scene.CreateObject("Portraits");
  const gz::Ref<CharacterSelect> picker(&select);
  for (const CharacterDef* c : AllCharacters()) {
    std::string* field = SceneFieldOf(select, c->id);
    if (!field) continue;  // not one of the ids the selection knows
    *field = c->name;
    gz::GameObject& portrait = BuildPortrait(scene, portraits, *c);
    grid.Portraits.emplace_back(&portrait.transform());
    const std::string id = c->id;
    portrait.AddComponent<gz::EventTrigger>().AddListener(gz::EventTriggerType::PointerClick,
                                                          [picker, id] { picker->LoadCharacter(id); });
  }
  select.Sc_LoadManager = &BuildLoadingCover(scene);
}

}  // namespace grimzel
