#pragma once
// Where the mixer's samples go. A real device pulls them from its own thread; the silent and
// offline outputs have no thread and render only when the frame clock (or a test) advances
// them, on the calling thread, so the mixer's state stays exact to the sample.

#include <cstdint>
#include <string_view>
#include <vector>

namespace gz {

class Mixer;

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;

  // ---- Life ---------------------------------------------------------------------------------
  // Starts taking samples from the mixer; false if the device cannot be used (it then stays
  // closed and the engine falls back to the silent output).
  virtual bool Open(Mixer& mixer) = 0;
  // Stops taking samples; after it returns the mixer is no longer touched.
  virtual void Close() = 0;
  virtual std::string_view Name() const = 0;

  // ---- Frame clock --------------------------------------------------------------------------
  // Called every frame with the unscaled frame time. Outputs with their own clock ignore it.
  virtual void Advance(double /*seconds*/) {}
  // The app went to the background (true) or came back (false).
  virtual void SetPaused(bool /*paused*/) {}
};

// Keeps time without a sound card: Advance renders exactly that much audio into a scratch
// buffer and drops it. What the game's tests and headless runs use.
class SilentAudioOutput : public AudioOutput {
 public:
  bool Open(Mixer& mixer) override;
  void Close() override { mixer_ = nullptr; }
  std::string_view Name() const override { return "silent"; }
  void Advance(double seconds) override;
  void SetPaused(bool paused) override { paused_ = paused; }

  // Renders exactly this many frames now.
  void AdvanceFrames(int64_t frames);
  // Frames rendered since it was opened.
  int64_t FramesAdvanced() const { return frames_; }

  bool IsOpen() const { return mixer_ != nullptr; }

 protected:
  // Frames that `seconds` of frame time come to (0 while paused or closed), carrying fractions.
  int64_t FramesFor(double seconds);
  // Renders `frames` frames; appends them to `keep` when given.
  void Pull(int64_t frames, std::vector<float>* keep);

 private:
  Mixer* mixer_ = nullptr;
  bool paused_ = false;
  double carry_ = 0.0;  // the part of a frame the last Advance did not reach
  int64_t frames_ = 0;
  std::vector<float> scratch_;
};

}  // namespace gz
