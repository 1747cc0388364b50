#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/harness.h"

namespace gz {
namespace {

// Writes "<own object><<other object>" for every contact it is told about.
class ContactLog : public Component {
  GZ_COMPONENT(ContactLog)
  explicit ContactLog(std::vector<std::string>* log) : log_(log) {}
  void OnTriggerEnter(Collider& other) override {
    log_->push_back(gameObject().name + "<" + other.gameObject().name);
  }

 private:
  std::vector<std::string>* log_;
};

class Throws : public Component {
  GZ_COMPONENT(Throws)
  void OnTriggerEnter(Collider&) override { throw std::runtime_error("bubble burst badly"); }
};

// One fixed step per frame, so "a step" and "a frame" are the same here.
class Contacts : public ::testing::Test {
 protected:
  Contacts() : h(0.02f) {}
  GameObject& Ball(const char* name, Vec3 at, bool trigger, bool body) {
    GameObject& g = h.world().CreateObject(name);
    g.transform().SetPosition(at);
    g.AddComponent<SphereCollider>(0.5f).isTrigger = trigger;
    if (body) g.AddComponent<Rigidbody>().isKinematic = true;
    g.AddComponent<ContactLog>(&log);
    return g;
  }
  test::Harness h;
  std::vector<std::string> log;
};

// A bubble and a finger's sphere: one report on each side when they meet, none while they stay
// together, a new one only after they part (or the bubble's collider went off and on again).
TEST_F(Contacts, EnterOnceAndAgainOnlyAfterSeparating) {
  Ball("Bubble", {0, 0, 0}, true, false);
  GameObject& finger = Ball("Finger", {3, 0, 0}, false, true);
  h.Step();
  EXPECT_TRUE(log.empty());

  finger.transform().SetPosition({0.8f, 0, 0});
  h.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"Bubble<Finger", "Finger<Bubble"}));
  h.Step(5);
  EXPECT_EQ(log.size(), 2u) << "still touching: no new contact";

  finger.transform().SetPosition({1.2f, 0, 0});  // apart (radii sum to 1)
  h.Step();
  finger.transform().SetPosition({0.9f, 0, 0});
  h.Step();
  EXPECT_EQ(log.size(), 4u);

  auto* bubble = h.world().Find("Bubble")->GetComponent<SphereCollider>();
  bubble->SetEnabled(false);
  h.Step();
  bubble->SetEnabled(true);
  h.Step();
  EXPECT_EQ(log.size(), 6u) << "a collider switched off and on again meets anew";
}

struct PairRule {
  const char* what;
  bool a_trigger, a_body, b_trigger, b_body;
  bool reports;
};

TEST_F(Contacts, WhichPairsReport) {
  const PairRule rules[] = {
      {"static trigger, body", true, false, false, true, true},
      {"trigger body, static solid", true, true, false, false, true},
      {"two static triggers (bubbles side by side)", true, false, true, false, false},
      {"two solids with bodies", false, true, false, true, false},
      {"two triggers, one body", true, false, true, true, true},
  };
  float x = 0;
  for (const PairRule& r : rules) {
    SCOPED_TRACE(r.what);
    log.clear();
    Ball("A", {x, 0, 0}, r.a_trigger, r.a_body);
    Ball("B", {x + 0.5f, 0, 0}, r.b_trigger, r.b_body);
    h.Step();
    EXPECT_EQ(log.size(), r.reports ? 2u : 0u);
    x += 10;
  }
  // Two colliders on one object never report each other.
  log.clear();
  GameObject& both = Ball("Both", {100, 0, 0}, true, true);
  both.AddComponent<SphereCollider>(0.5f);
  h.Step();
  EXPECT_TRUE(log.empty());
}

// Oriented shapes: boxes whose axis-aligned boxes overlap but which do not touch report
// nothing until they really meet.
TEST_F(Contacts, OrientedBoxesAndSpheresNearCorners) {
  GameObject& a = h.world().CreateObject("BoxA");
  a.AddComponent<BoxCollider>(Vec3{1, 1, 1}).isTrigger = true;
  a.transform().SetEulerAngles({0, 0, 45});
  a.AddComponent<ContactLog>(&log);
  GameObject& b = h.world().CreateObject("BoxB");
  b.AddComponent<BoxCollider>(Vec3{1, 1, 1});
  b.AddComponent<Rigidbody>().isKinematic = true;
  b.AddComponent<ContactLog>(&log);
  b.transform().SetEulerAngles({0, 0, 45});
  // Diamonds side by side along the diagonal: their world boxes overlap, the diamonds do not.
  b.transform().SetPosition({0.75f, 0.75f, 0});
  h.Step();
  EXPECT_TRUE(log.empty());
  b.transform().SetPosition({0.65f, 0.65f, 0});
  h.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"BoxA<BoxB", "BoxB<BoxA"}));

  // A ball beside a corner of an upright box: inside its world box, outside the box itself.
  log.clear();
  GameObject& c = h.world().CreateObject("Crate");
  c.transform().SetPosition({10, 0, 0});
  c.AddComponent<BoxCollider>(Vec3{2, 2, 2}).isTrigger = true;
  c.AddComponent<ContactLog>(&log);
  GameObject& ball = Ball("Ball", {11.5f, 1.5f, 0}, false, true);
  h.Step();
  EXPECT_TRUE(log.empty());
  ball.transform().SetPosition({11.3f, 1.3f, 0});
  h.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"Crate<Ball", "Ball<Crate"}));
}

// A collider whose object was sent to a position that is not a number (a bug upstream) touches
// nothing, and must not hide the pairs around it: made between a bubble and a finger, it sorts
// between them in the sweep along x.
TEST_F(Contacts, AColliderAtNoNumberTouchesNothingAndHidesNoOtherPair) {
  Ball("Bubble", {0, 0, 0}, true, false);
  Ball("Lost", {std::nanf(""), 0, 0}, true, true);
  Ball("Finger", {0.5f, 0, 0}, false, true);
  h.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"Bubble<Finger", "Finger<Bubble"}));
}

// Only live, enabled receivers hear of a contact; one that throws is logged and the others
// still hear.
TEST_F(Contacts, ReceiversAndExceptions) {
  GameObject& bubble = Ball("Bubble", {0, 0, 0}, true, false);
  bubble.AddComponent<Throws>();
  bubble.AddComponent<ContactLog>(&log).SetEnabled(false);
  Ball("Finger", {0.5f, 0, 0}, false, true);
  h.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"Bubble<Finger", "Finger<Bubble"}));
  EXPECT_TRUE(h.log().Contains("Throws.OnTriggerEnter: bubble burst badly"));
}

}  // namespace
}  // namespace gz
