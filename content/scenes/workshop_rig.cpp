// The face rig of a workshop scene: every handle the child drags, the invisible controllers
// behind the shape handles, the look target with the eye controllers and pupils, the mouth's
// touch collider and its mask row, and the scene values on the rig's components.
//
// Each handle hangs from a parent placed at the handle's rest point, so each box is a box
// around local zero. Creation order is the late-update order: the face handles move the look
// target first, the look target clamps itself next, and the pupils aim the eyes last, so the
// eyes follow a dragged handle in the same frame.

#include <string>

#include "content/characters/character_animator.h"
#include "content/layers.h"
#include "content/models/materials.h"
#include "content/models/mouth_model.h"
#include "content/models/workshop_props.h"
#include "content/scenes/detail/character_voice.h"
#include "content/scenes/detail/workshop_parts.h"
#include "content/scenes/loading_cover.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/media/mesh_renderer.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "game/app/load_manager.h"
#include "game/rig/bone_controller.h"
#include "game/rig/choose_mouth_mode.h"
#include "game/rig/constraint_controller.h"
#include "game/rig/constraint_handler.h"
#include "game/rig/drag_system.h"
#include "game/rig/eye_controller.h"
#include "game/rig/eye_controller_script.h"
#include "game/rig/eye_parent_handle.h"
#include "game/rig/new_grimace_system.h"
#include "game/workshop/game_manager_script.h"

namespace grimzel::workshop {

namespace {

using gz::GameObject;
using gz::Vec3;

// Sound ids of the manipulation sounds: 0 ear, 1 nose, 2 eyelid, 3 eyebrow, 4 mouth.
constexpr int kEarSound = 0, kNoseSound = 1, kLidSound = 2, kBrowSound = 3, kMouthSound = 4;

struct Box {
  float minX, maxX, minY, maxY, minZ, maxZ;
};

// ---- The boxes: how far each part may go -----------------------------------------------------
// The nose's hard box is twice this one (Bone_controller), the soft box narrower: a pulled nose
// may reach across the cheek and up between the eyes, and springs back to just off centre.
constexpr Box kNoseBox{-0.3f, 0.3f, -0.25f, 0.16f, -0.1f, 0.1f};
// A lid handle's height turns its lid by -100 degrees per unit: 0.3 shuts the lid to past the
// eye's centre, a little below 0 opens it wider. Sideways and in depth it barely moves.
constexpr Box kLidBox{-0.04f, 0.04f, -0.06f, 0.3f, -0.04f, 0.04f};
// Ear handles tip their ear up and down by about twenty degrees.
constexpr Box kEarBox{-0.25f, 0.25f, -0.5f, 0.5f, -0.05f, 0.05f};
// The shape controllers' boxes are their animator parameters' range.
constexpr Box kShapeBox{-1.0f, 1.0f, -1.0f, 1.0f, 0.0f, 0.0f};
// The eyes (in the look target's scaled space) and the pupils each add a little to the gaze.
constexpr Box kEyeBox{-0.12f, 0.12f, -0.1f, 0.1f, -0.02f, 0.02f};
constexpr Box kPupilBox{-0.2f, 0.2f, -0.2f, 0.2f, -0.25f, 0.15f};
// The look target follows a dragged handle only this far (its scaled space: x 1 world unit
// either way, y a little less); the eyes then turn by up to about thirty degrees.
constexpr Box kLookBox{-0.4f, 0.4f, -0.36f, 0.3f, -0.25f, 0.25f};
// Heights that hold an eyelid handle shut (beyond the lid's box; the eyes unclamp them while
// they close). At least 0.5 so the held-closed check leaves them be.
constexpr float kLidClosed = 0.6f;

// Sizes on screen, in the head's units.
constexpr float kDot = 0.09f;  // a handle's visible drag point

template <class Limits>
void SetBox(Limits& c, const Box& b) {
  c.minX = b.minX, c.maxX = b.maxX, c.minY = b.minY, c.maxY = b.maxY;
  if constexpr (requires { c.minZ; }) c.minZ = b.minZ, c.maxZ = b.maxZ;
}

class RigBuilder {
 public:
  RigBuilder(gz::Scene& s, const CharacterDef& c, const FaceLayout& f, const CharacterParts& p,
             const Stage& st)
      : s_(s),
        c_(c),
        f_(f),
        p_(p),
        st_(st),
        dot_(models::MakeHandleMesh()),
        dot_material_(models::Flat("Handle")) {}

