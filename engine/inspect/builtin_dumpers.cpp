/*
 * Turns animators, renderers, sound emitters and stored preferences into JSON for the scene dump.
 * Each component dumper here tries a dynamic_cast and returns false before writing a thing if the
 * type is not its own; otherwise it adds its keys and returns true. Those keys go straight into an
 * object that must already be open, whereas the preferences section opens and closes its own.
 */
#include "engine/inspect/builtin_dumpers.h"

#include <variant>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/sound_event_emitter.h"
#include "engine/inspect/scene_dump.h"
#include "engine/inspect/ui_dumpers.h"
#include "engine/media/material.h"
#include "engine/media/renderer.h"
#include "engine/services/preference_store.h"

namespace gz::detail {

namespace {

bool DumpAnimator(const Component& c, JsonWriter& j) {
  auto* a = dynamic_cast<const Animator*>(&c);
  if (!a) return false;
  // Reading parameters and states is logically const; the API is not.
  auto& anim = const_cast<Animator&>(*a);
  // Without a controller the keys are still written, with an empty name, an empty array and an
  // empty object, so the shape of the output stays the same.
  j.Key("controller").String(anim.controller ? anim.controller->name() : "");
  j.Key("states").BeginArray();
  // The controller is tested before layerCount() on each pass, so the layers of an animator
  // without one are never asked for.
  for (int layer = 0; anim.controller && layer < anim.layerCount(); ++layer) {
    AnimatorStateInfo info = anim.GetCurrentAnimatorStateInfo(layer);
    j.BeginObject().Key("layer").Int(layer).Key("name").String(info.name);
    j.Key("normalizedTime").Number(info.normalizedTime).EndObject();
  }
  j.EndArray();
  j.Key("floats").BeginObject();
  // Parameters of other types are left out, since GetFloat is the only getter used here.
  if (anim.controller)
    for (const ParameterDef& p : anim.controller->parameters())
      if (p.type == ParameterType::Float) j.Key(p.name).Number(anim.GetFloat(p.name));
  j.EndObject();
  return true;
}

bool DumpRenderer(const Component& c, JsonWriter& j) {
  auto* r = dynamic_cast<const Renderer*>(&c);
  if (!r) return false;
  j.Key("materials").BeginArray();
  for (const auto& m : r->sharedMaterials()) {
    // An empty slot becomes null instead of being skipped, so an array index still matches the
    // index in sharedMaterials().
    if (!m) {
      j.Null();
      continue;
    }
    j.BeginObject().Key("name").String(m->name).Key("colors").BeginObject();
    for (const auto& [name, color] : m->colors()) j.Key(name).Rgba(color);
    // Closes "colors" first, then the material's own object.
    j.EndObject().EndObject();
  }
  j.EndArray();
  return true;
}

bool DumpEmitter(const Component& c, JsonWriter& j) {
  auto* e = dynamic_cast<const SoundEventEmitter*>(&c);
  if (!e) return false;
  j.Key("event").String(e->Event()).Key("playing").Bool(e->IsPlaying());
  j.Key("parameters").BeginObject();
  for (const AudioParameterValue& p : e->Parameters()) j.Key(p.name).Number(p.value);
  j.EndObject();
  return true;
}

void DumpPreferences(World&, JsonWriter& j) {
  j.BeginObject();
  for (const auto& [key, value] : PreferenceStore::Shared().Entries()) {
    j.Key(key);
    // get_if gives null when the variant holds another type, so the tests fall through to string.
    // A further type added to the variant needs its own branch before the last one, as std::get
    // throws on a mismatch.
    if (auto* i = std::get_if<int32_t>(&value)) j.Int(*i);
    else if (auto* f = std::get_if<float>(&value)) j.Number(*f);
    else j.String(std::get<std::string>(value));
  }
  j.EndObject();
}

}  // namespace

void AddBuiltInDumpers() {
  AddComponentDumper(DumpAnimator);
  AddComponentDumper(DumpRenderer);
  AddComponentDumper(DumpEmitter);
  AddComponentDumper(DumpUiComponent);
  AddSectionDumper("preferences", DumpPreferences);
}

}  // namespace gz::detail
