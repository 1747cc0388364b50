#pragma once
// Every sound of the game, synthesised: one event for each emitter of the sound facade, plus the
// painting and erasing sounds. Made for small children: soft, round and a little silly; nothing
// sharp, nothing loud.

namespace gz {
class SoundBank;
}

namespace grimzel {

// Adds every event; call once at start-up, before the first scene plays a sound:
//   RegisterSounds(world.GetSystem<gz::AudioSystem>().Engine().Bank());
void RegisterSounds(gz::SoundBank& bank);

}  // namespace grimzel
