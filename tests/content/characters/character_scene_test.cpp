// Every character's workshop scene as content: it opens under the character's name and runs
// clean, every name the workshop's wiring and rig look up is there once, the touch targets sit
// on their layers, the character idles and reacts, and the camera frames the head.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/characters/character_animator.h"
#include "content/layers.h"
#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "engine/media/renderer.h"
#include "engine/media/skinned_mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "tests/content/characters/character_fixture.h"

namespace grimzel::test {
namespace {

// Every object the workshop's start-up wiring and the face rig find by name.
const char* const kWiredNames[] = {"EyebrowController",
                                   "MouthController",
                                   "SmileController",
                                   "GrinController",
                                   "ZigzagController",
                                   "NoseController",
                                   "EyeLid_L_top_Controller",
                                   "EyeLid_L_bot_Controller",
                                   "L_Eye_Controller",
                                   "EyeLid_R_top_Controller",
                                   "EyeLid_R_bot_Controller",
                                   "R_Eye_Controller",
                                   "L_EarController",
                                   "R_EarController",
                                   "MouthHandle",
                                   "SmileHandle",
                                   "GrinHandle",
                                   "ZigzagHandle",
                                   "MouthHandleParent",
                                   "SmileHandleParent",
                                   "GrinHandleParent",
                                   "ZigzagHandleParent",
                                   "EyeTarget",
                                   "Left_Eye_Collider",
                                   "Right_Eye_Collider"};

TEST_P(CharacterSceneTest, OpensUnderItsNameAndRunsWithoutWarnings) {
  ASSERT_TRUE(opened_);
  gz::SceneRegistry registry;
  RegisterScenes(registry);
  EXPECT_TRUE(registry.Has(character_.name));

  h.Step(120);
  for (const auto& line : h.log().Lines())
    EXPECT_LT(line.level, gz::LogLevel::Warning) << line.text;
}

TEST_P(CharacterSceneTest, EveryWiredNameIsOneActiveObject) {
  // Before the first frame: the wiring finds them all active (it then hides three groups).
  for (const char* name : kWiredNames) {
    int count = 0;
    h.world().VisitObjects(/*include_inactive=*/true, [&](gz::GameObject& g) {
      count += g.name == name;
      return true;
    });
    EXPECT_EQ(count, 1) << name;
    gz::GameObject* g = h.world().Find(name);
    ASSERT_NE(g, nullptr) << name;
    EXPECT_TRUE(g->activeInHierarchy()) << name;
  }
  EXPECT_EQ(h.world().FindGameObjectsWithTag(tags::kMainCamera).size(), 1u);
}

TEST_P(CharacterSceneTest, TouchTargetsSitOnTheirLayersWithColliders) {
  auto on_layer_with_collider = [&](const std::string& name, int layer) {
    gz::GameObject& g = Object(name);
    EXPECT_EQ(g.layer(), layer) << name;
    EXPECT_NE(g.GetComponent<gz::Collider>(), nullptr) << name;
  };
  for (const char* handle : {"NoseController", "EyeLid_L_top_Controller", "EyeLid_L_bot_Controller",
                             "EyeLid_R_top_Controller", "EyeLid_R_bot_Controller",
                             "L_EarController", "R_EarController", "MouthHandle", "EyebrowHandle"})
    on_layer_with_collider(handle, layers::kHandles);
  on_layer_with_collider("Left_Eye_Collider", layers::kEyes);
  on_layer_with_collider("Right_Eye_Collider", layers::kEyes);
  on_layer_with_collider("MouthCollider", layers::kMouth);

  // The paintable head: a mesh collider that bends with the head's own renderer.
  gz::GameObject& head = Object("Head");
  EXPECT_EQ(head.layer(), layers::kPaint);
  ASSERT_NE(head.GetComponent<gz::MeshCollider>(), nullptr);
  EXPECT_EQ(head.GetComponent<gz::MeshCollider>()->followedRenderer(),
            head.GetComponent<gz::SkinnedMeshRenderer>());

  // Two pupils, on their own layer: the eye gesture's press ray must not meet face handles.
  const std::vector<gz::GameObject*> pupils = h.world().FindGameObjectsWithTag(tags::kPupil);
  ASSERT_EQ(pupils.size(), 2u);
  for (gz::GameObject* p : pupils) {
    EXPECT_EQ(p->layer(), layers::kPupils) << p->name;
    EXPECT_TRUE(p->name[0] == 'L' || p->name[0] == 'R') << p->name;
  }
  const std::vector<gz::GameObject*> blockers = h.world().FindGameObjectsWithTag(tags::kNoDrag);
  ASSERT_FALSE(blockers.empty());
  for (gz::GameObject* b : blockers) EXPECT_EQ(b->layer(), layers::kHandles) << b->name;
}

// A press on the middle of an eye grabs nothing: the nearest handle-layer hit is a blocker.
TEST_P(CharacterSceneTest, APressOnAPupilMeetsANoDragBlockerFirst) {
  for (const char* eye : {"Left_Eye_Collider", "Right_Eye_Collider"}) {
    const gz::Ray ray =
        camera().ScreenPointToRay(gz::Vec3(Screen(Object(eye).transform().position()), 0));
    auto hit = gz::Physics::Raycast(h.world(), ray, gz::kInfiniteDistance, layers::kHandlesMask);
    ASSERT_TRUE(hit) << eye;
    EXPECT_EQ(hit->gameObject->tag, tags::kNoDrag) << eye;
  }
}

TEST_P(CharacterSceneTest, TheCharacterIdlesInItsNamedState) {
  h.Step(2);
  gz::Animator& animator = Component<gz::Animator>("Character");
  EXPECT_TRUE(animator.IsInState(0, kIdleState));
  // The idle state loops and moves the head: it breathes.
  const gz::Vec3 before = Object("HeadPivot").transform().localPosition();
  h.StepSeconds(1.0f);
  EXPECT_TRUE(animator.IsInState(0, kIdleState));
  EXPECT_NE(Object("HeadPivot").transform().localPosition(), before);
  EXPECT_GE(animator.controller->FindParameter(kPoseIdleTrigger), 0);
  for (const FaceShapeBinding& b : kFaceShapes)
    EXPECT_GE(animator.controller->FindParameter(b.parameter), 0) << b.parameter;
}

// The workshops' triggers: each one takes the character out of its idle into a reaction that
// moves it, and back to the idle by itself, except the shower, which lasts until it stops.
TEST_P(CharacterSceneTest, EveryReactionMovesTheCharacterAndComesBackToTheIdle) {
  h.Step(2);
  gz::Animator& animator = Component<gz::Animator>("Character");
  gz::Transform& arm = Object("RightArm").transform();
  for (const char* trigger : {"Shower", "StopShower", "Shampoo", "ShampooOver", "Lamp"}) {
    SCOPED_TRACE(trigger);
    animator.Play(kIdleState);
    h.Step(1);
    const gz::Vec3 rest = arm.localEulerAngles();
    animator.SetTrigger(trigger);
    h.StepSeconds(0.5f);
    EXPECT_FALSE(animator.IsInState(0, kIdleState));
    EXPECT_GT(std::fabs(arm.localEulerAngles().z - rest.z), 5.0f);
    h.StepSeconds(2.5f);
    if (std::string(trigger) == "Shower") {
      EXPECT_FALSE(animator.IsInState(0, kIdleState)) << "the shower ended on its own";
      animator.SetTrigger("StopShower");
      h.StepSeconds(2.5f);
    }
    EXPECT_TRUE(animator.IsInState(0, kIdleState));
  }
}

TEST_P(CharacterSceneTest, TheCameraFramesTheHeadInThePortraitScreen) {
  h.Step(1);
  const gz::Vec2 centre = Screen(Object("Head").transform().position());
  EXPECT_NEAR(centre.x, 360.0f, 36.0f);
  EXPECT_NEAR(centre.y, 640.0f, 128.0f);
  // The head with its ears and hair inside the frame, and filling a good part of its width.
  float left = 1e9f, right = -1e9f;
  for (const char* part : {"Head", "L_Ear", "R_Ear", "Hair"}) {
    const gz::Bounds b = Object(part).GetComponent<gz::Renderer>()->worldBounds();
    for (int corner = 0; corner < 8; ++corner) {
      const gz::Vec3 e = b.extents;
      const gz::Vec3 p = b.center + gz::Vec3{corner & 1 ? e.x : -e.x, corner & 2 ? e.y : -e.y,
                                             corner & 4 ? e.z : -e.z};
      const gz::Vec2 s = Screen(p);
      EXPECT_GT(s.x, 0.0f) << part;
      EXPECT_LT(s.x, 720.0f) << part;
      EXPECT_GT(s.y, 0.0f) << part;
      EXPECT_LT(s.y, 1280.0f) << part;
      left = std::min(left, s.x);
      right = std::max(right, s.x);
    }
  }
  EXPECT_GT(right - left, 0.6f * 720.0f);
}

GRIMZEL_FOR_EVERY_CHARACTER(CharacterSceneTest);

}  // namespace
}  // namespace grimzel::test
