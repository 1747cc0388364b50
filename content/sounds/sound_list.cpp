/*
 * Fills the caller's bank by passing it through four group functions in turn, keeping no state.
 */
#include "content/sounds/sound_list.h"

#include "content/sounds/detail/sound_groups.h"

namespace grimzel {

void RegisterSounds(gz::SoundBank& bank) {
  detail::AddFaceSounds(bank);
  detail::AddWorkshopSounds(bank);
  detail::AddMenuSounds(bank);
  detail::AddAmbienceAndMusic(bank);
}

}  // namespace grimzel
