/*
 * Builds a workshop face in code, so that tests can drag its handles and read back the bones,
 * eyes, mouth and sounds. The Face constructor registers two test sounds, then creates the scene
 * in one builder call, setting component fields directly as it goes. Order matters there: eyes,
 * shapes and mouth are wired to the manager, lids and animator made before them. The pointers Face
 * keeps do not own anything; they refer to objects of the world held by its harness. The small
 * helpers below keep positions, colliders and ranges uniform across the parts.
 */
#include "tests/support/face_fixture.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/audio/sound_event.h"
#include "engine/audio/sound_event_emitter.h"
#include "engine/media/mesh_renderer.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "game/app/data_manager.h"
#include "game/app/load_manager.h"
#include "game/rig/bone_controller.h"
#include "game/rig/choose_mouth_mode.h"
#include "game/rig/constraint_controller.h"
#include "game/rig/constraint_handler.h"
#include "game/rig/drag_system.h"
#include "game/rig/eye_controller.h"
#include "game/rig/eye_controller_script.h"
#include "game/rig/new_grimace_system.h"
#include "game/sound/sound_manager.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"

namespace grimzel::test {

namespace {

// Faces store grimaces in the preference store: keep it, and anything else a test saves, in a
// private folder instead of the real data folder.
class PrivateDataFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    // mkdtemp replaces the six X's in place, so the pattern has to be a writable string and holds
    // the real folder name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "grimzel-face-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir_ = pattern;
    // The last argument 1 overwrites a value already in the environment, so this folder replaces
    // one chosen before the test program started its run.
    setenv("GRIMZEL_DATA_DIR", (dir_ / "data").c_str(), 1);
    setenv("GRIMZEL_EXTERNAL_DIR", (dir_ / "external").c_str(), 1);
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

 private:
  std::filesystem::path dir_;
};
// The initializer registers the environment before main, and GoogleTest then runs SetUp ahead of
// the first test. GoogleTest owns the object and deletes it, so nothing here may do so; the
// pointer exists to give the call a place to run.
const auto* const kPrivateDataFolder = ::testing::AddGlobalTestEnvironment(new PrivateDataFolder);

using gz::GameObject;
using gz::Scene;
using gz::Vec3;

std::shared_ptr<gz::AnimatorController> FaceController() {
  auto c = gz::AnimatorController::Make("face");
  // Five shapes with two axes make ten floats, from "mouth_x" to "eyebrow_y".
  for (const char* shape : {"mouth", "smile", "grin", "zigzag", "eyebrow"}) {
    c->AddFloat(std::string(shape) + "_x");
    c->AddFloat(std::string(shape) + "_y");
  }
  c->AddTrigger("PoseIdle");
  c->AddState({.name = "bramko_idle"});
  c->AddState({.name = "bramko_wave"});
  // Starting from any state lets the one trigger bring the animator back to idle, whether it is
  // waving or already idle.
  c->AddTransition({.from = gz::kAnyState,
                    .to = "bramko_idle",
                    .conditions = {gz::Condition::Trigger("PoseIdle")}});
  return c;
}

// Each trigger has a transition from one state alone: Open leads out of "closed" and Close out of
// "open".
std::shared_ptr<gz::AnimatorController> MaskController() {
  auto c = gz::AnimatorController::Make("mask");
  c->AddTrigger("Open");
  c->AddTrigger("Close");
  c->AddState({.name = "closed"});
  c->AddState({.name = "open"});
  c->AddTransition(
      {.from = "closed", .to = "open", .conditions = {gz::Condition::Trigger("Open")}});
  c->AddTransition(
      {.from = "open", .to = "closed", .conditions = {gz::Condition::Trigger("Close")}});
  return c;
}

// The position is relative to the parent, so a handle under NoseRoot at z -1 starts at z -1
// without a position of its own.
GameObject& At(Scene& s, const char* name, Vec3 local, GameObject* parent = nullptr) {
  GameObject& g = s.CreateObject(name, parent);
  g.transform().SetLocalPosition(local);
  return g;
}

// A visible, pickable handle at its parent's origin.
GameObject& Handle(Scene& s, const char* name, GameObject& parent, float radius = 0.15f) {
  GameObject& g = s.CreateObject(name, &parent);
  g.SetLayer(kHandlesLayer);
  g.AddComponent<gz::SphereCollider>(radius);
  g.AddComponent<gz::MeshRenderer>();
  return g;
}

Bone_controller& BoneHandle(GameObject& g, GameObject& bone, float half_box, int sound,
                            int controller_id) {
  auto& b = g.AddComponent<Bone_controller>();
  b.bone = &bone;
  b.minX = b.minY = b.minZ = -half_box;
  b.maxX = b.maxY = b.maxZ = half_box;
  b.SoundID = sound;
  b.ControllerID = controller_id;
  return b;
}

}  // namespace