  void Build() {
    GameObject& head = *p_.head;
    GameObject& handles = s_.CreateObject("FaceHandles", &head);
    GameObject& controllers = s_.CreateObject("FaceControllers", &head);

    // Look target first as an object (the manager and the handles point at it); its script
    // comes after the handles' components, see the top of the file.
    GameObject& look_root = Place("EyeTargetRoot", head, f_.look_target, kLookScale);
    GameObject& target = s_.CreateObject("EyeTarget", &look_root);
    st_.manager->LookTarget = &target;

    BuildNose(handles);
    GameObject* lids[2][2];
    for (int side = 0; side < 2; ++side)
      for (int lid = 0; lid < 2; ++lid) lids[side][lid] = &BuildLid(handles, side, lid);
    for (int side = 0; side < 2; ++side) BuildEar(handles, side);
    BuildShapes(handles, controllers);
    for (int side = 0; side < 2; ++side) BuildNoDrag(handles, side);
    BuildMouthTouch(head);

    auto& eyes = target.AddComponent<EyeControllerScript>();
    eyes.Sc_Manager = st_.manager;
    eyes.L_eye_bot = lids[0][1];
    eyes.L_eye_top = lids[0][0];
    eyes.R_eye_bot = lids[1][1];
    eyes.R_eye_top = lids[1][0];
    SetBox(eyes, kLookBox);
    eyes.top_Y = kLidClosed;
    eyes.bot_Y = kLidClosed;
    eyes.CanLook = true;
    eyes.HandlesLayer = layers::kPupilsMask;
    eyes.EyeLayer = layers::kEyesMask;
    for (int side = 0; side < 2; ++side) BuildEye(target, side);
  }

 private:
  GameObject& Place(std::string name, GameObject& parent, Vec3 local, float scale = 1.0f) {
    GameObject& g = s_.CreateObject(std::move(name), &parent);
    g.transform().SetLocalPosition(local);
    g.transform().SetLocalScale({scale, scale, scale});
    return g;
  }

  // A handle at its parent's origin: a drag point `kDot` across (in the head's units, whatever
  // the parent's scale) with a ball collider `reach` in radius.
  GameObject& Handle(std::string name, GameObject& parent, float parent_scale, float reach,
                     int layer, float dot = kDot) {
    GameObject& h = s_.CreateObject(std::move(name), &parent);
    const float scale = dot / parent_scale;
    h.transform().SetLocalScale({scale, scale, scale});
    h.SetLayer(layer);
    h.AddComponent<gz::SphereCollider>(reach / dot);
    h.AddComponent<gz::MeshRenderer>(dot_, dot_material_);
    return h;
  }

  static const char* Side(int side) { return side == 0 ? "L" : "R"; }

  void BuildNose(GameObject& handles) {
    // The nose bone copies its handle's position, so the handle rests where the bone does.
    GameObject& root = Place("NoseRoot", handles, p_.nose_bone->transform().localPosition());
    GameObject& h = Handle("NoseController", root, 1.0f, 0.3f, layers::kHandles);
    auto& b = h.AddComponent<Bone_controller>();
    b.bone = p_.nose_bone;
    b.isNose = true;
    SetBox(b, kNoseBox);
    b.SoundID = kNoseSound;
    b.ControllerID = 6;
  }

  GameObject& BuildLid(GameObject& handles, int side, int lid) {
    const std::string which = lid == 0 ? "top" : "bot";
    const std::string name = std::string("EyeLid_") + Side(side) + "_" + which;
    const EyeLayout& e = f_.eyes[side];
    GameObject& root =
        Place(name + "_Root", handles, lid == 0 ? e.lid_top : e.lid_bottom, kLidHandleScale);
    // The upper lid's handle closes its lid by moving down: its parent is turned upside down so
    // that, for both lids, closing is the handle's local +y.
    if (lid == 0) root.transform().SetLocalEulerAngles({0, 0, 180});
    GameObject& h =
        Handle(name + "_Controller", root, kLidHandleScale, 0.14f, layers::kHandles, 0.08f);
    auto& b = h.AddComponent<Bone_controller>();
    b.bone = p_.lid_bones[side][lid];
    b.rotation = true;
    b.EyeLid = true;
    SetBox(b, kLidBox);
    b.SoundID = kLidSound;
    b.ControllerID = 7 + 2 * side + lid;  // L top 7, L bottom 8, R top 9, R bottom 10
    return h;
  }

