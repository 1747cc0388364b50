// Declared fields in the scene dump: every plain kind under its own name, references as paths
// (null once the target is gone), lists as arrays, and a component without GZ_FIELDS unchanged.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/inspect/scene_dump.h"

namespace gz {
namespace {

// The enumerators count from 0, so Sleepy is 2, and the dump is expected to show that number
// rather than the name.
enum class Mood { Calm, Cheeky, Sleepy };

// One field for each kind the dump is checked for. The initial values are picked to be told apart:
// big does not fit in 32 bits, label holds quotes that JSON has to escape, and the fractions are
// exact in binary so they print short.
class Gadget : public Behaviour {
  GZ_COMPONENT(Gadget)
 public:
  bool canModify = true;
  int ActualWorkshop = 2;
  long long big = 123456789012LL;
  float swipeCounter = 0.25f;
  Mood mood = Mood::Sleepy;
  std::string label = "say \"hi\"";
  Vec2 flat{1, 2};
  Vec3 OriginPos{3, 4, 5};
  Quat turn{0, 0, 0, 1};
  Color tint{1, 0.5f, 0, 1};
  Ref<GameObject> Arrow;
  Ref<Transform> Pivot;
  Ref<Gadget> Other;
  Ref<GameObject> Gone;
  std::vector<int> stops{1, 2, 3};
  std::array<float, 2> limits{-1.5f, 1.5f};
  std::vector<Ref<GameObject>> Markers;
  GZ_FIELDS(canModify, ActualWorkshop, big, swipeCounter, mood, label, flat, OriginPos, turn, tint, Arrow,
            Pivot, Other, Gone, stops, limits, Markers)
};

// The counterpart without GZ_FIELDS: its member must stay out of the dump.
class Plain : public Behaviour {
  GZ_COMPONENT(Plain)
 public:
  int hidden = 7;
};

// Cuts the dump from the component's type to the next closing brace, taking the first component of
// that type. This works because vectors, lists and references are written without braces; a value
// containing one would end the slice early. An unknown type gives an empty string, in which no
// expected field is found.
std::string ComponentJson(const std::string& dump, const std::string& type) {
  const size_t at = dump.find("\"type\":\"" + type + "\"");
  if (at == std::string::npos) return {};
  return dump.substr(at, dump.find('}', at) - at);
}

TEST(DeclaredFields, EveryPlainKindIsDumpedUnderItsOwnName) {
  World world;
  GameObject& root = world.CreateObject("Root");
  GameObject& arrow = world.CreateObject("Arrow", &root);
  GameObject& gone = world.CreateObject("Gone");
  Gadget& gadget = root.AddComponent<Gadget>();
  root.AddComponent<Plain>();
  gadget.Arrow = Ref<GameObject>(&arrow);
  gadget.Pivot = Ref<Transform>(&arrow.transform());
  gadget.Other = Ref<Gadget>(&gadget);
  gadget.Gone = Ref<GameObject>(&gone);
  gadget.Markers = {Ref<GameObject>(&arrow), Ref<GameObject>()};
  // Gone pointed at a live object before this, so its null in the dump comes from the target's
  // destruction, whereas the second entry of Markers was empty from the start. The dump is taken
  // after a step.
  world.Destroy(gone);
  world.Step(0.02f);

  const std::string fields = ComponentJson(SceneDumpJson(world), "Gadget");
  for (const char* expected :
       {"\"canModify\":true", "\"ActualWorkshop\":2", "\"big\":123456789012", "\"swipeCounter\":0.25",
        "\"mood\":2", "\"label\":\"say \\\"hi\\\"\"", "\"flat\":[1,2]", "\"OriginPos\":[3,4,5]",
        "\"turn\":[0,0,0,1]", "\"tint\":[1,0.5,0,1]", "\"Arrow\":\"Root/Arrow\"", "\"Pivot\":\"Root/Arrow\"",
        "\"Other\":\"Root\"", "\"Gone\":null", "\"stops\":[1,2,3]", "\"limits\":[-1.5,1.5]",
        "\"Markers\":[\"Root/Arrow\",null]"})
    EXPECT_NE(fields.find(expected), std::string::npos) << expected << " not in " << fields;
  EXPECT_EQ(ComponentJson(SceneDumpJson(world), "Plain").find("hidden"), std::string::npos);
}

}  // namespace
}  // namespace gz
