// The hair workshop's models in every character's scene, on a portrait and a landscape screen:
// the shower's water pours from the shower head onto the hair (never over the face), and still
// washes the foam; a shampoo dyes the hair and leaves the hair ties as they are; the bottle's
// splash is drawn over the tray.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "content/characters/character_def.h"
#include "content/models/head_shape.h"
#include "content/models/hair_model.h"
#include "content/scenes/detail/face_layout.h"
#include "content/scenes/scene_list.h"
#include "content/ui/workshop_ui.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/media/material.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/particle_system.h"
#include "engine/physics/mesh_collider.h"
#include "engine/services/fake_services.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_utility.h"
#include "game/hair/shower_nozzle.h"
#include "game/paint/hair_system_script.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"
#include "tests/content/characters/every_character.h"
#include "tests/support/app_start.h"
#include "tests/support/harness.h"
#include "tests/support/temp_data_folder.h"

namespace grimzel::test {
namespace {

using gz::Vec2;
using gz::Vec3;

struct Screen {
  const char* name;
  int width, height;
};
const Screen kScreens[] = {{"Portrait", 720, 1280}, {"Landscape", 1280, 720}};

// A character's workshop, opened as the game opens it, in the hair workshop.
class HairWorkshopScene : public ::testing::TestWithParam<std::tuple<const CharacterDef*, Screen>> {
 protected:
  HairWorkshopScene()
      : character_(*std::get<0>(GetParam())),
        scope_(fakes_.Registry()),
        h(1.0f / 30.0f, std::get<1>(GetParam()).width, std::get<1>(GetParam()).height) {
    StartLikeTheApp(h.world());
    opened_ = h.Open(RegisterScenes, character_.name);
    if (!opened_) return;
    h.Step();
    manager = h.world().Find("Main Camera")->GetComponent<GameManagerScript>();
    nav = manager->Sc_AnimationManager.Get();
    hair = manager->Sc_HairSystem.Get();
    head = h.world().Find("Character/HeadPivot/Head");
    GoToWorkshop(h.world(), 2);
    h.StepSeconds(1.0f);
  }

  gz::Camera& camera() { return *gz::Camera::main(h.world()); }
  Vec2 Grab() { return gz::WorldToScreenPoint(manager->UICamera.Get(), nav->T_ShowerReference->position()); }
  void Bottle(const std::string& name) {
    gz::Transform* t = manager->UI->transform().Find("HairPaint/Bottle_" + name);
    ASSERT_NE(t, nullptr) << name;
    t->gameObject().GetComponent<gz::Button>()->onClick.Invoke();
  }
  int Foam() { return head->transform().childCount() - hair->I_InitialHeadChildren; }
  // The upper lids' edge, in the head's space: below it is the face a child must see.
  float EyeLine() {
    const HeadShape shape(character_.head);
    const workshop::FaceLayout layout = workshop::ComputeFaceLayout(character_, shape);
    return std::max(layout.eyes[0].lid_top.y, layout.eyes[1].lid_top.y);
  }
  // Whether a particle is drawn over the face: in front of the head's surface where that
  // surface lies below the eye line.
  bool OverTheFace(const gz::Particle& p, float eye_line) {
    const Vec3 s = camera().WorldToScreenPoint(p.position);
    const auto hit = head->GetComponent<gz::MeshCollider>()->Raycast(camera().ScreenPointToRay({s.x, s.y, 0}));
    if (!hit) return false;
    const float along = (p.position - camera().transform().position()).Length();
    return along < hit->distance && head->transform().InverseTransformPoint(hit->point).y < eye_line;
  }

