#include "engine/physics/rigidbody.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/harness.h"

namespace gz {
namespace {

// One second at 60 frames a second is 50 fixed steps of 0.02 s. Semi-implicit Euler puts the
// body at -g·dt²·n(n+1)/2 after n steps: 5.003 m, against ½gt² = 4.905 m for the exact fall.
TEST(Rigidbody, FallsUnderGravity) {
  test::Harness h(1.0f / 60.0f);
  GameObject& g = h.world().CreateObject("Stone");
  g.transform().SetPosition({0, 10, 0});
  auto& body = g.AddComponent<Rigidbody>();
  h.Step(60);
  const float dt = 0.02f, n = 50, gravity = 9.81f;
  EXPECT_NEAR(g.transform().position().y, 10 - gravity * dt * dt * n * (n + 1) / 2, 1e-3f);
  EXPECT_NEAR(g.transform().position().y, 10 - 0.5f * gravity, 0.1f);
  EXPECT_NEAR(body.velocity.y, -gravity, 1e-3f);
  EXPECT_NEAR(g.transform().position().x, 0.0f, 1e-6f);

  body.useGravity = false;
  body.velocity = {};
  const float y = g.transform().position().y;
  h.Step(10);
  EXPECT_EQ(g.transform().position().y, y);
}

struct PushCase {
  const char* what;
  ForceMode mode;
  bool kinematic;
  float dv;  // expected change of velocity along x, for a push of 10 on a body of mass 2
};

// A push of 10 along x, once, on a 2 kg body without gravity: used once at the next step and
// never again.
TEST(Rigidbody, PushedByForces) {
  const PushCase cases[] = {
      {"force: F dt / m", ForceMode::Force, false, 10 * 0.02f / 2},
      {"acceleration: a dt", ForceMode::Acceleration, false, 10 * 0.02f},
      {"impulse: F / m", ForceMode::Impulse, false, 10.0f / 2},
      {"velocity change", ForceMode::VelocityChange, false, 10.0f},
      {"kinematic bodies ignore it", ForceMode::Impulse, true, 0.0f},
  };
  for (const PushCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::Harness h(0.02f);
    GameObject& g = h.world().CreateObject("Sphere");
    auto& body = g.AddComponent<Rigidbody>();
    body.mass = 2;
    body.useGravity = false;
    body.isKinematic = c.kinematic;
    body.AddForce({10, 0, 0}, c.mode);
    EXPECT_EQ(body.velocity.x, 0.0f) << "nothing happens before the step";
    h.Step();
    EXPECT_NEAR(body.velocity.x, c.dv, 1e-6f);
    EXPECT_NEAR(g.transform().position().x, c.dv * 0.02f, 1e-6f);
    h.Step(4);
    EXPECT_NEAR(body.velocity.x, c.dv, 1e-6f) << "used once";
    EXPECT_NEAR(g.transform().position().x, c.dv * 0.1f, 1e-5f);
  }
}

// The shower's wash sphere: a copy of a template with a body, pushed once, flies into a bubble
// and pops it through a trigger contact.
class Pop : public Component {
  GZ_COMPONENT(Pop)
  void OnTriggerEnter(Collider&) override { popped = true; }
  bool popped = false;
};

TEST(Rigidbody, PushedSphereReachesATrigger) {
  test::Harness h(0.02f);
  World& w = h.world();
  GameObject& bubble = w.CreateObject("Bubble");
  bubble.transform().SetPosition({0, 0, 3});
  bubble.AddComponent<SphereCollider>(0.2f).isTrigger = true;
  auto& pop = bubble.AddComponent<Pop>();

  GameObject& tmpl = w.CreateObject("WashSphere");
  tmpl.AddComponent<SphereCollider>(0.1f);
  tmpl.AddComponent<Rigidbody>().useGravity = false;
  tmpl.SetActive(false);
  GameObject& sphere = w.Instantiate(tmpl);
  sphere.SetActive(true);
  sphere.GetComponent<Rigidbody>()->AddForce({0, 0, 500});  // 10 m/s after one step
  int steps = 0;
  while (!pop.popped && steps < 100) {
    h.Step();
    ++steps;
  }
  EXPECT_TRUE(pop.popped);
  // 2.7 m to cover at 0.2 m a step: the 14th step is the first in touching range.
  EXPECT_EQ(steps, 14);
}

}  // namespace
}  // namespace gz
