#pragma once
// The object that lives across every scene: the settings store (SaveLoad) with the input
// blocker, and the sound facade (SoundManager) with one emitter child per sound.
//
//   PersistentObject                 SaveLoad
//     StopInputCanvas                Canvas (drawn above everything)
//       StopInput                    UiImage + CanvasGroup, inactive until a share capture
//         StopInputText              Text, "Please wait..." in the current language
//     SoundManager                   SoundManager; every child below carries one emitter
//       LightEmitter ... TextColorEmitter
//
// The app's start-up makes it once, before the first scene opens, so the settings are loaded
// before any scene's component starts and any text is looked up. The emitters play the events
// of game/sound/sound_event_paths.h, which the sound bank must hold.

namespace gz {
class GameObject;
class World;
}  // namespace gz

namespace grimzel {

// Builds the tree and wakes it: the settings are read at once. Made a second time (a scene that
// holds it entered again), the copy removes itself and the first one stays.
gz::GameObject& CreatePersistentObjects(gz::World& world);

}  // namespace grimzel
