// The character of a workshop scene: body, head and face parts, their bones and the animator.
//
//   Character                      Animator (idle, the ten face parameters)
//     Body                         breathes (scale); torso, star, collar, neck, arms
//     Legs                         legs and feet
//     HeadPivot                    at the neck: sways
//       Head                       paintable skinned head (canvas), mesh collider, paint layer
//         Mouth, Brows             blend shapes
//         Nose, NoseBone           the nose, skinned to the head and its bone
//         Hair                     lags a little behind the head's turns
//         Left_Eye_Collider ...    eyeballs on the eyes layer
//         L_EyeBone/L_Iris ...     turned to look at the pupil handles
//         L_EyeLidSpace_top/...    the lids' stretched spaces, pivots, bones and shells
//         L_EarBone/L_Ear ...      rolled by the ear handles

#include <string>
#include <vector>

#include "content/characters/character_animator.h"
#include "content/layers.h"
#include "content/models/body_model.h"
#include "content/models/brow_model.h"
#include "content/models/detail/mesh_builder.h"
#include "content/models/ear_model.h"
#include "content/models/eye_model.h"
#include "content/models/hair_model.h"
#include "content/models/head_model.h"
#include "content/models/materials.h"
#include "content/models/mouth_model.h"
#include "content/models/nose_model.h"
#include "content/scenes/detail/workshop_parts.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/math/quat.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/mesh_shapes.h"
#include "engine/media/skinned_mesh_renderer.h"
#include "engine/paint/paintable.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/sphere_collider.h"
#include "game/rig/smooth_damping.h"

