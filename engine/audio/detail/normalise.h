#pragma once
// Makes a content-written event safe for the audio thread: ranges clamped, patterns turned into
// notes, limits applied. Returns one readable line per problem it fixed, for the bank to log.

#include <string>
#include <vector>

#include "engine/audio/sound_event.h"

namespace gz::detail {

std::vector<std::string> NormaliseSoundEvent(SoundEvent& event);

// Steps in one pass of the sequence (after normalising), at least 1 when there are tracks.
int SequenceLengthSteps(const SoundEvent& event);

}  // namespace gz::detail
