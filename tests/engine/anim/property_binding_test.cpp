// What clips can drive: the built-in transform, flag and renderer bindings, a binding another
// module registers, and how unanimated channels and missing targets are treated.

#include <gtest/gtest.h>

#include "engine/anim/property_binding.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/skinned_mesh_renderer.h"
#include "tests/engine/anim/anim_fixture.h"

namespace gz {
namespace {

using test::AnimRig;
using test::PoseClip;
using test::RampClip;

// Plays one clip, in one state, from the given normalised time.
std::shared_ptr<AnimatorController> OneClip(std::shared_ptr<AnimationClip> clip) {
  auto c = AnimatorController::Make("one");
  // SampleAt plays this state by name, so the two names must stay the same.
  c->AddState({.name = "play", .clip = std::move(clip)});
  return c;
}

// The step after Play samples at exactly the time asked for; only a further step moves on by 1/8
// s.
void SampleAt(AnimRig& r, float normalized) {
  r.animator->Play("play", 0, normalized);
  r.h.Step();
}

TEST(PropertyBinding, TransformRotationAsQuaternionOrEulerAngles) {
  auto q = AnimationClip::Make({.name = "turn"});
  q->AnimateLocalRotation("Bone", {{0.0f, Quat::Identity(), Interpolation::Linear},
                                   {1.0f, Quat::Euler(0, 90, 0), Interpolation::Linear}});
  AnimRig quat(OneClip(q));
  SampleAt(quat, 0.5f);
  EXPECT_EQ(quat.bone->transform().localRotation(), Quat::Euler(0, 45, 0));

  // Taken as a rotation, 270 degrees is reached the short way, through -90, and the middle would
  // be -45. Interpolating the angle itself gives 135, so the result shows which of the two was
  // done.
  auto e = AnimationClip::Make({.name = "turn"});
  e->AnimateLocalEulerAngles("Bone", {{0.0f, {0, 0, 0}, Interpolation::Linear},
                                      {1.0f, {0, 0, 270}, Interpolation::Linear}});
  AnimRig euler(OneClip(e));
  SampleAt(euler, 0.5f);  // 135 degrees: Euler curves go the long way if asked to
  EXPECT_EQ(euler.bone->transform().localRotation(), Quat::Euler(0, 0, 135));
}

TEST(PropertyBinding, ScaleAndActiveFlag) {
  auto clip = AnimationClip::Make({.name = "pop"});
  clip->AnimateLocalScale("Bone", {{0.0f, {1, 1, 1}, Interpolation::Linear}, {1.0f, {3, 2, 1}}});
  // The flag switches at its key and is not blended: still off at 0.25, on at 0.75.
  clip->AnimateActive("Bone/Spark", {{0.0f, false}, {0.5f, true}});
  AnimRig r(OneClip(clip));
  // The clip's path "Bone/Spark" is relative to the rig, so Spark has to hang under Bone, and it
  // exists before the first step binds the targets.
  GameObject& spark = r.h.world().CreateObject("Spark", r.bone);
  SampleAt(r, 0.25f);
  // A quarter of the way from (1, 1, 1) to (3, 2, 1).
  EXPECT_EQ(r.bone->transform().localScale(), Vec3(1.5f, 1.25f, 1.0f));
  EXPECT_FALSE(spark.activeSelf());
  SampleAt(r, 0.75f);
  EXPECT_TRUE(spark.activeSelf());
}

TEST(PropertyBinding, BlendShapeWeightAndOwnMaterialColour) {
  auto mesh = std::make_shared<Mesh>("face");
  mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // One offset per vertex of the mesh, in the same order; only the first vertex moves.
  const std::vector<Vec3> smile = {{0, 0.1f, 0}, {0, 0, 0}, {0, 0, 0}};
  mesh->AddBlendShape("Smile", smile);
  auto shared = std::make_shared<Material>(ShaderKind::TintedTransparent, "glow");
  shared->SetColor("_TintColor", Color::Red());

  auto clip = AnimationClip::Make({.name = "grin"});
  clip->AnimateBlendShape("Face", "Smile", {{0.0f, 0.0f, Interpolation::Linear}, {1.0f, 100.0f}});
  clip->AnimateMaterialColor("Glow", "_TintColor",
                             {{0.0f, Color::Red(), Interpolation::Linear}, {1.0f, Color::Blue()}});
  AnimRig r(OneClip(clip));
  auto& face = r.h.world().CreateObject("Face", r.rig).AddComponent<SkinnedMeshRenderer>(mesh);
  auto& glow = r.h.world().CreateObject("Glow", r.rig).AddComponent<MeshRenderer>(mesh, shared);
  SampleAt(r, 0.5f);
  // Weights run on the clip's own scale of 0 to 100, so halfway is 50, not 0.5.
  EXPECT_FLOAT_EQ(face.GetBlendShapeWeight("Smile"), 50.0f);
  // Animating the colour gives the renderer a material of its own, which is read here; writing to
  // the shared one would tint every renderer that uses it.
  EXPECT_EQ(glow.material()->GetColor("_TintColor"), Color(0.5f, 0, 0.5f, 1));
  EXPECT_EQ(shared->GetColor("_TintColor"), Color::Red());  // the shared one is untouched
}

// A component of another module, with a property that module registers.
class Dial : public Component {
  GZ_COMPONENT(Dial)
 public:
  float angle = 0.0f;
};

// The first sample meets a property nobody has registered: it warns and leaves the dial alone.
// After the registration the same animator, with no call to Rebind, drives it: a quarter of 360 is
// 90.
TEST(PropertyBinding, ModulesRegisterTheirOwnPropertiesEvenAfterAControllerWasResolved) {
  auto clip = AnimationClip::Make({.name = "spin"});
  clip->AnimateFloat("Knob", "Dial", "angle", {{0.0f, 0.0f, Interpolation::Linear}, {1.0f, 360.0f}});
  AnimRig r(OneClip(clip));
  Dial& dial = r.h.world().CreateObject("Knob", r.rig).AddComponent<Dial>();
  SampleAt(r, 0.25f);
  EXPECT_FLOAT_EQ(dial.angle, 0.0f);  // nobody knows "Dial.angle" yet
  EXPECT_EQ(r.h.log().Count("Dial.angle"), 1);

  RegisterPropertyBinding({.type = "Dial", .property = "angle",
                           .bind = [](GameObject& g, std::string_view) -> std::optional<PropertyAccess> {
                             Dial* d = g.GetComponent<Dial>();
                             // An object without a Dial yields no access instead of a null pointer
                             // inside the accessors.
                             if (!d) return std::nullopt;
                             // Both accessors hold a bare pointer to the Dial, so they are valid
                             // only while it lives; its Life() is handed over with them. The
                             // property has one channel, so only v[0] is used.
                             return PropertyAccess{.set = [d](const float* v) { d->angle = v[0]; },
                                                   .get = [d](float* v) { v[0] = d->angle; },
                                                   .life = d->Life()};
                           }});
  SampleAt(r, 0.25f);
  EXPECT_FLOAT_EQ(dial.angle, 90.0f);
}

TEST(PropertyBinding, ChannelsNoClipAnimatesKeepTheirLiveValues) {
  AnimRig r(OneClip(RampClip("x only", 0, 2)));
  r.bone->transform().SetLocalPosition({0, 3, 4});
  SampleAt(r, 0.5f);
  EXPECT_EQ(r.bone->transform().localPosition(), Vec3(1, 3, 4));
  // The 7 is there to be overwritten: the next step is at 0.5 + 0.125 = 0.625 of a ramp from 0 to
  // 2, which makes x 1.25, while y and z stay as set.
  r.bone->transform().SetLocalPosition({7, 5, 6});  // game code moves y and z, the clip owns x
  r.h.Step();
  EXPECT_EQ(r.bone->transform().localPosition(), Vec3(1.25f, 5, 6));
}

TEST(PropertyBinding, PropertiesTheStateDoesNotAnimateReturnToRest) {
  auto c = AnimatorController::Make("rest");
  c->AddState({.name = "bone", .clip = PoseClip("bone", 5)});
  c->AddState({.name = "other", .clip = PoseClip("other", 5, "Other")});
  AnimRig r(c);
  GameObject& other = r.h.world().CreateObject("Other", r.rig);
  // Set before the first step, so these become the rest values. They differ from zero and from
  // each other, so a return to rest cannot be mistaken for a reset to the origin.
  r.bone->transform().SetLocalPosition({-1, 0, 0});
  other.transform().SetLocalPosition({-2, 0, 0});
  r.h.Step();  // binds: the rest values are read now
  EXPECT_FLOAT_EQ(r.x(), 5.0f);
  EXPECT_FLOAT_EQ(other.transform().localPosition().x, -2.0f);
  // Leaving the "bone" state must put Bone back to -1 rather than leave it at the 5 it was last
  // given, while Other now moves from its rest to 5.
  r.animator->Play("other");
  r.h.Step();
  EXPECT_FLOAT_EQ(r.x(), -1.0f);
  EXPECT_FLOAT_EQ(other.transform().localPosition().x, 5.0f);
}

TEST(PropertyBinding, MissingTargetsAndUnknownPropertiesWarnOnceAndTheRestStillPlays) {
  auto clip = RampClip("mixed", 0, 2);
  clip->AnimateFloat("Bone", "Transform", "localPosition.q", {{0.0f, 1.0f}});  // no such channel
  clip->AnimateFloat("Nowhere", "Transform", "localPosition.x", {{0.0f, 1.0f}});
  clip->AnimateBlendShape("Bone", "Frown", {{0.0f, 10.0f}});  // Bone has no renderer
  AnimRig r(OneClip(clip));
  SampleAt(r, 0.5f);
  // The second sample meets the same three problems again, yet each may be logged only once. The
  // valid ramp still plays: halfway from 0 to 2 is 1.
  SampleAt(r, 0.5f);
  EXPECT_FLOAT_EQ(r.x(), 1.0f);
  EXPECT_EQ(r.h.log().Count("localPosition.q"), 1);
  EXPECT_EQ(r.h.log().Count("'Nowhere'"), 1);
  EXPECT_EQ(r.h.log().Count("blendShape.Frown"), 1);
}

}  // namespace
}  // namespace gz