namespace grimzel::workshop {

namespace {

using gz::GameObject;
using gz::Quat;
using gz::Vec3;

GameObject& Place(gz::Scene& s, std::string name, GameObject& parent, Vec3 local) {
  GameObject& g = s.CreateObject(std::move(name), &parent);
  g.transform().SetLocalPosition(local);
  return g;
}

void Draw(GameObject& g, std::shared_ptr<gz::Mesh> mesh, std::shared_ptr<gz::Material> material) {
  g.AddComponent<gz::MeshRenderer>(std::move(mesh), std::move(material));
}

const char* SidePrefix(int side) { return side == 0 ? "L_" : "R_"; }

void BuildBody(gz::Scene& s, GameObject& root, const CharacterDef& c,
               const models::MeshDetail& detail, IdleRest& rest) {
  const models::BodyModel body = models::MakeBody(c.body, c.colours, detail);
  const auto cloth = models::Toon("Clothes");
  const auto skin = models::Toon("Skin");
  const float top = -(c.body.neck - 0.2f);
  const float bottom = top - body.torso_height;
  GameObject& b = Place(s, "Body", root, {0, bottom, 0});
  Draw(Place(s, "Torso", b, {}), body.torso, cloth);
  Draw(Place(s, "Star", b, {}), body.star, cloth);
  Draw(Place(s, "Collar", b, {}), body.collar, cloth);
  Draw(Place(s, "Neck", b, {0, body.torso_height + 0.05f, 0.05f}), body.neck, skin);

  const Vec3 r = c.body.torso;
  rest.arm_angle = 16.0f;
  for (int side = 0; side < 2; ++side) {
    const float sx = side == 0 ? -1.0f : 1.0f;
    const Vec3 shoulder{sx * 0.8f * r.x, 0.78f * body.torso_height, 0.0f};
    GameObject& arm = Place(s, side == 0 ? "LeftArm" : "RightArm", b, shoulder);
    arm.transform().SetLocalEulerAngles({0, 0, sx * rest.arm_angle});
    Draw(Place(s, std::string(SidePrefix(side)) + "ArmMesh", arm,
               {0, -0.5f * body.arm_length + 0.1f, 0}),
         body.arm, cloth);
    Draw(Place(s, std::string(SidePrefix(side)) + "Hand", arm, {0, -body.arm_length + 0.12f, 0}),
         body.hand, skin);
    (side == 0 ? rest.left_arm : rest.right_arm) = shoulder;
  }

  GameObject& legs = Place(s, "Legs", root, {0, bottom, 0});
  auto leg = gz::CreateCapsuleMesh({.radius = 0.26f,
                                    .height = 1.0f,
                                    .segments = detail.Count(16, 8, 2),
                                    .cap_rings = detail.Count(5, 3)});
  auto shoe = gz::CreateSphereMesh(
      {.radius = 0.3f, .segments = detail.Count(18, 10, 2), .rings = detail.Count(12, 6, 2)});
  const auto trousers =
      models::Toon("Trousers", models::Mix(c.colours.shirt, gz::Color::Black(), 0.45f));
  const auto shoes = models::Toon("Shoes", c.colours.collar);
  for (int side = 0; side < 2; ++side) {
    const float sx = side == 0 ? -1.0f : 1.0f;
    Draw(Place(s, std::string(SidePrefix(side)) + "Leg", legs, {sx * 0.4f * r.x, -0.3f, 0}), leg,
         trousers);
    GameObject& foot =
        Place(s, std::string(SidePrefix(side)) + "Foot", legs, {sx * 0.42f * r.x, -0.82f, -0.12f});
    foot.transform().SetLocalScale({1.15f, 0.62f, 1.45f});
    Draw(foot, shoe, shoes);
  }
}

void BuildEyes(gz::Scene& s, GameObject& head, const CharacterDef& c, const FaceLayout& layout,
               CharacterParts& parts) {
  const models::MeshDetail& detail = parts.detail;
  const auto white = models::ToonWhite("EyeWhite", c.colours.eye_white);
  const auto lids = models::Toon("Lids");
  const auto iris = models::Flat("Iris");
  auto eyeball = models::MakeEyeballMesh(c.eyes, detail);
  auto iris_mesh = models::MakeIrisMesh(c.eyes, c.colours, detail);
  auto upper = models::MakeLidMesh(c.eyes, c.colours, models::Lid::Upper, detail);
  auto lower = models::MakeLidMesh(c.eyes, c.colours, models::Lid::Lower, detail);
  for (int side = 0; side < 2; ++side) {
    const std::string p = SidePrefix(side);
    const Vec3 centre = layout.eyes[side].centre;
    GameObject& ball =
        Place(s, side == 0 ? "Left_Eye_Collider" : "Right_Eye_Collider", head, centre);
    ball.SetLayer(layers::kEyes);
    ball.AddComponent<gz::SphereCollider>(c.eyes.radius);
    Draw(ball, eyeball, white);
    parts.eyeballs[side] = &ball;

    // The eye bone looks along its +z; at rest straight at the camera.
    GameObject& bone = Place(s, p + "EyeBone", head, centre);
    bone.transform().SetLocalRotation(Quat::LookRotation({0, 0, -1}));
    Draw(Place(s, p + "Iris", bone, {}), iris_mesh, iris);
    parts.eye_bones[side] = &bone;

    for (int lid = 0; lid < 2; ++lid) {
      const std::string which = lid == 0 ? "top" : "bot";
      // Each lid turns inside a space stretched in height.
      GameObject& space = Place(s, p + "EyeLidSpace_" + which, head, centre);
      space.transform().SetLocalScale(
          {1.0f, lid == 0 ? c.eyes.upper_lid_stretch : c.eyes.lower_lid_stretch, 1.0f});
      GameObject& pivot = Place(s, p + "EyeLidPivot_" + which, space, {});
      // Half a turn for the lower lid: a negative turn of either bone about its x closes it.
      if (lid == 1) pivot.transform().SetLocalEulerAngles({0, 180, 0});
      GameObject& lid_bone = Place(s, p + "EyeLidBone_" + which, pivot, {});
      Draw(Place(s, p + "EyeLid_" + which, lid_bone, {}), lid == 0 ? upper : lower, lids);
      parts.lid_bones[side][lid] = &lid_bone;
    }
  }
}

}  // namespace

// A portrait's face is a quarter of a screen's width at most: half the workshop's picture is
// still finer than its pixels.
constexpr int kPortraitFace = 512;
// A portrait's head on the selection is drawn at about this fraction of the workshop's.
constexpr float kPortraitScale = 0.44f;

CharacterParts BuildCharacter(gz::Scene& s, const CharacterDef& c, const HeadShape& shape,
                              const FaceLayout& layout, CharacterUse use) {
  const bool workshop = use == CharacterUse::Workshop;
  CharacterParts parts;
  const gz::Input& screen = s.world().input();
  parts.detail = models::MeshDetail::ForScreen(screen.screenWidth(), screen.screenHeight(),
                                               workshop ? 1.0f : kPortraitScale);
  const models::MeshDetail& detail = parts.detail;
  GameObject& root = s.CreateObject("Character");
  parts.root = &root;
  IdleRest rest;
  BuildBody(s, root, c, detail, rest);

  const float pivot = c.body.neck - 0.15f;
  rest.head_pivot = {0, -pivot, 0};
  GameObject& head_pivot = Place(s, "HeadPivot", root, rest.head_pivot);
  GameObject& head = Place(s, "Head", head_pivot, {0, pivot, 0});
  parts.head = &head;
  head.SetLayer(layers::kPaint);
  parts.high_poly = models::MakeHeadMesh(shape, models::DetailedHead(detail));
  if (workshop) parts.low_poly = models::MakeHeadMesh(shape, models::kLightHead);
  auto& face = head.AddComponent<gz::SkinnedMeshRenderer>(
      parts.high_poly, models::Toon("Face", gz::Color::White(),
                                      models::MakeFaceTexture(c, workshop ? 1024 : kPortraitFace)));
  face.rootBone = &head.transform();
  parts.head_renderer = &face;
  if (workshop) head.AddComponent<gz::MeshCollider>(face.sharedMesh()).FollowPose(&face);
  // The canvas starts from the face's picture (the material's texture) and shows through it.
  // It takes that picture at Awake, so it is made 1 x 1 until then rather than as a blank
  // full-size canvas that would only be filled and thrown away.
  // A firm brush edge: a slow stroke of the small brush stays one line where the chin squeezes
  // the picture.
  if (workshop) head.AddComponent<gz::Paintable>(gz::PaintableDef{.width = 1, .height = 1, .hardness = 0.8f});

  // Face parts made in the head's space sit at its origin.
  const auto features = models::Toon("Features");
  models::MouthModel mouth = models::MakeMouth(shape, c.mouth, c.colours);
  GameObject& mouth_object = Place(s, "Mouth", head, {});
  mouth_object.AddComponent<gz::SkinnedMeshRenderer>(mouth.mesh, features);
  parts.mouth = &mouth_object;
  Place(s, "Brows", head, {})
      .AddComponent<gz::SkinnedMeshRenderer>(
          models::MakeBrowMesh(shape, c.brows, c.colours, detail), features);

  const models::NoseModel nose = models::MakeNose(shape, c.nose, c.colours, detail);
  GameObject& nose_bone = Place(s, "NoseBone", head, nose.bone);
  parts.nose_bone = &nose_bone;
  auto& nose_renderer = Place(s, "Nose", head, {})
                            .AddComponent<gz::SkinnedMeshRenderer>(
                                nose.mesh, models::ToonOwnRim("Nose", c.colours.nose));
  nose_renderer.bones = {&head.transform(), &nose_bone.transform()};
  nose_renderer.rootBone = &nose_bone.transform();

  GameObject& hair = Place(s, "Hair", head, {});
  auto hair_mesh = models::MakeHairMesh(shape, c.hair, c.colours);
  std::vector<std::shared_ptr<gz::Material>> hair_materials{models::Hair("Hair", c.colours.hair)};
  // The ties draw with a material of their own: a shampoo dyes the hair's first material only.
  if (hair_mesh->subMeshCount() > models::kHairTiesSubMesh) hair_materials.push_back(models::HairTies(c.colours));
  hair.AddComponent<gz::MeshRenderer>(std::move(hair_mesh)).SetSharedMaterials(std::move(hair_materials));
  // The hair lags a touch behind the head's sway, as soft hair does.
  auto& lag = hair.AddComponent<SmoothDamping>();
  lag.target = &head.transform();
  lag.damping = 6.0f;

  BuildEyes(s, head, c, layout, parts);

  for (int side = 0; side < 2; ++side) {
    GameObject& bone =
        Place(s, std::string(SidePrefix(side)) + "EarBone", head, layout.ears[side].join);
    Draw(Place(s, std::string(SidePrefix(side)) + "Ear", bone, {}),
         models::MakeEarMesh(c.ears, c.colours,
                             side == 0 ? models::Side::Left : models::Side::Right, detail),
         features);
    parts.ear_bones[side] = &bone;
  }

  parts.animator = &root.AddComponent<gz::Animator>(MakeCharacterController(c, rest));
  return parts;
}

}  // namespace grimzel::workshop