  const CharacterDef& character_;
  TempDataFolder data_;
  gz::FakeServices fakes_;
  gz::ScopedServices scope_;
  gz::test::Harness h;
  bool opened_ = false;
  GameManagerScript* manager = nullptr;
  MenusAnimationsManager* nav = nullptr;
  HairSystemScript* hair = nullptr;
  gz::GameObject* head = nullptr;
};

TEST_P(HairWorkshopScene, TheShowerPoursFromItsHeadOntoTheHairNeverOverTheFaceAndWashesTheFoam) {
  ASSERT_TRUE(opened_);
  Bottle("blue");
  h.StepSeconds(1.5f);
  const int foam = Foam();
  ASSERT_GT(foam, 100);
  gz::ParticleSystem& jet = *nav->List_Ps_ShowerFxs.at(0);
  const ShowerNozzle& nozzle = *jet.gameObject().GetComponent<ShowerNozzle>();
  const float eye_line = EyeLine(), height = static_cast<float>(std::get<1>(GetParam()).height);
  const Vec2 grab = Grab();
  h.TouchBegin(0, grab);
  h.Step();
  ASSERT_TRUE(nav->showerStarted());
  for (const float at : {nav->ShowerMinHeight, 0.5f * (nav->ShowerMinHeight + nav->ShowerMaxHeight),
                         nav->ShowerMaxHeight}) {
    h.TouchMove(0, {grab.x, at * height});
    h.StepSeconds(1.2f);  // the jet has reached the hair from across the screen
    const std::string where = "shower at " + std::to_string(at) + " of the height";
    // From the shower head...
    const Vec2 nozzle_on_screen = gz::WorldToScreenPoint(manager->UICamera.Get(),
                                                         manager->UI->transform().Find("HairShower/Head/Nozzle")->position());
    EXPECT_LT((camera().WorldToScreenPoint(jet.transform().position()).xy() - nozzle_on_screen).Length(), 1.0f)
        << where;
    // ...onto the hair...
    ASSERT_NE(nozzle.Landing(), nullptr) << where;
    const Vec3 landing = nozzle.Landing()->position();
    EXPECT_GT(head->transform().InverseTransformPoint(landing).y, eye_line) << where;
    float nearest = 1e9f;
    for (const gz::Particle& p : jet.particles()) nearest = std::min(nearest, (p.position - landing).Length());
    EXPECT_LT(nearest, 0.4f) << where << ": the jet should reach the hair";
    // ...and never over the face, neither the jet nor its run-off.
    int over = 0, seen = 0;
    for (const gz::ParticleSystem* fx : {&jet, nav->List_Ps_ShowerFxs.at(1).Get()})
      for (const gz::Particle& p : fx->particles()) {
        ++seen;
        over += OverTheFace(p, eye_line) ? 1 : 0;
      }
    EXPECT_GT(seen, 20) << where;
    EXPECT_EQ(over, 0) << where << ": of " << seen << " drops";
  }
  EXPECT_LT(Foam(), foam * 3 / 4) << "the water washes where it lands";
  // Swept down and up beside the head at a child's pace, the shower washes it all off.
  for (int i = 0; i <= 180; ++i) {
    const float f = std::fabs(1.0f - static_cast<float>(i) / 90.0f);  // top, bottom, top
    h.TouchMove(0, {grab.x, (nav->ShowerMinHeight + f * (nav->ShowerMaxHeight - nav->ShowerMinHeight)) * height});
    h.Step();
  }
  EXPECT_EQ(Foam(), 0);
  h.TouchEnd(0, Grab());
  h.StepSeconds(2.0f);
  EXPECT_FALSE(hair->B_NeedShower) << "the clean reaction";
}

// The dye does not depend on the screen: one is enough.
class HairTies : public HairWorkshopScene {};

TEST_P(HairTies, EveryShampooDyesTheHairAndLeavesTheHairTiesAsTheyAre) {
  ASSERT_TRUE(opened_);
  gz::MeshRenderer& renderer = *hair->HairObj->GetComponent<gz::MeshRenderer>();
  const int sub_meshes = renderer.sharedMesh()->subMeshCount();
  EXPECT_EQ(sub_meshes > models::kHairTiesSubMesh, character_.hair.style == HairStyle::Pigtails)
      << "only pigtails are tied";
  const std::vector<std::shared_ptr<gz::Material>> before = renderer.sharedMaterials();
  ASSERT_EQ(static_cast<int>(before.size()), sub_meshes) << "one material for each sub-mesh";
  std::vector<gz::Color> tie_colours;
  for (size_t i = 1; i < before.size(); ++i) tie_colours.push_back(before[i]->GetColor("_Color"));
  for (int i = 0; i < static_cast<int>(HairSystemScript::kColourNames.size()); ++i) {
    Bottle(HairSystemScript::kColourNames[static_cast<size_t>(i)]);
    h.StepSeconds(0.3f);
    const auto& now = renderer.sharedMaterials();
    ASSERT_EQ(now.size(), before.size());
    EXPECT_EQ(now[0], hair->HairMaterial(i)) << HairSystemScript::kColourNames[static_cast<size_t>(i)];
    for (size_t k = 1; k < now.size(); ++k) {
      EXPECT_EQ(now[k], before[k]);
      EXPECT_EQ(now[k]->GetColor("_Color"), tie_colours[k - 1]);
    }
  }
}

TEST_P(HairWorkshopScene, TheBottleSplashIsDrawnOverTheTrayWhereTheBottleIs) {
  ASSERT_TRUE(opened_);
  Bottle("pink");
  h.Step(3);
  gz::ParticleSystem& splash = *hair->Ps_BottleFx;
  ASSERT_GT(splash.particleCount(), 0);
  const gz::Camera& ui = *manager->UICamera;
  EXPECT_FALSE(ui.Sees(splash.gameObject().layer())) << "the UI camera draws its particles under its canvas";
  const std::vector<gz::Camera*> order = gz::Camera::allCameras(h.world());
  const auto ui_at = std::find(order.begin(), order.end(), &ui);
  int drawn_by = 0;
  for (auto it = order.begin(); it != order.end(); ++it) {
    if (!(*it)->Sees(splash.gameObject().layer())) continue;
    ++drawn_by;
    EXPECT_GT(it, ui_at) << (*it)->gameObject().name << " draws the splash before the tray";
    // Seen where the UI camera would put it: over the squeezed bottle.
    const Vec3 p = splash.particles()[0].position;
    EXPECT_LT(((*it)->WorldToScreenPoint(p).xy() - ui.WorldToScreenPoint(p).xy()).Length(), 0.5f);
  }
  EXPECT_EQ(drawn_by, 1);
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<const CharacterDef*, Screen>>& info) {
  return std::string(std::get<0>(info.param)->id) + "_" + std::get<1>(info.param).name;
}
INSTANTIATE_TEST_SUITE_P(Characters, HairWorkshopScene,
                         ::testing::Combine(::testing::ValuesIn(AllCharacters().begin(), AllCharacters().end()),
                                            ::testing::ValuesIn(kScreens)),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Characters, HairTies,
                         ::testing::Combine(::testing::ValuesIn(AllCharacters().begin(), AllCharacters().end()),
                                            ::testing::Values(kScreens[0])),
                         CaseName);

}  // namespace
}  // namespace grimzel::test
