/*
 * Plays a clip as a small state machine over a time and two flags, painting its picture on demand.
 * Prepare() checks the definition and sizes the buffer, Play() and Advance() move the state, and
 * Frame() calls the painter when the time differs from the one last drawn. The frame counter lets
 * a caller notice a change without painting. The built-in painter at the end works out its picture
 * from the time alone, so jumps and loops need no history.
 */
#include "engine/services/video_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace gz {

VideoClip::VideoClip(VideoClipDef def) : def_(std::move(def)) {}

bool VideoClip::Prepare() {
  if (prepared_) return true;
  std::string problem;
  // Written as a negation so that NaN fails too. Later code divides by the length and wraps on it.
  if (!(def_.length_seconds > 0.0f) || !std::isfinite(def_.length_seconds)) {
    problem = "its length is " + std::to_string(def_.length_seconds) + " s";
  } else if (def_.width <= 0 || def_.height <= 0 || def_.width > 4096 || def_.height > 4096) {
    problem = "its size " + std::to_string(def_.width) + "x" + std::to_string(def_.height) +
              " is not between 1 and 4096";
  } else if (!def_.painter && def_.source != kProceduralLogoClip) {
    problem = "the source cannot be opened (only \"" + std::string(kProceduralLogoClip) +
              "\" or a clip with a painter can be played)";
  }
  if (!problem.empty()) {
    Log::Error("Video \"" + def_.source + "\" cannot be prepared: " + problem + ".");
    return false;
  }
  // Filling in the painter here lets Frame() call it without a check.
  if (!def_.painter) def_.painter = DrawProceduralLogo;
  frame_.Resize(def_.width, def_.height);
  prepared_ = true;
  return true;
}

void VideoClip::Play() {
  if (!Prepare()) return;
  // A finished clip rests exactly at its length, so this rewinds it, while a paused one resumes
  // where it was.
  if (time_ >= def_.length_seconds) time_ = 0.0f;
  playing_ = true;
}

void VideoClip::Pause() { playing_ = false; }

void VideoClip::Stop() {
  playing_ = false;
  // At time 0 the picture is already the first one, so the counter stays.
  if (time_ != 0.0f) ++frame_count_;
  time_ = 0.0f;
}

void VideoClip::Advance(float seconds) {
  if (!playing_ || !(seconds > 0.0f)) return;
  time_ += seconds;
  if (time_ >= def_.length_seconds) {
    if (def_.looping) {
      // With a length of 3, a time of 3.1 becomes 0.1. A step longer than several loops wraps as
      // well.
      time_ = std::fmod(time_, def_.length_seconds);
    } else {
      time_ = def_.length_seconds;
      playing_ = false;
    }
  }
  ++frame_count_;
}

const PixelBuffer& VideoClip::Frame() {
  // drawn_time_ starts at -1, a value time_ never takes, so the first call after preparing paints
  // even at time 0.
  if (prepared_ && drawn_time_ != time_) {
    def_.painter(frame_, time_, def_.length_seconds);
    drawn_time_ = time_;
  }
  return frame_;
}

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Runs from 0 to 1 but overshoots to about 1.1 near t = 0.58, which gives the shapes their bounce.
float OutBack(float t) {
  const float s = 1.70158f;
  t -= 1.0f;
  return t * t * ((s + 1.0f) * t + s) + 1.0f;
}

struct Shape {
  float x, y, radius;  // in units of the picture height, from the bottom-left
  uint8_t r, g, b;
  float appear;        // fraction of the clip at which it pops in
};

}  // namespace

void DrawProceduralLogo(PixelBuffer& out, float seconds, float length) {
  const int w = out.width, h = out.height;
  if (w <= 0 || h <= 0 || length <= 0.0f) return;
  const float aspect = static_cast<float>(w) / h;
  const float u = Clamp01(seconds / length);
  // Two eyes, a nose and a wide mouth of dots: a face that assembles itself.
  const Shape shapes[] = {
      {aspect * 0.38f, 0.62f, 0.09f, 250, 250, 250, 0.05f},
      {aspect * 0.62f, 0.62f, 0.09f, 250, 250, 250, 0.15f},
      {aspect * 0.50f, 0.47f, 0.06f, 255, 140, 40, 0.25f},
      {aspect * 0.38f, 0.30f, 0.05f, 230, 40, 90, 0.35f},
      {aspect * 0.46f, 0.26f, 0.05f, 250, 200, 30, 0.42f},
      {aspect * 0.54f, 0.26f, 0.05f, 60, 200, 90, 0.49f},
      {aspect * 0.62f, 0.30f, 0.05f, 40, 140, 240, 0.56f},
  };
  float scale[std::size(shapes)];
  // A shape takes 0.12 of the clip to grow: in a 3 second clip the first starts at 0.15 s and
  // reaches full size at 0.51 s.
  for (size_t i = 0; i < std::size(shapes); ++i) scale[i] = std::max(0.0f, OutBack(Clamp01((u - shapes[i].appear) / 0.12f)));
  // Pupils slide in once both eyes are there.
  const float look = Clamp01((u - 0.65f) / 0.15f);
  // Full brightness until 0.85 of the clip, half at 0.925 and black at the end, where a clip that
  // doesn't loop stays.
  const float fade = 1.0f - Clamp01((u - 0.85f) / 0.15f);

  for (int py = 0; py < h; ++py) {
    const float y = (py + 0.5f) / h;
    for (int px = 0; px < w; ++px) {
      // Both axes are divided by the height, so circles stay round and x runs from 0 to the aspect
      // ratio.
      const float x = (px + 0.5f) / h;
      // A deep teal backdrop that brightens towards the middle.
      float dx0 = x - aspect * 0.5f, dy0 = y - 0.5f;
      float glow = Clamp01(1.0f - (dx0 * dx0 + dy0 * dy0) * 2.0f);
      float r = 10 + 20 * glow, g = 40 + 50 * glow, b = 60 + 60 * glow;
      for (size_t i = 0; i < std::size(shapes); ++i) {
        const Shape& s = shapes[i];
        float rad = s.radius * scale[i];
        float dx = x - s.x, dy = y - s.y;
        if (rad > 0.0f && dx * dx + dy * dy < rad * rad) {
          r = s.r;
          g = s.g;
          b = s.b;
          // The first two entries of shapes must stay the eyes, since pupils are chosen by index.
          if (i < 2 && look > 0.0f) {
            float ex = dx - 0.03f * look, ey = dy + 0.01f;
            float pr = 0.04f * look;
            if (ex * ex + ey * ey < pr * pr) r = g = b = 20;
          }
        }
      }
      uint8_t* p = out.Pixel(px, py);
      p[0] = static_cast<uint8_t>(r * fade);
      p[1] = static_cast<uint8_t>(g * fade);
      p[2] = static_cast<uint8_t>(b * fade);
      p[3] = 255;
    }
  }
}

}  // namespace gz
