// Finding components by type: a lookup by a base class finds a derived component, a lookup by a
// class finds nothing of its siblings or bases, and the answers stay right for every concrete
// class however often (and in whatever order) the same type is asked for.

#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace gz {
namespace {

using test::Harness;

// Shape is abstract; Round derives from it and Ball from Round; Box is Round's sibling; Label
// has nothing to do with them.
struct Shape : Component {
  virtual int Corners() const = 0;
};
struct Round : Shape {
  GZ_COMPONENT(Round)
  int Corners() const override { return 0; }
};
struct Ball : Round {
  GZ_COMPONENT(Ball)
};
struct Box : Shape {
  GZ_COMPONENT(Box)
  int Corners() const override { return 8; }
};
struct Label : Component {
  GZ_COMPONENT(Label)
};

// What each lookup on an object that holds only `held` must return: the component or nothing.
struct Case {
  const char* held;
  bool shape, round, ball, box, label;
};

class ComponentLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    h_.Build([&](Scene& s) {
      s.CreateObject("Round").AddComponent<Round>();
      s.CreateObject("Ball").AddComponent<Ball>();
      s.CreateObject("Box").AddComponent<Box>();
      s.CreateObject("Label").AddComponent<Label>();
    });
  }
  GameObject& Object(const char* name) { return *h_.world().Find(name); }
  Harness h_;
};

TEST_F(ComponentLookup, EachTypeFindsItselfAndWhatDerivesFromItOnly) {
  const Case cases[] = {
      {"Round", true, true, false, false, false},
      {"Ball", true, true, true, false, false},
      {"Box", true, false, false, true, false},
      {"Label", false, false, false, false, true},
  };
  // Twice over, in two orders: the first answer for a class is worked out, later ones are
  // remembered, and one class's answer must never stand in for another's.
  for (int pass = 0; pass < 2; ++pass) {
    for (int k = 0; k < 4; ++k) {
      const Case& c = cases[pass == 0 ? k : 3 - k];
      SCOPED_TRACE(std::string(c.held) + (pass == 0 ? ", first asked" : ", asked again"));
      GameObject& g = Object(c.held);
      Component* held = g.components().front().get();
      EXPECT_EQ(g.GetComponent<Shape>(), c.shape ? held : nullptr);
      EXPECT_EQ(g.GetComponent<Round>(), c.round ? held : nullptr);
      EXPECT_EQ(g.GetComponent<Ball>(), c.ball ? held : nullptr);
      EXPECT_EQ(g.GetComponent<Box>(), c.box ? held : nullptr);
      EXPECT_EQ(g.GetComponent<Label>(), c.label ? held : nullptr);
      EXPECT_EQ(g.GetComponent<Component>(), held);
    }
  }
  EXPECT_EQ(Object("Ball").GetComponent<Shape>()->Corners(), 0);
  EXPECT_EQ(Object("Box").GetComponent<Shape>()->Corners(), 8);
}

TEST_F(ComponentLookup, ListsAndChildrenKeepOrderAndSkipTheDestroyed) {
  GameObject& g = Object("Label");
  Ball& ball = g.AddComponent<Ball>();
  Box& box = g.AddComponent<Box>();
  Round& round = g.AddComponent<Round>();
  EXPECT_EQ(g.GetComponent<Shape>(), &ball);
  EXPECT_EQ(g.GetComponents<Shape>(), (std::vector<Shape*>{&ball, &box, &round}));
  EXPECT_EQ(g.GetComponents<Round>(), (std::vector<Round*>{&ball, &round}));

  GameObject& child = h_.world().CreateObject("Child", &Object("Box"));
  Ball& inner = child.AddComponent<Ball>();
  EXPECT_EQ(Object("Box").GetComponentInChildren<Round>(), &inner);
  EXPECT_EQ(child.GetComponentInParent<Box>(), Object("Box").GetComponent<Box>());

  h_.world().Destroy(ball);
  h_.Step();
  EXPECT_EQ(g.GetComponent<Round>(), &round);
  EXPECT_EQ(g.GetComponents<Shape>(), (std::vector<Shape*>{&box, &round}));
}

}  // namespace
}  // namespace gz
