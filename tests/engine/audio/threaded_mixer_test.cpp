// The mixer as a real device uses it: rendering on its own thread while the main thread plays,
// stops and shapes sounds. Nothing here waits on time; the audio thread simply renders until
// told to stop, and the checks are about state, not speed.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/audio_emitter.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/mixer.h"
#include "engine/core/log.h"
#include "engine/math/random.h"

namespace gz {
namespace {

// Stands in for a sound card: a thread that pulls blocks for as long as it is open.
class ThreadedOutput : public AudioOutput {
 public:
  ~ThreadedOutput() override { Close(); }
  bool Open(Mixer& mixer) override {
    running_ = true;
    thread_ = std::thread([this, &mixer] {
      std::vector<float> buffer(2 * 512);
      while (running_.load(std::memory_order_acquire)) {
        mixer.Render(buffer.data(), 512);
        for (float s : buffer)
          if (!(s >= -1.0f && s <= 1.0f)) bad_samples_.fetch_add(1);
        renders_.fetch_add(1, std::memory_order_release);
      }
    });
    return true;
  }
  void Close() override {
    running_ = false;
    if (thread_.joinable()) thread_.join();
  }
  std::string_view Name() const override { return "test thread"; }
  int64_t Renders() const { return renders_.load(std::memory_order_acquire); }
  int BadSamples() const { return bad_samples_.load(); }

 private:
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<int64_t> renders_{0};
  std::atomic<int> bad_samples_{0};
};

TEST(ThreadedMixer, MainThreadCommandsWhileTheAudioThreadRenders) {
  LogCapture log;  // skipped plays and a full queue are expected here
  AudioEngine engine({.voices = 16, .command_capacity = 64});
  engine.Bank().Add(
      {.path = "event:/Loop",
       .layers = {{.wave = Wave::Saw,
                   .pitch = 220.0f,
                   .gain = 0.2f,
                   .length = kHeld,
                   .filter = {.mode = SoundFilter::LowPass}}},
       .loop = true,
       .fade_out = 0.05f,
       .parameters = {{.name = "P",
                       .min = -12,
                       .max = 12,
                       .drives = {{.drive = Drive::Pitch, .at_min = -12, .at_max = 12}}}}});
  engine.Bank().Add({.path = "event:/Blip", .layers = {{.pitch = 660.0f, .length = 0.01f}}});
  auto* output =
      static_cast<ThreadedOutput*>(&engine.SetOutput(std::make_unique<ThreadedOutput>()));
  std::vector<std::unique_ptr<AudioEmitter>> emitters;
  for (int i = 0; i < 24; ++i)  // more emitters than voices: some plays get skipped
    emitters.push_back(
        std::make_unique<AudioEmitter>(engine, i % 3 ? "event:/Loop" : "event:/Blip"));

  RandomGenerator random(7);
  for (int op = 0; op < 50'000; ++op) {
    AudioEmitter& e = *emitters[static_cast<size_t>(random.Range(0, 24))];
    switch (random.Range(0, 6)) {
      case 0:
        e.Play();
        break;
      case 1:
        e.Stop();
        break;
      case 2:
        e.StopWithFadeOut();
        break;
      case 3:
        e.SetEvent(random.Range(0, 2) ? "event:/Loop" : "event:/Blip");
        break;
      default:
        e.SetParameter("P", random.Range(-12.0f, 12.0f));
        break;
    }
    if (op % 500 == 0) engine.Update(0.0);  // resend what found the small queue full
  }
  for (auto& e : emitters) e->Stop();
  engine.Update(0.0);
  for (auto& e : emitters) EXPECT_FALSE(e->IsPlaying());
  // Let the audio thread take in every stop: each render drains the queue, and the stopped
  // voices finish their 5 ms de-click within a few blocks.
  const int64_t seen = output->Renders();
  while (output->Renders() < seen + 64 || engine.GetMixer().ActiveVoices() != 0) {
    engine.Update(0.0);
    std::this_thread::yield();
    ASSERT_LT(output->Renders(), seen + 100'000) << "voices never finished";
  }
  EXPECT_EQ(output->BadSamples(), 0);
  engine.SetOutput(nullptr);  // joins the thread before the emitters go
}

}  // namespace
}  // namespace gz