  void BuildEar(GameObject& handles, int side) {
    GameObject& root = Place(std::string(Side(side)) + "_EarRoot", handles, f_.ears[side].handle);
    GameObject& h =
        Handle(std::string(Side(side)) + "_EarController", root, 1.0f, 0.34f, layers::kHandles);
    auto& b = h.AddComponent<Bone_controller>();
    b.bone = p_.ear_bones[side];
    // The ear bone aims at its handle, in front of the ear: lifting the handle rolls the ear up.
    b.offset_obj = &h;
    b.rotation = true;
    b.LeftEar = side == 0;
    b.RightEar = side == 1;
    SetBox(b, kEarBox);
    b.SoundID = kEarSound;
    b.ControllerID = 11 + side;
  }

  // A shape handle and the controller it drags, both at `at`, in spaces scaled by kShapeUnit.
  void Shape(GameObject& handle_parent, GameObject& controllers, const std::string& handle_name,
             const std::string& controller_name, Vec3 at, int mode, int sound) {
    GameObject& croot = Place(controller_name + "Root", controllers, at, kShapeUnit);
    GameObject& controller = s_.CreateObject(controller_name, &croot);
    auto& cc = controller.AddComponent<ConstraintController>();
    cc.Bramko_anim = p_.animator;
    cc.MouthMode = mode;
    SetBox(cc, kShapeBox);
    cc.SoundID = sound;
    GameObject& h = Handle(handle_name, handle_parent, kShapeUnit, 0.2f, layers::kHandles);
    h.AddComponent<ConstraintHandler>().Controller = &controller;
  }

  void BuildShapes(GameObject& handles, GameObject& controllers) {
    GameObject& brow_root = Place("EyebrowHandleRoot", handles, f_.brow_handle, kShapeUnit);
    Shape(brow_root, controllers, "EyebrowHandle", "EyebrowController", f_.brow_handle, 5,
          kBrowSound);
    // The four mouth handles share one spot under the lower lip; only one group shows at a time.
    const char* groups[] = {"Mouth", "Smile", "Grin", "Zigzag"};
    for (int i = 0; i < 4; ++i) {
      const std::string g = groups[i];
      GameObject& parent = Place(g + "HandleParent", handles, f_.mouth_handle, kShapeUnit);
      Shape(parent, controllers, g + "Handle", g + "Controller", f_.mouth_handle, i + 1,
            kMouthSound);
    }
  }

  // A touch on a pupil grabs no face handle: the eye gesture has it.
  void BuildNoDrag(GameObject& handles, int side) {
    GameObject& g = Place(std::string(Side(side)) + "_Eye_NoDrag", handles, f_.eyes[side].no_drag);
    g.tag = tags::kNoDrag;
    g.SetLayer(layers::kHandles);
    g.AddComponent<gz::SphereCollider>(0.24f);
  }

