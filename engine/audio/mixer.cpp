#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace gz {
namespace {

// Master bus tuning. The limiter holds the level under the threshold with a quick attack and a
// slow, unnoticeable release; the soft clipper after it rounds off whatever slips through.
constexpr float kLimiterThreshold = 0.7f;
const float kLimiterAttack = 1.0f - std::exp(-1.0f / (0.001f * detail::kSampleRateF));
const float kLimiterRelease = 1.0f - std::exp(-1.0f / (0.150f * detail::kSampleRateF));
const float kMasterSmoothing = 1.0f - std::exp(-1.0f / (0.020f * detail::kSampleRateF));
// Removes any offset below ~4 Hz (a lopsided square wave, say) that would waste headroom.
constexpr float kDcPole = 0.9995f;

}  // namespace

Mixer::Mixer(MixerDef def)
    : commands_(static_cast<size_t>(std::max(16, def.command_capacity))),
      voices_(static_cast<size_t>(std::max(1, def.voices))),
      left_(kBlockFrames),
      right_(kBlockFrames),
      master_target_(std::max(0.0f, def.master_volume)),
      master_gain_(master_target_) {}

// ---- Commands -----------------------------------------------------------------------------------

void Mixer::ApplyCommands() {
  MixerCommand c;
  while (commands_.TryPop(c)) Apply(c);
}

detail::Voice* Mixer::FindPlaying(uint32_t serial) {
  for (detail::Voice& v : voices_)
    if (v.active() && v.reporting() && v.serial() == serial) return &v;
  return nullptr;
}

// A free voice, else the detached voice closest to silence (its emitter no longer listens).
// Voices an emitter still counts as playing are never taken.
detail::Voice* Mixer::AllocateVoice() {
  detail::Voice* best = nullptr;
  for (detail::Voice& v : voices_) {
    if (!v.active()) return &v;
    if (!v.reporting() && (!best || v.fade_left() < best->fade_left())) best = &v;
  }
  if (best) best->Finish();
  return best;
}

void Mixer::Apply(const MixerCommand& c) {
  using Type = MixerCommand::Type;
  switch (c.type) {
    case Type::Play: {
      if (c.previous != 0)
        if (detail::Voice* old = FindPlaying(c.previous)) old->Detach(detail::kDeclickSamples);
      if (!c.event) {
        if (c.ended) c.ended->store(c.serial, std::memory_order_release);
        return;
      }
      detail::Voice* v = AllocateVoice();
      if (!v) {
        skipped_plays_.fetch_add(1, std::memory_order_relaxed);
        if (c.ended) c.ended->store(c.serial, std::memory_order_release);
        return;
      }
      v->Start(c.event, c.serial, c.ended);
      return;
    }
    case Type::Stop:
      if (detail::Voice* v = FindPlaying(c.serial)) v->FadeOut(detail::kDeclickSamples, false);
      return;
    case Type::StopWithFadeOut:
      if (detail::Voice* v = FindPlaying(c.serial))
        v->FadeOut(std::max(detail::kDeclickSamples, detail::SamplesOf(v->event()->fade_out)),
                   true);
      return;
    case Type::SetParameter:
      if (detail::Voice* v = FindPlaying(c.serial)) v->SetParameter(c.parameter, c.value);
      return;
    case Type::SwitchEvent: {
      detail::Voice* old = FindPlaying(c.serial);
      if (!old || !c.event) return;
      // Start the new voice before freeing the old one's slot, so the two overlap briefly.
      old->Detach(detail::kSwitchFadeSamples);
      detail::Voice* v = AllocateVoice();
      if (!v) v = old;  // every voice busy: switch in place rather than drop the sound
      v->Start(c.event, c.serial, c.ended);
      return;
    }
    case Type::SetMasterVolume:
      master_target_ = std::max(0.0f, c.value);
      return;
  }
}

// ---- Rendering ----------------------------------------------------------------------------------

void Mixer::Render(float* interleaved, int frames) {
  while (frames > 0) {
    const int n = std::min(frames, kBlockFrames);
    ApplyCommands();
    RenderBlock(interleaved, n);
    interleaved += static_cast<ptrdiff_t>(2) * n;
    frames -= n;
    frames_rendered_.fetch_add(n, std::memory_order_relaxed);
  }
}

void Mixer::RenderBlock(float* out, int n) {
  float* left = left_.data();
  float* right = right_.data();
  std::fill(left, left + n, 0.0f);
  std::fill(right, right + n, 0.0f);
  int active = 0;
  for (detail::Voice& v : voices_) {
    if (!v.active()) continue;
    if (v.Render(left, right, n))
      ++active;
    else
      v.Finish();
  }
  active_voices_.store(active, std::memory_order_relaxed);

  float peak = 0.0f;
  float gain = master_gain_;
  float env = limiter_env_;
  int limited = 0;
  for (int i = 0; i < n; ++i) {
    gain += (master_target_ - gain) * kMasterSmoothing;
    float l = left[i] * gain;
    float r = right[i] * gain;
    // DC blocker: y = x - x[-1] + pole * y[-1].
    const float yl = l - dc_x_[0] + kDcPole * dc_y_[0];
    const float yr = r - dc_x_[1] + kDcPole * dc_y_[1];
    dc_x_[0] = l;
    dc_x_[1] = r;
    dc_y_[0] = l = yl;
    dc_y_[1] = r = yr;
    const float level = std::max(std::fabs(l), std::fabs(r));
    env += (level - env) * (level > env ? kLimiterAttack : kLimiterRelease);
    const float reduce = env > kLimiterThreshold ? kLimiterThreshold / env : 1.0f;
    limited += reduce < 1.0f;
    l = detail::SoftClip(l * reduce);
    r = detail::SoftClip(r * reduce);
    out[static_cast<ptrdiff_t>(2) * i] = l;
    out[static_cast<ptrdiff_t>(2) * i + 1] = r;
    peak = std::max(peak, std::max(std::fabs(l), std::fabs(r)));
  }
  // Denormals would make a silent bus slow; flush the tiny tails.
  if (std::fabs(dc_y_[0]) < 1e-20f) dc_y_[0] = 0.0f;
  if (std::fabs(dc_y_[1]) < 1e-20f) dc_y_[1] = 0.0f;
  if (env < 1e-20f) env = 0.0f;
  master_gain_ = gain;
  limiter_env_ = env;
  last_peak_.store(peak, std::memory_order_relaxed);
  if (limited > 0) limited_frames_.fetch_add(limited, std::memory_order_relaxed);
}

}  // namespace gz
