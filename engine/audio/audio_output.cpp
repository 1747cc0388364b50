/*
 * Turns elapsed time into whole frames and has the mixer render them in chunks on the calling
 * thread. Advance converts through FramesFor, AdvanceFrames does not, and both end in Pull.
 */
#include "engine/audio/audio_output.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/mixer.h"

namespace gz {

bool SilentAudioOutput::Open(Mixer& mixer) {
  mixer_ = &mixer;
  carry_ = 0.0;
  frames_ = 0;
  return true;
}

int64_t SilentAudioOutput::FramesFor(double seconds) {
  // The negated test also turns away NaN, which would otherwise stick in carry_.
  if (!mixer_ || paused_ || !(seconds > 0.0)) return 0;
  // With 0.6 carried and 800.5 new frames, total is 801.1: 801 are returned and about 0.1 waits.
  const double total = carry_ + seconds * kAudioSampleRate;
  const double whole = std::floor(total);
  carry_ = total - whole;
  return static_cast<int64_t>(whole);
}

void SilentAudioOutput::Advance(double seconds) { Pull(FramesFor(seconds), nullptr); }

void SilentAudioOutput::AdvanceFrames(int64_t frames) { Pull(frames, nullptr); }

void SilentAudioOutput::Pull(int64_t frames, std::vector<float>* keep) {
  if (!mixer_ || frames <= 0) return;
  constexpr int64_t kChunk = 4096;
  if (keep) keep->reserve(keep->size() + static_cast<size_t>(frames) * kAudioChannels);
  while (frames > 0) {
    const int n = static_cast<int>(std::min(frames, kChunk));
    float* out;
    if (keep) {
      keep->resize(keep->size() + static_cast<size_t>(n) * kAudioChannels);
      out = keep->data() + keep->size() - static_cast<size_t>(n) * kAudioChannels;
    } else {
      // Always a full chunk, so later pulls reuse the same memory.
      scratch_.resize(static_cast<size_t>(kChunk) * kAudioChannels);
      out = scratch_.data();
    }
    mixer_->Render(out, n);
    frames -= n;
    frames_ += n;
  }
}

}  // namespace gz
