// Objects, handles, lookup, Instantiate and the exception boundary.

#include <gtest/gtest.h>

#include "engine/core/ref_remap.h"
#include "tests/support/harness.h"

namespace gz {
namespace {

using test::Harness;

struct Follower : Component {
  GZ_COMPONENT(Follower)
  Ref<GameObject> target;
  Ref<Transform> bone;
  int updates = 0;
  void Update() override {
    ++updates;
    target->transform().SetLocalPosition({1, 0, 0});  // throws once the target is gone
  }
  void RemapRefs(const RefRemap& remap) override {
    remap(target);
    remap(bone);
  }
};

TEST(ObjectModel, AMissingReferenceIsLoggedAndTheFrameGoesOn) {
  Harness h;
  Follower* a = nullptr;
  Follower* b = nullptr;
  GameObject* t = nullptr;
  h.Build([&](Scene& s) {
    t = &s.CreateObject("Target");
    a = &s.CreateObject("A").AddComponent<Follower>();
    b = &s.CreateObject("B").AddComponent<Follower>();
    a->target = t;
    b->target = t;
  });
  h.Step();
  h.world().Destroy(*t);
  h.Step(2);
  EXPECT_EQ(a->updates, 3);
  EXPECT_EQ(b->updates, 3);
  EXPECT_EQ(h.log().Count("Follower.Update: The GameObject has been destroyed"), 4);
  b->target = nullptr;
  h.Step();
  EXPECT_TRUE(h.log().Contains("Follower.Update: A reference to GameObject has not been assigned"));
}

TEST(ObjectModel, LookupsSeeOnlyActiveObjectsInHierarchyOrder) {
  Harness h;
  h.Build([&](Scene& s) {
    GameObject& hidden = s.CreateObject("Panel");
    hidden.SetActive(false);
    s.CreateObject("EyeTarget", &hidden).tag = "pupil";
    GameObject& head = s.CreateObject("Head");
    s.CreateObject("EyeTarget", &head).tag = "pupil";
    s.CreateObject("Other").tag = "pupil";
  });
  World& w = h.world();
  ASSERT_NE(w.Find("EyeTarget"), nullptr);
  EXPECT_EQ(w.Find("EyeTarget")->parent()->name, "Head");
  EXPECT_EQ(w.Find("Head/EyeTarget"), w.Find("EyeTarget"));
  EXPECT_EQ(w.Find("Panel/EyeTarget"), nullptr);
  EXPECT_EQ(w.FindGameObjectsWithTag("pupil").size(), 2u);
  EXPECT_EQ(w.FindWithTag("pupil")->Path(), "Head/EyeTarget");
  EXPECT_EQ(w.Find("Nobody"), nullptr);
}

TEST(ObjectModel, InstantiateCopiesTheTreeAndRemapsInnerReferences) {
  Harness h;
  GameObject* original = nullptr;
  GameObject* outside = nullptr;
  h.Build([&](Scene& s) {
    outside = &s.CreateObject("Outside");
    original = &s.CreateObject("Bubble");
    original->transform().SetPosition({1, 2, 3});
    GameObject& child = s.CreateObject("Core", original);
    child.SetLayer(9);
    auto& f = original->AddComponent<Follower>();
    f.target = outside;    // points outside: kept
    f.bone = &child.transform();  // points inside: remapped
  });
  GameObject& copy = h.world().Instantiate(*original);
  EXPECT_EQ(copy.name, "Bubble(Clone)");
  EXPECT_EQ(copy.transform().position(), Vec3(1, 2, 3));
  ASSERT_EQ(copy.transform().childCount(), 1);
  GameObject& copy_child = copy.transform().GetChild(0)->gameObject();
  EXPECT_EQ(copy_child.layer(), 9);
  Follower* f = copy.GetComponent<Follower>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->target.Get(), outside);
  EXPECT_EQ(f->bone.Get(), &copy_child.transform());
}

TEST(ObjectModel, ReparentingKeepsOrResetsTheWorldPose) {
  Harness h;
  GameObject *parent = nullptr, *child = nullptr;
  h.Build([&](Scene& s) {
    parent = &s.CreateObject("Parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(Quat::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    child = &s.CreateObject("Child");
    child->transform().SetPosition({10, 0, 2});
  });
  child->transform().SetParent(&parent->transform(), true);
  EXPECT_EQ(child->transform().position(), Vec3(10, 0, 2));
  // +z of the world is -x of a parent turned 90° about y, halved by its scale.
  EXPECT_EQ(child->transform().localPosition(), Vec3(-1, 0, 0));
  EXPECT_EQ(h.world().activeScene()->roots().size(), 1u);
  child->transform().SetParent(nullptr, false);
  EXPECT_EQ(child->transform().position(), Vec3(-1, 0, 0));
  EXPECT_EQ(h.world().activeScene()->roots().size(), 2u);
  EXPECT_EQ(parent->transform().InverseTransformPoint(parent->transform().TransformPoint({1, 2, 3})),
            Vec3(1, 2, 3));
}

}  // namespace
}  // namespace gz
