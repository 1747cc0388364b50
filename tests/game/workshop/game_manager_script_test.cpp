// The workshop's manager: its start-up wiring and its own small operations.

#include "game/workshop/game_manager_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/sound_event_emitter.h"
#include "engine/core/world.h"
#include "engine/media/mesh_renderer.h"
#include "engine/services/preference_store.h"
#include "game/rig/drag_system.h"
#include "game/rig/eye_controller_script.h"
#include "game/sound/sound_manager.h"
#include "game/workshop/menus_animations_manager.h"
#include "tests/support/face_fixture.h"

namespace grimzel::test {
namespace {

using gz::Vec3;

// ---- Start-up wiring ----------------------------------------------------------------------------

TEST(Wiring, FindsTheControllersAndHandlesByName) {
  Face face;
  // The wiring happens in the manager's Start, so the references are filled only once this step
  // has run.
  face.h.Step();
  GameManagerScript& m = *face.manager;
  EXPECT_EQ(m.Sc_AnimationManager.Get(), face.navigator);
  EXPECT_EQ(m.Sc_DragSystem.Get(), face.drag);
  EXPECT_EQ(m.Sc_EyeController.Get(), face.eyes_script);
  // The table pairs a member of the manager with the name of the scene object it must find. The
  // assertion comes first because the next line follows the reference.
  for (const GameManagerScript::FaceController& c : GameManagerScript::kFaceControllers) {
    ASSERT_TRUE(m.*c.field) << c.object_name;
    EXPECT_EQ((m.*c.field)->name, c.object_name);
  }
  // The loop above compares names only; these lines check against the objects the fixture made,
  // which would catch a second object with the same name.
  EXPECT_EQ(m.NoseController.Get(), face.nose);
  EXPECT_EQ(m.L_EyeLid_Top.Get(), face.lids[1]);
  EXPECT_EQ(m.R_EyeLid_Bot.Get(), face.lids[2]);
  EXPECT_EQ(m.GrinController_base.Get(), face.controllers[3]);

  // The manager also fills in the drag system's handles and groups, so a change to its wiring can
  // break dragging.
  DragSystem& d = *face.drag;
  EXPECT_EQ(d.MouthHandle.Get(), face.handles[1]);
  EXPECT_EQ(d.SmileHandle.Get(), face.handles[2]);
  EXPECT_EQ(d.GrinHandle.Get(), face.handles[3]);
  EXPECT_EQ(d.ZigzagHandle.Get(), face.handles[4]);
  EXPECT_EQ(d.Mouth.Get(), face.groups[0]);
  EXPECT_EQ(d.Zigzag.Get(), face.groups[3]);
}

TEST(Wiring, OnlyTheMouthGroupStaysActive) {
  Face face;
  face.h.Step();
  // The groups stand in the order mouth, smile, grin, zigzag. The flag read is the group's own,
  // whatever its parents are.
  EXPECT_TRUE(face.groups[0]->activeSelf());
  EXPECT_FALSE(face.groups[1]->activeSelf());
  EXPECT_FALSE(face.groups[2]->activeSelf());
  EXPECT_FALSE(face.groups[3]->activeSelf());
}

// A component made before the manager still starts after the wiring: the manager runs first.
class WiringProbe : public gz::Behaviour {
  GZ_COMPONENT(WiringProbe)
  GameManagerScript* manager = nullptr;
  bool saw_controllers = false;
  bool saw_groups_hidden = false;
  // Notes what is wired at the moment of its own Start. Looking after the step would prove
  // nothing, as everything is wired by then in either order.
  void Start() override {
    saw_controllers = manager->NoseController && manager->MouthController_base;
    saw_groups_hidden = manager->Sc_DragSystem && !manager->Sc_DragSystem->Smile->activeSelf();
  }
};

TEST(Wiring, PrecedesTheStartOfEveryOtherComponent) {
  gz::test::Harness h;
  WiringProbe* probe = nullptr;
  h.Build([&](gz::Scene& s) {
    // Created before the camera, so creation order alone would let the probe start first.
    probe = &s.CreateObject("Probe").AddComponent<WiringProbe>();
    gz::GameObject& cam = s.CreateObject("Main Camera");
    probe->manager = &cam.AddComponent<GameManagerScript>();
    cam.AddComponent<MenusAnimationsManager>();
    cam.AddComponent<DragSystem>().SetEnabled(false);  // no face here to drag
    s.CreateObject("NoseController");
    s.CreateObject("MouthController");
    // All four groups have to exist, because the wiring stops with a logged error at the first one
    // it cannot find.
    for (const char* group :
         {"MouthHandleParent", "SmileHandleParent", "GrinHandleParent", "ZigzagHandleParent"})
      s.CreateObject(group);
  });
  h.Step();
  EXPECT_TRUE(probe->saw_controllers);
  EXPECT_TRUE(probe->saw_groups_hidden);
  // Most of the face is absent from this scene and still nothing is logged: a controller that is
  // not found just leaves an empty reference.
  EXPECT_FALSE(h.log().HasLevel(gz::LogLevel::Error)) << h.log().Text();
}

// A name the wiring does not find leaves its reference empty; the wiring stops where it first
// needs it, and the engine logs it.
TEST(Wiring, AMissingNameStopsTheWiringWhereItIsNeeded) {
  Face face;
  // Renamed before the first step, since the names are looked up in Start. The groups are handled
  // in the order smile, grin, zigzag, so the failure falls in the middle.
  face.groups[2]->name = "SomethingElse";  // no "GrinHandleParent"
  face.h.Step();
  EXPECT_TRUE(face.h.log().Contains("GameManagerScript.Start"));
  EXPECT_EQ(face.drag->Grin.Get(), nullptr);
  EXPECT_FALSE(face.groups[1]->activeSelf());  // the smile group went before it
  EXPECT_TRUE(face.groups[3]->activeSelf());   // the zigzag group was never reached
}

// ---- Manipulation and handles -------------------------------------------------------------------

struct CanModifyCase {
  // The visibility before the call, which must make no difference to the result.
  bool shown_before;
  bool state;
};

class SetCanModify : public testing::TestWithParam<CanModifyCase> {};

TEST_P(SetCanModify, SetsTheFlagAndAlwaysLeavesTheHandlesHidden) {
  // The flag starts as the opposite of the value to be set, so a call that did nothing would be
  // noticed.
  Face face({.can_modify = !GetParam().state, .show_handles = GetParam().shown_before});
  face.h.Step();
  face.manager->SetCanModify(GetParam().state);
  EXPECT_EQ(face.manager->canModify, GetParam().state);
  EXPECT_FALSE(face.manager->ShowHandles);
  // The renderers follow the flag on the next frame, not within the call.
  face.h.Step();
  EXPECT_FALSE(face.nose->GetComponent<gz::MeshRenderer>()->enabled());
}

INSTANTIATE_TEST_SUITE_P(Cases, SetCanModify,
                         testing::Values(CanModifyCase{true, true}, CanModifyCase{true, false},
                                         CanModifyCase{false, true}, CanModifyCase{false, false}));

TEST(Manager, InverShowHandlesTogglesTheHandlesVisibility) {
  Face face;
  face.h.Step();
  face.manager->InverShowHandles();
  // The flag flips at once, but the handle's renderer needs a frame to catch up.
  face.h.Step();
  EXPECT_TRUE(face.manager->ShowHandles);
  EXPECT_TRUE(face.nose->GetComponent<gz::MeshRenderer>()->enabled());
  face.manager->InverShowHandles();
  EXPECT_FALSE(face.manager->ShowHandles);
}

TEST(Manager, StopResetingEndsTheWholeFaceMove) {
  Face face;
  face.h.Step();
  // Raises by hand the two flags that a random pose sets, so the call can be tested without
  // running a move.
  face.manager->isResetting = true;
  face.drag->AllEnabled = true;
  face.manager->StopReseting();
  EXPECT_FALSE(face.manager->isResetting);
  EXPECT_FALSE(face.drag->AllEnabled);
}

// ---- Character ----------------------------------------------------------------------------------

TEST(Manager, CheckReturnAnimationIddleSendsTheCharacterBackToIdleOnlyWhenItIsNot) {
  Face face;
  face.h.Step();
  face.manager->CheckReturnAnimationIddle();
  EXPECT_FALSE(face.animator->GetTrigger("PoseIdle"));  // already idle: no extra transition
  face.animator->Play("bramko_wave");
  face.manager->CheckReturnAnimationIddle();
  // The call only raises the trigger. The animator takes the transition in the step that follows,
  // and only then is the idle state reached.
  EXPECT_TRUE(face.animator->GetTrigger("PoseIdle"));
  face.h.Step();
  EXPECT_TRUE(face.animator->IsInState(0, "bramko_idle"));
}

TEST(Manager, ChangeCharacterLoadsTheSelectionAndOnlyTheClickSounds) {
  Face face;
  // Gives the load a scene to find. Its one object serves as a marker that the scene was really
  // built.
  face.h.world().sceneRegistry().Register("CharacterSelection",
                                          [](gz::Scene& s) { s.CreateObject("Selection"); });
  face.h.Step();
  // Something has to be playing already, to show that the change silences it.
  face.sound->MouthEmitter->Play();
  face.manager->ChangeCharacter();
  EXPECT_TRUE(face.h.log().Contains("change character"));
  EXPECT_FALSE(face.sound->MouthEmitter->IsPlaying());
  // The order matters inside ChangeCharacter: silencing everything after the click had started
  // would cut the click off too.
  EXPECT_TRUE(face.sound->BasicButtonEmitter->IsPlaying());
  // Loading is spread over frames, so the active scene changes some steps after the call; 30 steps
  // is the limit.
  ASSERT_TRUE(face.h.StepUntil(
      [&] { return face.h.world().activeScene()->name() == "CharacterSelection"; }, 30));
  EXPECT_TRUE(face.h.log().Contains("Loading progress: "));
  EXPECT_NE(face.h.world().Find("Selection"), nullptr);
}

TEST(Manager, ChangeCharacterWithoutALoaderStopsBeforeTheSounds) {
  Face face;
  face.manager->Sc_LoadManager = nullptr;
  face.h.Step();
  face.sound->MouthEmitter->Play();
  // Called straight from the test, so the exception arrives here. One thrown in a component's
  // Start is caught and logged by the engine.
  EXPECT_THROW(face.manager->ChangeCharacter(), gz::MissingReferenceError);
  EXPECT_TRUE(face.h.log().Contains("change character"));
  // Together with the log line this fixes the order: first the message, then the loader, and the
  // sounds last. A failed change therefore leaves the sounds as they were.
  EXPECT_TRUE(face.sound->MouthEmitter->IsPlaying());
}

// ---- Face ---------------------------------------------------------------------------------------

// The remembered grimace is pose record -1: every controller's local x and y under its key stem,
// and the eyelids' positions for the next opening of the eyes.
TEST(Manager, SaveGrimaceStoresEveryControllerUnderRecordMinusOne) {
  Face face;
  face.h.Step();
  GameManagerScript& m = *face.manager;
  // Values rise by 0.01 per controller and y is the negative of x, so neither a mixed-up key nor a
  // swapped axis can pass.
  float value = 0.05f;
  for (const GameManagerScript::FaceController& c : GameManagerScript::kFaceControllers) {
    (m.*c.field)->transform().SetLocalPosition({value, -value, 0});
    value += 0.01f;
  }
  m.SaveGrimace();
  gz::PreferenceStore& store = gz::PreferenceStore::Shared();
  value = 0.05f;
  for (const GameManagerScript::FaceController& c : GameManagerScript::kFaceControllers) {
    // The default of 9 is far from any stored value, so a missing key fails instead of looking
    // like a small offset.
    EXPECT_FLOAT_EQ(store.GetFloat(std::string(c.key_stem) + "_X-1", 9), value) << c.key_stem;
    EXPECT_FLOAT_EQ(store.GetFloat(std::string(c.key_stem) + "_Y-1", 9), -value) << c.key_stem;
    value += 0.01f;
  }
  EXPECT_TRUE(store.HasKey("EyebrowController_base_X-1"));
  EXPECT_TRUE(store.HasKey("L_EyeLid_Top_Y-1"));

  // Closing moves the lids away from their place, so the check after opening shows where the eyes
  // have remembered them.
  face.eyes_script->CloseEye(false);
  face.h.StepSeconds(0.2f);
  face.eyes_script->OpenEye();
  face.h.StepSeconds(0.2f);
  // The upper left lid is the seventh controller in the table: 0.05 + 6 * 0.01 = 0.11.
  EXPECT_EQ(m.L_EyeLid_Top->transform().localPosition(), Vec3(0.11f, -0.11f, 0));
}

// ---- Photo --------------------------------------------------------------------------------------

TEST(Manager, ClearStickersSparesTheTemplate) {
  Face face;
  face.h.Step();
  face.manager->ClearStickers();  // none yet
  EXPECT_FALSE(face.h.log().Contains("Delete"));

  auto sticker = [&](const char* name) {
    gz::GameObject& g = face.h.world().CreateObject(name);
    g.tag = "sticker";
    // Handed out as a reference and not a pointer, because it turns false once its object is
    // destroyed, and that is what the checks below read.
    return gz::Ref<gz::GameObject>(g);
  };
  // Carries the same tag as the others, so only its name can spare it.
  const gz::Ref<gz::GameObject> templ = sticker("StickerTemplate");
  const gz::Ref<gz::GameObject> a = sticker("Sticker");
  const gz::Ref<gz::GameObject> b = sticker("Sticker");
  const gz::Ref<gz::GameObject> hidden = sticker("Sticker");
  hidden->SetActive(false);  // only active stickers are found
  gz::GameObject& plain = face.h.world().CreateObject("Plain");
  const gz::Ref<gz::GameObject> untagged(plain);

  face.manager->ClearStickers();
  // Lets the destruction take effect before the references are read.
  face.h.Step();
  EXPECT_TRUE(templ);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(untagged);
  // One message for each sticker removed; the template and the inactive one add none.
  EXPECT_EQ(face.h.log().Count("Delete"), 2);
}

}  // namespace
}  // namespace grimzel::test