  void BuildMouthTouch(GameObject& head) {
    const float w = c_.mouth.half_width;
    GameObject& touch = Place("MouthCollider", head, f_.mouth + Vec3{0, 0, -0.05f});
    touch.SetLayer(layers::kMouth);
    touch.AddComponent<gz::BoxCollider>(Vec3{2.0f * w + 0.2f, c_.mouth.open + 0.3f, 0.3f});

    // The mask row: a soft ring round the mouth per shape, lit while that shape is worked on.
    GameObject& row = Place("MouthMasks", head, f_.mouth + Vec3{0, 0.02f, -0.12f});
    auto& masks = row.AddComponent<ChooseMouthMode>();
    masks.Sc_MouthModeManager = st_.drag;
    const char* names[] = {"MouthMask", "SmileMask", "GrinMask", "ZigzagMask"};
    const gz::Color tints[] = {
        {1.0f, 0.85f, 0.3f}, {1.0f, 0.5f, 0.7f}, {0.45f, 0.9f, 0.6f}, {0.45f, 0.75f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
      const float grow = 1.0f + 0.09f * static_cast<float>(i);
      GameObject& mask = Place(names[i], row, {});
      mask.AddComponent<gz::MeshRenderer>(
          models::MakeRingMesh(gz::Vec2{w + 0.12f, 0.22f} * grow, gz::Vec2{w + 0.2f, 0.29f} * grow),
          models::Glow(std::string(names[i]), gz::Color{tints[i].r, tints[i].g, tints[i].b, 0.0f}));
      masks.Animators.emplace_back(&mask.AddComponent<gz::Animator>(MaskController(tints[i])));
    }

    GameObject& system = s_.CreateObject("MouthSystem");
    auto& grimace = system.AddComponent<NewGrimaceSystem>();
    grimace.Sc_GameManager = st_.manager;
    grimace.Sc_MouthMode = &masks;
    grimace.Lm_Mouth = layers::kMouthMask;
    grimace.Trs_Collider = &touch.transform();
    st_.manager->Sc_MouthSystem = &grimace;
  }

  static std::shared_ptr<gz::AnimatorController> MaskController(gz::Color tint) {
    auto pose = [tint](const char* name, float alpha) {
      auto clip = gz::AnimationClip::Make({.name = name});
      clip->AnimateMaterialColor("", "_TintColor", {{0.0f, {tint.r, tint.g, tint.b, alpha}}},
                                 "MeshRenderer");
      return clip;
    };
    auto c = gz::AnimatorController::Make("MouthMask");
    c->AddTrigger("Open");
    c->AddTrigger("Close");
    c->AddState({.name = "closed", .clip = pose("closed", 0.0f)});
    c->AddState({.name = "open", .clip = pose("open", 0.45f)});
    c->AddTransition({.from = "closed",
                      .to = "open",
                      .conditions = {gz::Condition::Trigger("Open")},
                      .duration = 0.15f});
    c->AddTransition({.from = "open",
                      .to = "closed",
                      .conditions = {gz::Condition::Trigger("Close")},
                      .duration = 0.2f});
    return c;
  }

  // The eye controller and its pupil: the pupil handle is what the eye's bone looks at.
  void BuildEye(GameObject& target, int side) {
    const Vec3 eye = f_.eyes[side].centre;
    const Vec3 offset = (Vec3{eye.x, eye.y, f_.look_target.z} - f_.look_target) / kLookScale;
    GameObject& root = Place(std::string(Side(side)) + "_EyeRoot", target, offset);
    root.AddComponent<EyeParentHandle>();
    GameObject& controller = s_.CreateObject(std::string(Side(side)) + "_Eye_Controller", &root);
    auto& ec = controller.AddComponent<EyeController>();
    SetBox(ec, kEyeBox);
    ec.Eye = p_.eyeballs[side];
    ec.ParentHandler = &root;
    ec.EyeLayer = layers::kEyesMask;

    // The pupil drag reads its eyeball from the first letter of the pupil's name.
    GameObject& pupil = Handle(std::string(Side(side)) + "_Pupil", controller, kLookScale, 0.3f,
                               layers::kPupils, 0.07f);
    pupil.tag = tags::kPupil;
    ec.Pupil = &pupil;
    auto& b = pupil.AddComponent<Bone_controller>();
    b.bone = p_.eye_bones[side];
    b.offset_obj = &pupil;
    b.rotation = true;
    SetBox(b, kPupilBox);
    b.SoundID = kLidSound;
  }

  gz::Scene& s_;
  const CharacterDef& c_;
  const FaceLayout& f_;
  const CharacterParts& p_;
  const Stage& st_;
  std::shared_ptr<gz::Mesh> dot_;
  std::shared_ptr<gz::Material> dot_material_;
};

}  // namespace

void BuildFaceRig(gz::Scene& scene, const CharacterDef& character, const FaceLayout& layout,
                  const CharacterParts& parts, const Stage& stage) {
  RigBuilder(scene, character, layout, parts, stage).Build();
  // The manipulation sounds speak in the character's voice.
  auto& voice = parts.root->AddComponent<CharacterVoice>();
  voice.Semitones = VoiceSemitones(character.voice);
  voice.Brightness = character.voice.brightness;
  LoadManager& loader = BuildLoadingCover(scene);
  stage.manager->Sc_LoadManager = &loader;
}

}  // namespace grimzel::workshop