Face::Face(FaceOptions o) : h(o.dt) {
  // FxOn is static and outlives a Face, so it is written on each construction; otherwise a test
  // that turned effects off would silence the next one.
  DataManager::FxOn = o.effects_on;
  gz::SoundBank& bank = h.world().GetSystem<gz::AudioSystem>().Engine().Bank();
  // Both events are in the bank before the scene creates the emitters that name them.
  bank.Add({.path = kStretchEvent, .layers = {{.length = gz::kHeld}}, .loop = true});
  bank.Add({.path = kClickEvent, .layers = {{.length = 0.2f}}});

  h.Build([&](Scene& s) {
    // ---- The main camera's object: manager first, so its wiring precedes every start. ----
    GameObject& cam = At(s, "Main Camera", {0, 0, -10});
    cam.tag = gz::Camera::kMainCameraTag;
    camera = &cam.AddComponent<gz::Camera>(gz::CameraDef{.fieldOfView = 60.0f});
    manager = &cam.AddComponent<GameManagerScript>();
    navigator = &cam.AddComponent<MenusAnimationsManager>();
    drag = &cam.AddComponent<DragSystem>();
    manager->canModify = o.can_modify;
    manager->ShowHandles = o.show_handles;
    navigator->ActualWorkshop = o.workshop;
    drag->Sc_GameManager = manager;
    // This field takes a bit mask, not the layer number 8.
    drag->HandlesLayer = kHandlesMask;

    // ---- Sound facade: one looping stretch per manipulation id, a click for buttons. ----
    GameObject& sm = s.CreateObject("SoundManager");
    sound = &sm.AddComponent<SoundManager>();
    const char* ids[] = {"Ear", "Nose", "Eyelid", "Eyebrow", "Mouth"};
    // The position in this table is the manipulation id: 0 ear, 1 nose, 2 eyelid, 3 eyebrow, 4
    // mouth. The SoundID values given to the controllers below rely on this order, as does
    // SoundPlaying.
    gz::Ref<gz::SoundEventEmitter>* slots[] = {&sound->EarEmitter, &sound->NoseEmitter,
                                               &sound->EyelidEmitter, &sound->EyebrowEmitter,
                                               &sound->MouthEmitter};
    for (int i = 0; i < 5; ++i)
      *slots[i] = &s.CreateObject(ids[i], &sm)
                       .AddComponent<gz::SoundEventEmitter>(
                           gz::SoundEventEmitterDef{.event = kStretchEvent});
    sound->BasicButtonEmitter =
        &s.CreateObject("Button", &sm)
             .AddComponent<gz::SoundEventEmitter>(gz::SoundEventEmitterDef{.event = kClickEvent});

    loader = &s.CreateObject("Loader").AddComponent<LoadManager>();
    manager->Sc_LoadManager = loader;

    // ---- Character and its animator. ----
    GameObject& head = At(s, "Character", {0, 0, 0});
    animator = &head.AddComponent<gz::Animator>(FaceController());
    manager->Bramko_anim = animator;

    // ---- Nose: a bone that copies the handle. ----
    nose_bone = &At(s, "NoseBone", {0, 0, -0.8f}, &head);
    GameObject& nose_root = At(s, "NoseRoot", {0, 0, -1}, &head);
    nose = &Handle(s, "NoseController", nose_root);
    // Sound 1 is the nose stretch. Controller ids run on from here without overlap: 6 for the
    // nose, 7 to 10 for the lids, 11 and 12 for the ears.
    BoneHandle(*nose, *nose_bone, 1.0f, 1, 6).isNose = true;

    // ---- Eyelids: bones tilted by the handle's height. ----
    const char* lid_names[] = {"EyeLid_L_bot_Controller", "EyeLid_L_top_Controller",
                               "EyeLid_R_bot_Controller", "EyeLid_R_top_Controller"};
    // Same order as the names: left lower, left upper, right lower, right upper. The eye script's
    // wiring further down depends on it.
    const Vec3 lid_at[] = {
        {-0.8f, 0.7f, -1}, {-0.8f, 1.7f, -1}, {0.8f, 0.7f, -1}, {0.8f, 1.7f, -1}};
    for (int i = 0; i < 4; ++i) {
      // The bone lies half a unit behind its handle, which is nearer the camera at z -10.
      lid_bones[i] = &At(s, "LidBone", {lid_at[i].x, lid_at[i].y, -0.5f}, &head);
      GameObject& root = At(s, "LidRoot", lid_at[i], &head);
      lids[i] = &Handle(s, lid_names[i], root, 0.12f);
      Bone_controller& b = BoneHandle(*lids[i], *lid_bones[i], 0.3f, 2, 7 + i);
      b.rotation = true;
      b.EyeLid = true;
    }

    // ---- Ears: bones that roll towards the handle. ----
    const char* ear_names[] = {"L_EarController", "R_EarController"};
    for (int i = 0; i < 2; ++i) {
      // The side mirrors the layout: the left ear's bone is at x -2.0 with its handle at -2.4, the
      // right ear's at 2.0 and 2.4.
      const float side = i == 0 ? -1.0f : 1.0f;
      ear_bones[i] = &At(s, "EarBone", {side * 2.0f, 0.6f, 0}, &head);
      GameObject& root = At(s, "EarRoot", {side * 2.4f, 0.6f, -0.5f}, &head);
      ears[i] = &Handle(s, ear_names[i], root);
      Bone_controller& b = BoneHandle(*ears[i], *ear_bones[i], 0.5f, 0, 11 + i);
      b.rotation = true;
      b.LeftEar = i == 0;
      b.RightEar = i == 1;
      b.offset_obj = ears[i];
    }

    // ---- Eyes: eyeballs, pupils and the eye handles. ----
    const char* eyeball_names[] = {"Left_Eye_Collider", "Right_Eye_Collider"};
    const char* pupil_names[] = {"L_Pupil", "R_Pupil"};
    const char* eye_names[] = {"L_Eye_Controller", "R_Eye_Controller"};
    for (int i = 0; i < 2; ++i) {
      const float x = i == 0 ? -0.8f : 0.8f;
      eyeballs[i] = &At(s, eyeball_names[i], {x, 1.2f, 0}, &head);
      eyeballs[i]->SetLayer(kEyeLayer);
      eyeballs[i]->AddComponent<gz::SphereCollider>(0.4f);
      // At z -1.4 with radius 0.1 the pupil stands well clear of the eyeball, whose front is at z
      // -0.4. Separate layers let the eye gesture query one without the other.
      pupils[i] = &At(s, pupil_names[i], {x, 1.2f, -1.4f}, &head);
      pupils[i]->tag = "pupil";
      pupils[i]->SetLayer(kPupilLayer);
      pupils[i]->AddComponent<gz::SphereCollider>(0.1f);
      GameObject& root = At(s, "EyeRoot", {x, 1.2f, -0.6f}, &head);
      // Made without the Handle helper, so it has a renderer but no collider and is not on the
      // handles layer.
      eyes[i] = &s.CreateObject(eye_names[i], &root);
      eyes[i]->AddComponent<gz::MeshRenderer>();
      auto& e = eyes[i]->AddComponent<EyeController>();
      e.minX = e.minY = e.minZ = -0.2f;
      e.maxX = e.maxY = e.maxZ = 0.2f;
    }

    // Glances move the target about its local zero, so it hangs under the point the eyes
    // look at when they rest.
    GameObject& focus = At(s, "EyeFocus", {0, 1.2f, -3}, &head);
    eye_target = &s.CreateObject("EyeTarget", &focus);
    eyes_script = &eye_target->AddComponent<EyeControllerScript>();
    eyes_script->Sc_Manager = manager;
    eyes_script->L_eye_bot = lids[0];
    eyes_script->L_eye_top = lids[1];
    eyes_script->R_eye_bot = lids[2];
    eyes_script->R_eye_top = lids[3];
    eyes_script->minX = eyes_script->minY = -0.5f;
    eyes_script->maxX = eyes_script->maxY = 0.5f;
    eyes_script->minZ = -5.0f;
    eyes_script->maxZ = 5.0f;
    eyes_script->top_Y = -0.6f;
    eyes_script->bot_Y = 0.6f;
    // Despite the shared name, this mask selects pupils, while the drag system's HandlesLayer
    // selects the face handles.
    eyes_script->HandlesLayer = gz::LayerBit(kPupilLayer);
    eyes_script->EyeLayer = gz::LayerBit(kEyeLayer);
    manager->LookTarget = eye_target;

    // ---- Shapes: invisible controllers and their drag proxies. ----
    const char* controller_names[] = {"EyebrowController", "MouthController", "SmileController",
                                      "GrinController", "ZigzagController"};
    const char* handle_names[] = {"EyebrowHandle", "MouthHandle", "SmileHandle", "GrinHandle",
                                  "ZigzagHandle"};
    const char* group_names[] = {"MouthHandleParent", "SmileHandleParent", "GrinHandleParent",
                                 "ZigzagHandleParent"};
    // The shape tables share one index: eyebrow, mouth, smile, grin, zigzag. A new shape needs an
    // entry in each of them, and group_names has one fewer because the eyebrow has no group.
    const Vec3 shape_at[] = {
        {0, 2.4f, -1}, {0, -1.4f, -1}, {-1.2f, -2.2f, -1}, {1.2f, -2.2f, -1}, {0, -3.0f, -1}};
    const int modes[] = {5, 1, 2, 3, 4};
    const int sounds[] = {3, 4, 4, 4, 4};
    for (int i = 0; i < 5; ++i) {
      // A controller's neutral position is its local zero, under a root at its rest point.
      GameObject& rest = At(s, "ControllerRoot", {shape_at[i].x, shape_at[i].y, 0}, &head);
      controllers[i] = &s.CreateObject(controller_names[i], &rest);
      controllers[i]->AddComponent<gz::MeshRenderer>();
      auto& c = controllers[i]->AddComponent<ConstraintController>();
      c.Bramko_anim = animator;
      c.MouthMode = modes[i];
      c.minX = c.minY = -1.0f;
      c.maxX = c.maxY = 1.0f;
      c.SoundID = sounds[i];
      GameObject* parent = &head;
      // Groups are shifted by one: the mouth at i = 1 fills groups[0] and the zigzag at i = 4
      // fills groups[3]. The eyebrow gets a plain root instead, so its handle also starts at local
      // zero.
      if (i > 0) parent = groups[i - 1] = &At(s, group_names[i - 1], shape_at[i], &head);
      GameObject& root = i == 0 ? At(s, "EyebrowHandleRoot", shape_at[i], &head) : *parent;
      handles[i] = &Handle(s, handle_names[i], root);
      // The visible handle is what a touch picks; this link names the controller it stands for.
      handles[i]->AddComponent<ConstraintHandler>().Controller = controllers[i];
    }

    // ---- The mouth's touch collider, the mouth shaping and its mask row. ----
    mouth_collider = &At(s, "MouthCollider", {0, -1.6f, -0.3f}, &head);
    mouth_collider->SetLayer(kMouthLayer);
    mouth_collider->AddComponent<gz::BoxCollider>(Vec3{2.0f, 1.0f, 0.2f});
    GameObject& mask_row = s.CreateObject("MouthMasks");
    masks = &mask_row.AddComponent<ChooseMouthMode>();
    for (int i = 0; i < 4; ++i) {
      mask_animators[i] =
          &s.CreateObject("Mask", &mask_row).AddComponent<gz::Animator>(MaskController());
      masks->Animators.emplace_back(mask_animators[i]);
    }
    GameObject& mouth_system = s.CreateObject("MouthSystem");
    grimace = &mouth_system.AddComponent<NewGrimaceSystem>();
    grimace->Sc_GameManager = manager;
    grimace->Sc_MouthMode = masks;
    grimace->Lm_Mouth = gz::LayerBit(kMouthLayer);
    grimace->Trs_Collider = &mouth_collider->transform();
    manager->Sc_MouthSystem = grimace;
  });
}

// The harness member takes the world down with it, so the raw pointers need no cleanup.
Face::~Face() = default;

gz::Vec2 Face::Screen(const gz::GameObject& object) const {
  return camera->WorldToScreenPoint(object.transform().position()).xy();
}

// An id whose emitter reference is empty counts as silent.
bool Face::SoundPlaying(int id) const {
  const gz::Ref<gz::SoundEventEmitter> emitter = sound->ManipulationEmitter(id);
  return emitter && emitter->IsPlaying();
}

// Works for the nose, lids and ears. An eye or shape handle has no Bone_controller, and the
// exception names it in the test output.
Bone_controller& Face::Bone(gz::GameObject& handle) const {
  if (auto* b = handle.GetComponent<Bone_controller>()) return *b;
  throw std::logic_error("no Bone_controller on " + handle.name);
}

// The index must be 0 to 4, in shape order; it is not checked.
ConstraintController& Face::Constraint(int index) const {
  return *controllers[index]->GetComponent<ConstraintController>();
}

}  // namespace grimzel::test
