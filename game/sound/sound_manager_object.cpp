/*
 * Builds the game's sound object in code: one object under the given parent carries the
 * SoundManager, and each emitter sits on a child object of its own. A helper makes a child with
 * its emitter and hands back a reference, which the builder stores in a field of the manager.
 * Paint and erase differ: the manager receives only their event names, and no emitter is made for
 * them here.
 */
#include "game/sound/sound_manager_object.h"

#include <string>
#include <string_view>

#include "engine/audio/sound_event_emitter.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/sound/sound_event_paths.h"
#include "game/sound/sound_manager.h"

namespace grimzel {

namespace {

namespace paths = sound_events;

// The name only labels the child object; the event alone decides what the emitter is set up with.
// The view is copied into a string, so the definition does not depend on the caller's characters.
gz::Ref<gz::SoundEventEmitter> AddEmitter(gz::World& world, gz::GameObject& parent,
                                          const char* name, std::string_view event) {
  gz::GameObject& child = world.CreateObject(name, &parent);
  return &child.AddComponent<gz::SoundEventEmitter>(
      gz::SoundEventEmitterDef{.event = std::string(event)});
}

}  // namespace

// Nothing here looks for an existing SoundManager, so a second call builds a second one.
SoundManager& BuildSoundManagerObject(gz::World& world, gz::GameObject& parent) {
  gz::GameObject& object = world.CreateObject("SoundManager", &parent);
  SoundManager& sm = object.AddComponent<SoundManager>();
  sm.PaintEvent = std::string(paths::kPaint);
  sm.EraseEvent = std::string(paths::kErase);
  // Binds the world and the new object, so each line below names only a child and its event. It
  // captures by reference and must not outlive this function.
  auto add = [&](const char* name, std::string_view event) {
    return AddEmitter(world, object, name, event);
  };
  sm.LightEmitter = add("LightEmitter", paths::kLamp);
  sm.ShowerEmitter = add("ShowerEmitter", paths::kShower);
  sm.AmbianceEmitter = add("AmbianceEmitter", paths::kAmbience);
  sm.EarEmitter = add("EarEmitter", paths::kEar);
  sm.NoseEmitter = add("NoseEmitter", paths::kNose);
  sm.EyelidEmitter = add("EyelidEmitter", paths::kEyelid);
  sm.EyebrowEmitter = add("EyebrowEmitter", paths::kEyebrow);
  sm.MouthEmitter = add("MouthEmitter", paths::kMouth);
  sm.SpongeEmitter = add("SpongeEmitter", paths::kSponge);
  sm.SpongeSplashEmitter = add("SpongeSplashEmitter", paths::kSpongeSplash);
  sm.ResetEmitter = add("ResetEmitter", paths::kReset);
  sm.BasicButtonEmitter = add("BasicButtonEmitter", paths::kButton);
  // Field and event go by different names here: StoreEmitter is wired to the curtain event.
  sm.StoreEmitter = add("StoreEmitter", paths::kCurtain);
  sm.BackgroundEmitter = add("BackgroundEmitter", paths::kBackground);
  // One event for the three brushes: "BrushSize" sets its pitch.
  sm.SmallBrushEmitter = add("SmallBrushEmitter", paths::kBrushPick);
  sm.MediumBrushEmitter = add("MediumBrushEmitter", paths::kBrushPick);
  sm.BigBrushEmitter = add("BigBrushEmitter", paths::kBrushPick);
  sm.RemoveStickerEmitter = add("RemoveStickerEmitter", paths::kStickerRemove);
  sm.HomeMusicEmitter = add("HomeMusicEmitter", paths::kHomeMusic);
  sm.HomeOptionEmitter = add("HomeOptionEmitter", paths::kHomeOption);
  sm.HomeCheckboxEmitter = add("HomeCheckboxEmitter", paths::kHomeCheckbox);
  sm.HomeSelectionEmitter = add("HomeSelectionEmitter", paths::kHomeSelection);
  sm.TutoEmitter = add("TutoEmitter", paths::kTuto);
  sm.StickerPutEmitter = add("StickerPutEmitter", paths::kStickerPut);
  sm.StickerGrabEmitter = add("StickerGrabEmitter", paths::kStickerGrab);
  sm.StickerEmotEmitter = add("StickerEmotEmitter", paths::kStickerEmote);
  sm.TextColorEmitter = add("TextColorEmitter", paths::kTextColor);
  return sm;
}

}  // namespace grimzel
