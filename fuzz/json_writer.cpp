// Arbitrary names, tags, texts and preference strings through the scene dump and the JSON
// escaper: whatever bytes a child types or a file holds, the JSON we write must stay valid.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/world.h"
#include "engine/inspect/scene_dump.h"
#include "engine/services/json_text.h"
#include "engine/services/preference_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "fuzz/support/fuzz_bytes.h"
#include "fuzz/support/json_check.h"

namespace {

void RequireValid(const std::string& json, const char* what) {
  if (auto at = grimzel::fuzz::JsonCheck::FirstFault(json)) {
    std::fprintf(stderr, "%s is not valid JSON at byte %zu of %zu\n", what, *at, json.size());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  grimzel::fuzz::FuzzBytes in(data, size);
  const std::string name(in.TakeText(64));
  const std::string tag(in.TakeText(32));
  const std::string text(in.TakeText(128));
  const std::string key(in.TakeText(32));
  const std::string value(in.Rest());

  RequireValid(gz::JsonQuote(name + tag + text + key + value), "JsonQuote");

  gz::World world;
  gz::GameObject& object = world.CreateObject(name);
  object.tag = tag;
  gz::GameObject& label = world.CreateObject("Label", &object);
  label.AddComponent<gz::RectTransform>();
  label.AddComponent<gz::Canvas>();
  label.AddComponent<gz::Text>(text);
  gz::PreferenceStore& prefs = gz::PreferenceStore::Shared();
  prefs.DeleteAll();
  prefs.SetString(key, value);
  world.Step(0.02f);
  RequireValid(gz::SceneDumpJson(world), "the scene dump");
  return 0;
}
