#include "game/rig/new_grimace_system.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/ref_remap.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/app/debug_script.h"
#include "game/rig/choose_mouth_mode.h"
#include "game/rig/constraint_controller.h"
#include "game/rig/rig_common.h"
#include "game/sound/sound_manager.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"

namespace grimzel {

namespace {

constexpr int kMouthSound = 4;
constexpr int kGrimaceWorkshop = 1;

const ConstraintController& Limits(const gz::Ref<gz::GameObject>& controller) {
  if (const auto* c = controller->GetComponent<ConstraintController>()) return *c;
  throw gz::MissingReferenceError("Mouth controller '" + controller->name +
                                  "' carries no ConstraintController");
}

// The shortest text that reads back as the same number.
std::string NumberText(float v) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  return std::string(text, end);
}

}  // namespace

// ---- Helpers ------------------------------------------------------------------------------------

bool NewGrimaceSystem::PointIsRightOfPoint(gz::Vec3 PointChecked, gz::Vec3 BasePoint) {
  return PointChecked.x > BasePoint.x;
}

float NewGrimaceSystem::CheckFloatBorder(float ActualValue, float Maxvalue) {
  // Fingers far off screen can make a difference of infinities; no mouth shape is NaN.
  if (std::isnan(ActualValue)) return 0.0f;
  if (std::fabs(ActualValue) > Maxvalue) return ActualValue > 0.0f ? Maxvalue : -Maxvalue;
  return ActualValue;
}

bool NewGrimaceSystem::CheckIfAllTheSame(const std::vector<gz::Vec3>& ListToCheck) {
  return rig::AllTheSame(ListToCheck);
}

// At least a pixel: a window shrunk to nothing must not divide the drags by zero.
float NewGrimaceSystem::Unit() const {
  return std::max(1.0f, 0.1f * static_cast<float>(input().screenHeight()));
}

void NewGrimaceSystem::SaveMouthPos() {
  const GameManagerScript& m = *Sc_GameManager;
  const gz::Vec3 smile = m.SmileController_base->transform().localPosition();
  const gz::Vec3 mouth = m.MouthController_base->transform().localPosition();
  const gz::Vec3 zigzag = m.ZigzagController_base->transform().localPosition();
  F_LastSmileXValue = smile.x;
  F_LastSmileYValue = smile.y;
  // The grin starts from where the last gesture left it, not from the grin controller, and the
  // current corner values are not taken at all: after a reset or a random pose the untouched
  // corner and the grin come back as the last gesture shaped them on the first frame.
  F_LastGrinRightValue = F_GrinRightValue;
  F_LastGrinLeftValue = F_GrinLeftValue;
  F_LastMouthXValue = mouth.x;
  F_LastMouthYValue = mouth.y;
  F_LastZigZagYValue = zigzag.y;
}

// ---- Life ---------------------------------------------------------------------------------------

void NewGrimaceSystem::Start() {
  GameManagerScript& m = *Sc_GameManager;
  m.Sc_NewGrimaceSystem = this;
  ColliderStartPos = Trs_Collider->localPosition();
  const ConstraintController& smile = Limits(m.SmileController_base);
  F_SmileXMaxValue = smile.maxX;
  F_SmileYMaxValue = smile.maxY;
  const ConstraintController& mouth = Limits(m.MouthController_base);
  F_MouthXMaxValue = mouth.maxX;
  F_MouthYMaxValue = mouth.maxY;
  const ConstraintController& grin = Limits(m.GrinController_base);
  F_GrinXMaxValue = grin.maxX;
  F_GrinYMaxValue = grin.maxY;
  F_ZigZagYMaxValue = Limits(m.ZigzagController_base).maxY;
}

void NewGrimaceSystem::Update() {
  // Animation must never carry the touch collider away from the mouth.
  Trs_Collider->SetLocalPosition(ColliderStartPos);

  const gz::Input& in = input();
  const bool grimace = Sc_GameManager->Sc_AnimationManager->ActualWorkshop == kGrimaceWorkshop;

  if (grimace && in.PointerDown()) {
    const gz::Camera& camera = rig::MainCamera(world());
    const gz::Vec3 pointer(in.PointerPosition(), 0.0f);
    const std::optional<gz::RaycastHit> hit = gz::Physics::Raycast(
        world(), camera.ScreenPointToRay(pointer), gz::kInfiniteDistance, Lm_Mouth);
    if (hit) {
      // Fixed by the first press ever: later presses compare with the same point.
      if (V3_ColliderScreenCenter == gz::Vec3::Zero())
        V3_ColliderScreenCenter =
            camera.WorldToScreenPoint(hit->gameObject->transform().position());
      V3_StartPos = gz::Vec3(in.GetTouch(0).position, 0.0f);
      SaveMouthPos();
      RightOfMouth = PointIsRightOfPoint(pointer, V3_ColliderScreenCenter);
      StartCoroutine(MoveMouthAdaptable(), "MoveMouthAdaptable");
    }
  }

  // A release ends the gesture in any workshop: one left running after the workshop changed
  // under the finger would keep handle dragging and the swipe out everywhere. The face is stored
  // only in the grimace workshop, whose close has already stored it otherwise.
  if (in.PointerUp() && V3_StartPos != gz::Vec3::Zero()) EndGesture(grimace);
}

void NewGrimaceSystem::EndGesture(bool store_face) {
  if (store_face) SaveMouthPos();
  Sc_MouthMode->CloseAllMasks();
  if (store_face) Sc_GameManager->SaveGrimace();
  V3_StartPos = gz::Vec3::Zero();
  V3_SecondStartPos = gz::Vec3::Zero();
  // The stretch sound ends with the gesture instead of waiting for the next one to hold still.
  if (SoundLauched) {
    rig::Sound().StopManipulationSound(kMouthSound);
    SoundLauched = false;
  }
  LastPoints.clear();
}

