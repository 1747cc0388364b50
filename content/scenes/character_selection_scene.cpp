#include "content/scenes/character_selection_scene.h"

#include <string>
#include <vector>

#include "content/characters/character_list.h"
#include "content/layers.h"
#include "content/models/head_shape.h"
#include "content/scenes/detail/face_layout.h"
#include "content/scenes/detail/workshop_parts.h"
#include "content/scenes/loading_cover.h"
#include "engine/camera/camera.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/event_trigger.h"
#include "game/app/load_manager.h"
#include "game/flow/character_select.h"
#include "game/flow/portrait_life.h"
#include "game/flow/selection_layout.h"

namespace grimzel {

namespace {

constexpr float kFieldOfView = 40.0f;
const gz::Color kSky = gz::Color::Hex(0xBFE6FF);
// A tap anywhere on a head, its ears or its hair picks it.
constexpr float kTapRadius = 2.4f;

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

// The character's head on its own, in its portrait: the body would reach into the row below.
void BuildPortraitHead(gz::Scene& scene, gz::GameObject& portrait, const CharacterDef& c) {
  const HeadShape shape(c.head);
  const workshop::FaceLayout layout = workshop::ComputeFaceLayout(c, shape);
  const workshop::CharacterParts parts = workshop::BuildCharacter(scene, c, shape, layout, workshop::CharacterUse::Portrait);
  parts.root->transform().SetParent(&portrait.transform(), false);
  for (gz::Transform* child : parts.root->transform().children())
    if (child->gameObject().name != "HeadPivot") child->gameObject().SetActive(false);
  auto& life = parts.root->AddComponent<PortraitLife>();
  for (int side = 0; side < 2; ++side) {
    life.Eyes[side] = &parts.eye_bones[side]->transform();
    life.UpperLids[side] = &parts.lid_bones[side][0]->transform();
    life.LowerLids[side] = &parts.lid_bones[side][1]->transform();
  }
}

// Builds one head a frame while the cover fades: six at once would hold up the frame that opens
// the scene for well over the 100 ms a switch may take. The portraits (and their tap targets)
// are there from the start.
class PortraitMaker : public gz::Behaviour {
  GZ_COMPONENT(PortraitMaker)
 public:
  struct Job {
    const CharacterDef* character;
    gz::Ref<gz::GameObject> portrait;
  };
  std::vector<Job> Jobs;

  void Update() override {
    while (next_ < Jobs.size()) {
      const Job& job = Jobs[next_++];
      if (!job.portrait) continue;
      BuildPortraitHead(*gameObject().scene(), *job.portrait, *job.character);
      return;
    }
  }

 private:
  size_t next_ = 0;
};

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
  auto& maker = cam.AddComponent<PortraitMaker>();

  gz::GameObject& portraits = scene.CreateObject("Portraits");
  const gz::Ref<CharacterSelect> picker(&select);
  for (const CharacterDef* c : AllCharacters()) {
    std::string* field = SceneFieldOf(select, c->id);
    if (!field) continue;  // not one of the ids the selection knows
    *field = c->name;
    gz::GameObject& portrait = scene.CreateObject(c->id, &portraits);
    portrait.AddComponent<gz::SphereCollider>(kTapRadius);
    maker.Jobs.push_back({c, &portrait});
    grid.Portraits.emplace_back(&portrait.transform());
    const std::string id = c->id;
    portrait.AddComponent<gz::EventTrigger>().AddListener(gz::EventTriggerType::PointerClick,
                                                          [picker, id] { picker->LoadCharacter(id); });
  }
  select.Sc_LoadManager = &BuildLoadingCover(scene);
}

}  // namespace grimzel
