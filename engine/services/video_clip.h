#pragma once
// The splash video: a clip that is prepared, then plays for its length and stops. Clips are
// procedural (there is no video decoder): a built-in animated logo, or any painter function.
// Time moves only through Advance(), so a test or the frame loop decides how fast it plays.
//
//   VideoClip logo({.length_seconds = 3.0f});
//   logo.Play();                         // prepares if needed; stays stopped when that fails
//   every frame: logo.Advance(time.deltaTime); if (!logo.IsPlaying()) leave the splash.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/services/pixel_buffer.h"

namespace gz {

inline constexpr const char* kProceduralLogoClip = "procedural:logo";

// Draws the picture at `seconds` into `out` (already sized; bottom row first, like a texture).
using VideoPainter = std::function<void(PixelBuffer& out, float seconds, float length)>;

struct VideoClipDef {
  std::string source = kProceduralLogoClip;  // a built-in clip, or a name when `painter` is set
  float length_seconds = 3.0f;
  int width = 480;
  int height = 270;
  bool looping = false;
  VideoPainter painter;  // a custom clip; empty for a built-in one
};

class VideoClip {
 public:
  explicit VideoClip(VideoClipDef def = {});

  // ---- Preparing ------------------------------------------------------------------------
  // False (logged) for a clip that cannot be played: no length, no size, or a source that
  // cannot be opened. It then stays unprepared and Play() does nothing.
  bool Prepare();
  bool IsPrepared() const { return prepared_; }

  // ---- Playback -------------------------------------------------------------------------
  void Play();   // prepares first if needed; a clip that has ended starts again from 0
  void Pause();
  void Stop();   // stops and goes back to 0
  bool IsPlaying() const { return playing_; }
  // Moves the time on while playing; at the end a clip stops (or wraps when looping).
  void Advance(float seconds);
  float Time() const { return time_; }
  float Length() const { return def_.length_seconds; }

  // ---- The picture ----------------------------------------------------------------------
  const PixelBuffer& Frame();  // the picture at Time(); empty while unprepared
  uint64_t FrameCount() const { return frame_count_; }  // changes whenever the picture may have
  int Width() const { return def_.width; }
  int Height() const { return def_.height; }

 private:
  VideoClipDef def_;
  bool prepared_ = false;
  bool playing_ = false;
  float time_ = 0.0f;
  float drawn_time_ = -1.0f;
  uint64_t frame_count_ = 0;
  PixelBuffer frame_;
};

// The built-in logo: coloured shapes popping in one after another, then a fade to black.
void DrawProceduralLogo(PixelBuffer& out, float seconds, float length);

}  // namespace gz