// ---- The gesture --------------------------------------------------------------------------------

gz::Routine NewGrimaceSystem::MoveMouthAdaptable() {
  I_MouthMode = -1;
  while (V3_StartPos != gz::Vec3::Zero()) {
    const gz::Input& in = input();
    if (in.touchCount() > 1 || I_MouthMode != -1) {
      if (!ShapeTwoFingers()) co_return;  // a finger left: the shape stays until the release
    } else {
      ShapeOneFinger();
    }
    rig::StepManipulationSound(LastPoints, SoundLauched, gz::Vec3(in.PointerPosition(), 0.0f),
                               kMouthSound);
    co_await gz::NextFrame{};
  }
}

void NewGrimaceSystem::ShapeOneFinger() {
  const gz::Input& in = input();
  const float u = Unit();
  const gz::Vec2 p = in.PointerPosition();
  const float dx = p.x - V3_StartPos.x;
  const float dy = p.y - V3_StartPos.y;
  // Up moves the corner on the finger's side; outwards stretches that side's grin, never below 0.
  if (RightOfMouth) {
    F_MouthXValue = CheckFloatBorder(F_LastMouthXValue + dy / u, F_MouthXMaxValue);
    F_GrinRightValue =
        std::max(0.0f, CheckFloatBorder(F_LastGrinRightValue + dx / u, F_GrinYMaxValue));
  } else {
    F_MouthYValue = CheckFloatBorder(F_LastMouthYValue + dy / u, F_MouthYMaxValue);
    F_GrinLeftValue =
        std::max(0.0f, CheckFloatBorder(F_LastGrinLeftValue - dx / u, F_GrinXMaxValue));
  }
  ChooseMouthMode& masks = *Sc_MouthMode;
  masks.OpenSpecificMask(0);
  masks.OpenSpecificMask(2);

  const GameManagerScript& m = *Sc_GameManager;
  gz::Transform& mouth = m.MouthController_base->transform();
  gz::Transform& grin = m.GrinController_base->transform();
  mouth.SetLocalPosition({F_MouthXValue, F_MouthYValue, mouth.localPosition().z});
  grin.SetLocalPosition({F_GrinLeftValue, F_GrinRightValue, grin.localPosition().z});
}

bool NewGrimaceSystem::ShapeTwoFingers() {
  const gz::Input& in = input();
  if (V3_SecondStartPos == gz::Vec3::Zero())
    for (const gz::Touch& t : in.touches())
      if (t.phase == gz::TouchPhase::Began) V3_SecondStartPos = gz::Vec3(t.position, 0.0f);
  if (in.touchCount() < 2) return false;

  const gz::Vec2 s1 = V3_StartPos.xy();
  const gz::Vec2 s2 = V3_SecondStartPos.xy();
  const gz::Touch& first = in.GetTouch(0);
  const gz::Touch& second = in.GetTouch(1);
  const gz::Vec2 t1 = first.position;
  const gz::Vec2 t2 = second.position;
  const gz::Vec2 v = s2 - s1;            // start separation
  const float now = (t1 - t2).Length();  // N
  const float start = v.Length();        // B
  const float before = ((t1 - first.deltaPosition) - (t2 - second.deltaPosition)).Length();  // P
  const float travel = (((t1 - s1) + (t2 - s2)) / 2.0f).y;   // A, the mean vertical travel
  const float spread = std::fabs((s1 - s2).Length() - now);  // E
  const float moved = ((s1 - t1).Length() + (s2 - t2).Length()) * 0.5f;  // M

  // The first frame the fingers' distance changes decides, once: more spreading than travelling
  // is a smile, otherwise a zigzag.
  if (I_MouthMode == -1 && std::fabs(before - now) > 1.0f) {
    ChooseMouthMode& masks = *Sc_MouthMode;
    I_MouthMode = spread > moved ? 1 : 0;
    masks.CloseAllMasks();
    masks.OpenSpecificMask(I_MouthMode == 1 ? 1 : 3);
  }
  DebugScript::GiveDebugText("FirstMoy " + NumberText(spread) + "\nScdMoy " + NumberText(moved));

  const GameManagerScript& m = *Sc_GameManager;
  // Fingers that started on the same point have no ratio to spread by (0 / 0): the smile waits.
  if (I_MouthMode != 0 && start > 0.0f) {
    const float ratio = now / start;  // R
    const float change = 2.0f * (ratio * F_SmileXMaxValue - F_SmileXMaxValue);
    gz::Transform& smile = m.SmileController_base->transform();
    gz::Vec3 s = smile.localPosition();
    if (std::fabs(v.x) > std::fabs(v.y))  // side by side: the width
      s.x = CheckFloatBorder(F_LastSmileXValue + change, F_SmileXMaxValue);
    else  // one above the other: the height, scaled by the width's maximum
      s.y = CheckFloatBorder(F_LastSmileYValue - change, F_SmileYMaxValue);
    smile.SetLocalPosition({s.x, s.y, 0.0f});
  }
  if (I_MouthMode == 0) {
    F_ZigZagYValue = CheckFloatBorder(F_LastZigZagYValue + travel / Unit(), F_ZigZagYMaxValue);
    m.ZigzagController_base->transform().SetLocalPosition({0.0f, F_ZigZagYValue, 0.0f});
  }
  return true;
}

void NewGrimaceSystem::RemapRefs(const gz::RefRemap& remap) {
  remap(Sc_GameManager);
  remap(Sc_MouthMode);
  remap(Trs_Collider);
}

}  // namespace grimzel
