#pragma once
// Builds the sound facade's object: a SoundManager with one emitter child per sound, each
// wired to its event of sound_event_paths.h. The persistent object holds it.

namespace gz {
class GameObject;
class World;
}  // namespace gz

namespace grimzel {

class SoundManager;

// A child "SoundManager" of `parent`, with its emitter children.
SoundManager& BuildSoundManagerObject(gz::World& world, gz::GameObject& parent);

}  // namespace grimzel
