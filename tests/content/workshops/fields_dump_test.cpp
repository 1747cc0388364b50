// The scene dump of bramko's workshop names the game components' fields: the navigator's and the
// manager's state as it is after a workshop change, and references as the paths of their targets.

#include <gtest/gtest.h>

#include <string>

#include "content/ui/workshop_ui.h"
#include "game/app/data_manager.h"
#include "engine/inspect/scene_dump.h"
#include "tests/content/bramko/bramko_fixture.h"

namespace grimzel::test {
namespace {

// The raw JSON of one field of the first component of `type` in the dump; empty when either is
// missing. A value runs to the comma or brace that closes it outside strings and lists.
std::string DumpedField(const std::string& dump, const std::string& type, const std::string& name) {
  const size_t component = dump.find("\"type\":\"" + type + "\"");
  if (component == std::string::npos) return {};
  const size_t end = dump.find('}', component);
  const std::string key = "\"" + name + "\":";
  const size_t at = dump.find(key, component);
  if (at == std::string::npos || at > end) return {};
  size_t i = at + key.size();
  const size_t start = i;
  int depth = 0;
  bool in_text = false;
  for (; i < dump.size(); ++i) {
    const char c = dump[i];
    if (in_text) {
      if (c == '\\') ++i;
      else if (c == '"') in_text = false;
    } else if (c == '"') {
      in_text = true;
    } else if (c == '[') {
      ++depth;
    } else if (c == ']') {
      --depth;
    } else if (depth == 0 && (c == ',' || c == '}')) {
      break;
    }
  }
  return dump.substr(start, i - start);
}

using FieldsDumpTest = BramkoSceneTest;

TEST_F(FieldsDumpTest, WorkshopStateIsDumpedAsItIsAfterEachChange) {
  ASSERT_TRUE(opened_);
  struct Case {
    int workshop;
    const char* actual_workshop;
    const char* can_modify;  // only the grimace workshop lets the face be pulled
  };
  for (const Case& c : {Case{0, "0", "false"}, Case{1, "1", "true"}, Case{2, "2", "false"}}) {
    SCOPED_TRACE(c.workshop);
    ASSERT_TRUE(GoToWorkshop(h.world(), c.workshop));
    h.StepSeconds(1.0f);  // the backdrop has slid and the tools have sprung
    const std::string dump = gz::SceneDumpJson(h.world());
    EXPECT_EQ(DumpedField(dump, "MenusAnimationsManager", "ActualWorkshop"), c.actual_workshop);
    EXPECT_EQ(DumpedField(dump, "MenusAnimationsManager", "B_CanSwipe"), "true");
    EXPECT_EQ(DumpedField(dump, "MenusAnimationsManager", "B_SelfieOn"), "false");
    EXPECT_EQ(DumpedField(dump, "GameManagerScript", "canModify"), c.can_modify);
    // The global state is no component: it has a section of its own, counting workshop changes.
    EXPECT_NE(dump.find("\"DataManager\":{\"nbSwipesNeededToVote\":10,\"swipeCounter\":" +
                        std::to_string(DataManager::swipeCounter)),
              std::string::npos);
  }
  EXPECT_GE(DataManager::swipeCounter, 2);
}

TEST_F(FieldsDumpTest, ReferencesAreDumpedAsTheirTargetsPaths) {
  ASSERT_TRUE(opened_);
  const std::string dump = gz::SceneDumpJson(h.world());
  struct Case {
    const char* type;
    const char* field;
    const char* json;
  };
  for (const Case& c : {
           Case{"MenusAnimationsManager", "Sc_GameManager", "\"Main Camera\""},
           Case{"MenusAnimationsManager", "RT_UI", "\"Canvas\""},
           Case{"MenusAnimationsManager", "List_Im_ScreenMarkers",
                "[\"Canvas/ScreenMarkers/Marker0\",\"Canvas/ScreenMarkers/Marker1\","
                "\"Canvas/ScreenMarkers/Marker2\",\"Canvas/ScreenMarkers/Marker3\"]"},
           Case{"GameManagerScript", "Sc_AnimationManager", "\"Main Camera\""},
           Case{"GameManagerScript", "UICamera", "\"UICamera\""},
           Case{"DragSystem", "Sc_GameManager", "\"Main Camera\""},
           Case{"SoundManager", "LightEmitter", "\"PersistentObject/SoundManager/LightEmitter\""},
       })
    EXPECT_EQ(DumpedField(dump, c.type, c.field), c.json) << c.type << "." << c.field;
}

}  // namespace
}  // namespace grimzel::test
