// Objects, handles, lookup, Instantiate and the exception boundary.

#include <gtest/gtest.h>

#include "engine/core/ref_remap.h"
#include "tests/support/harness.h"

namespace gz {
namespace {

using test::Harness;

// Serves two tests: its Update fails once the target is gone, and its two references show what a
// copy keeps and what it remaps.
struct Follower : Component {
  GZ_COMPONENT(Follower)
  Ref<GameObject> target;
  Ref<Transform> bone;
  int updates = 0;
  void Update() override {
    // Counted before the line that can throw, so the counter shows that Update was called even in
    // frames where it fails.
    ++updates;
    target->transform().SetLocalPosition({1, 0, 0});  // throws once the target is gone
  }
  // Passes both references to the remapper when a tree is copied. A reference left out here would
  // keep pointing into the original tree.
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
  // Two followers fail in each of the two frames after the destroy, which makes 4 log lines. Both
  // counters stand at 3, so neither exception stopped the other component or the next frame.
  EXPECT_EQ(h.log().Count("Follower.Update: The GameObject has been destroyed"), 4);
  // A null reference is a different mistake from a destroyed target and has a message of its own.
  b->target = nullptr;
  h.Step();
  EXPECT_TRUE(h.log().Contains("Follower.Update: A reference to GameObject has not been assigned"));
}

TEST(ObjectModel, LookupsSeeOnlyActiveObjectsInHierarchyOrder) {
  Harness h;
  h.Build([&](Scene& s) {
    GameObject& hidden = s.CreateObject("Panel");
    // Only the panel is switched off. Its child is not, but it has to be hidden from lookups
    // through its parent.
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
  // Three objects carry the tag, but the one under the inactive panel does not count. The first
  // hit below is the one under Head, which was created before Other.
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
  // Called on the running world after Build, with no parent given. The clone has the same world
  // position as the original.
  GameObject& copy = h.world().Instantiate(*original);
  EXPECT_EQ(copy.name, "Bubble(Clone)");
  EXPECT_EQ(copy.transform().position(), Vec3(1, 2, 3));
  ASSERT_EQ(copy.transform().childCount(), 1);
  GameObject& copy_child = copy.transform().GetChild(0)->gameObject();
  EXPECT_EQ(copy_child.layer(), 9);
  Follower* f = copy.GetComponent<Follower>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->target.Get(), outside);
  // The reference to the child must lead to the copied child. If it still led to the original one,
  // moving the copy's bone would move the original.
  EXPECT_EQ(f->bone.Get(), &copy_child.transform());
}

// The copy joins the tree it copies; it must copy the tree as it was.
TEST(ObjectModel, InstantiateUnderTheOriginalCopiesItOnce) {
  Harness h;
  GameObject* original = nullptr;
  h.Build([&](Scene& s) {
    original = &s.CreateObject("Bubble");
    s.CreateObject("Core", original);
  });
  GameObject& copy = h.world().Instantiate(*original, original);
  EXPECT_EQ(copy.parent(), original);
  // The original now has its own Core and the clone as children. The clone has only a Core, so the
  // world holds 4 objects. A copy that walked the live list of children would have met itself.
  ASSERT_EQ(original->transform().childCount(), 2);
  EXPECT_EQ(copy.transform().childCount(), 1);
  EXPECT_EQ(h.world().objectCount(), 4);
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
  // True keeps the world pose, so the local values are worked out again: the child stands (0, 0,
  // 2) from the parent.
  child->transform().SetParent(&parent->transform(), true);
  EXPECT_EQ(child->transform().position(), Vec3(10, 0, 2));
  // +z of the world is -x of a parent turned 90° about y, halved by its scale.
  EXPECT_EQ(child->transform().localPosition(), Vec3(-1, 0, 0));
  EXPECT_EQ(h.world().activeScene()->roots().size(), 1u);
  // False keeps the local values instead. Without a parent they are world values, so the child
  // jumps to (-1, 0, 0) and becomes a root again.
  child->transform().SetParent(nullptr, false);
  EXPECT_EQ(child->transform().position(), Vec3(-1, 0, 0));
  EXPECT_EQ(h.world().activeScene()->roots().size(), 2u);
  EXPECT_EQ(parent->transform().InverseTransformPoint(parent->transform().TransformPoint({1, 2, 3})),
            Vec3(1, 2, 3));
}

// A turned child of a non-uniformly scaled parent stands in a skewed frame.
TEST(ObjectModel, WorldPointsRoundTripUnderANonUniformlyScaledParent) {
  Harness h;
  Transform *turned = nullptr, *leaf = nullptr;
  h.Build([&](Scene& s) {
    GameObject& stretched = s.CreateObject("Stretched");
    stretched.transform().SetLocalScale({2, 1, 0.5f});
    GameObject& t = s.CreateObject("Turned", &stretched);
    // Turning inside a stretched parent shears the axes, which no single position, rotation and
    // scale can describe. The way back from world space therefore has to undo each level of the
    // chain in turn.
    t.transform().SetLocalRotation(Quat::Euler(30, 0, 45));
    turned = &t.transform();
    leaf = &s.CreateObject("Leaf", &t).transform();
  });
  const Vec3 points[] = {{1, 1, 0}, {-3, 0.5f, 2}, {0, 0, 0}};
  for (Vec3 p : points) {
    EXPECT_EQ(turned->TransformPoint(turned->InverseTransformPoint(p)), p) << ToString(p);
    // Setting a world position must solve for the local one through the same skewed frame, or
    // reading it back would give another point.
    leaf->SetPosition(p);
    EXPECT_EQ(leaf->position(), p) << ToString(p);
  }
}

// ---- Destroy from inside life-cycle hooks ------------------------------------------------

// A second copy of a one-per-game service removes itself as it wakes (the usual singleton guard),
// or a link that takes its partner down with it.
struct SelfDestroyingOnAwake : Component {
  GZ_COMPONENT(SelfDestroyingOnAwake)
  int* destroyed = nullptr;
  void Awake() override { world().Destroy(gameObject()); }
  // Counts through a pointer to a variable of the test, because the component itself is gone when
  // the count is read. The pointer must be set before the object is destroyed.
  void OnDestroy() override { ++*destroyed; }
};

struct DestroysPartnerOnDestroy : Component {
  GZ_COMPONENT(DestroysPartnerOnDestroy)
  Ref<GameObject> partner;
  int* destroyed = nullptr;
  // Counts first and then passes the destruction on, so a second run of this hook on the same
  // object would show in the total. With partners that point at each other, the call comes back to
  // an object already being destroyed, and Destroy has to ignore it, or the chain would never end.
  void OnDestroy() override {
    ++*destroyed;
    if (GameObject* p = partner.Get()) world().Destroy(*p);
  }
};

TEST(ObjectModel, DestroyCalledFromHooksOutsideAFrameIsSafe) {
  Harness h;
  int destroyed = 0;
  h.Build([&](Scene& s) {
    // The counter is assigned after AddComponent returns, so the object must not be torn down
    // before this statement is finished.
    s.CreateObject("Duplicate").AddComponent<SelfDestroyingOnAwake>().destroyed = &destroyed;
    s.CreateObject("Other");
  });
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(h.world().Find("Duplicate"), nullptr);
  EXPECT_NE(h.world().Find("Other"), nullptr);

  // Two objects that destroy each other, and a parent whose child destroys its parent.
  int links = 0;
  GameObject& a = h.world().CreateObject("A");
  GameObject& b = h.world().CreateObject("B");
  GameObject& child = h.world().CreateObject("Child", &a);
  auto& la = a.AddComponent<DestroysPartnerOnDestroy>();
  auto& lb = b.AddComponent<DestroysPartnerOnDestroy>();
  auto& lc = child.AddComponent<DestroysPartnerOnDestroy>();
  la.partner = &b;
  la.destroyed = lb.destroyed = lc.destroyed = &links;
  lb.partner = &a;
  lc.partner = &a;
  // Destroying A takes B along, and B and the child both ask for A again. Each hook must run
  // exactly once, which gives 3. The checks follow without a Step, so outside a frame the work has
  // to be finished when this call returns, and the references a, b and child must not be used
  // afterwards.
  h.world().Destroy(a);
  EXPECT_EQ(links, 3);
  EXPECT_EQ(h.world().Find("A"), nullptr);
  EXPECT_EQ(h.world().Find("B"), nullptr);
  EXPECT_EQ(h.world().objectCount(), 1);  // "Other"
  // One more frame shows that the update loop no longer visits any of the destroyed objects.
  h.Step();
}

}  // namespace
}  // namespace gz
