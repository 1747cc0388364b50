#pragma once
// The workshop's real hair content (bottles, shower, wash reach, bubble template) over the small
// test face, with a stand-in head: two foam zones side by side facing the camera, far enough
// apart that the finger's reach meets one bubble at a time, and a hair mesh to dye.
//
//   HairWorkshop w;        // opens the hair workshop and lets it settle
//   w.Bottle("pink");      // presses that bottle's button
//   w.Grow();              // every bubble at full size

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/mesh_shapes.h"
#include "engine/media/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_utility.h"
#include "game/hair/bubble_script.h"
#include "game/hair/shower_nozzle.h"
#include "game/paint/hair_system_script.h"
#include "game/rig/eye_controller_script.h"
#include "tests/game/workshop/workshop_fixture.h"

namespace grimzel::test {

class HairWorkshop {
 public:
  static constexpr float kZoneScale = 2.0f;  // bubbles 0.5 apart

  HairWorkshop() {
    hair = w.manager->Sc_HairSystem.Get();
    gz::Scene& scene = *w.face.h.world().activeScene();
    head = &scene.CreateObject("FoamHead");
    for (float x : {-1.4f, 1.4f}) {
      gz::GameObject& zone = scene.CreateObject("Zone", head);
      zone.transform().SetLocalPosition({x, 1.2f, -0.5f});
      zone.transform().SetLocalRotation(gz::Quat::LookRotation({0, 0, -1}));
      zone.transform().SetLocalScale({kZoneScale, kZoneScale, kZoneScale});
      hair->Zones.emplace_back(&zone.transform());
    }
    gz::GameObject& hair_object = scene.CreateObject("TestHair", head);
    hair_object.AddComponent<gz::MeshRenderer>(gz::CreateQuadMesh({}), std::make_shared<gz::Material>());
    hair->HeadParent = head;
    hair->HairObj = &hair_object;
    sparkle = &scene.CreateObject("Sparkle").AddComponent<gz::ParticleSystem>(
        gz::ParticleSystemDef{.play_on_awake = false});
    w.nav->StarCleaning = sparkle;
    w.face.sound->ShowerEmitter = &scene.CreateObject("ShowerEmitter").AddComponent<gz::SoundEventEmitter>(
        gz::SoundEventEmitterDef{.event = kClickEvent});
    w.face.h.Step();
    w.nav->GoToWorkShop(2);
    w.Settle();
  }

  gz::test::Harness& h() { return w.face.h; }

  void Bottle(const std::string& name) {
    gz::Transform* t = w.manager->UI->transform().Find("HairPaint/Bottle_" + name);
    ASSERT_NE(t, nullptr) << name;
    t->gameObject().GetComponent<gz::Button>()->onClick.Invoke();
  }
  // Long enough for the slowest bubble (1 s plus its delay) and the dye.
  void Grow() { h().StepSeconds(1.2f); }

  std::vector<gz::GameObject*> Bubbles() const {
    std::vector<gz::GameObject*> out;
    for (const gz::Ref<gz::GameObject>& b : hair->objectPool.objects())
      if (b && b->activeSelf()) out.push_back(b.Get());
    return out;
  }
  bool Popping(const gz::GameObject& bubble) const {
    return !bubble.GetComponent<BubbleScript>()->ThisCollider->enabled();
  }
  gz::Vec2 ShowerGrab() const {
    return gz::WorldToScreenPoint(w.manager->UICamera.Get(), w.nav->T_ShowerReference->position());
  }

  Workshop w;
  HairSystemScript* hair = nullptr;
  gz::GameObject* head = nullptr;
  gz::ParticleSystem* sparkle = nullptr;
};

}  // namespace grimzel::test
