/*
 * Serves a generated test picture through the camera interface on desktop. OpenFeed finds the
 * device by name in ListDevices, which is empty unless the environment asks for the synthetic
 * camera. A feed has no thread or timer: reading its size, frame or frame count runs Refresh,
 * which draws a new picture once the clock has passed the due time. Play must come first, because
 * Refresh does nothing while the feed is not playing.
 */
#include "engine/services/device_camera.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace gz {

double SteadyClockSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

namespace {

bool SyntheticCameraWanted() {
  const char* v = std::getenv("GRIMZEL_FAKE_CAMERA");
  // Unset, empty and exactly "0" mean off; "00" or "no" turn the camera on.
  return v && *v && std::string(v) != "0";
}

// A fully saturated hue wheel, so the bars cost a table lookup per pixel.
const std::array<std::array<uint8_t, 3>, 256>& HueTable() {
  static const auto table = [] {
    std::array<std::array<uint8_t, 3>, 256> t{};
    for (int i = 0; i < 256; ++i) {
      // Maps 0..255 onto six sectors of the wheel. For i = 128, h is 3.0, so sector 3 with f = 0
      // gives full green and blue, which is cyan; i = 255 gives about 5.98, so the sector never
      // reaches 6.
      float h = i / 256.0f * 6.0f;
      int sector = static_cast<int>(h);
      float f = h - sector;
      auto b = [](float v) { return static_cast<uint8_t>(std::lround(v * 255.0f)); };
      float r = 0, g = 0, bl = 0;
      switch (sector) {
        case 0: r = 1; g = f; break;
        case 1: r = 1 - f; g = 1; break;
        case 2: g = 1; bl = f; break;
        case 3: g = 1 - f; bl = 1; break;
        case 4: r = f; bl = 1; break;
        default: r = 1; bl = 1 - f; break;
      }
      t[i] = {b(r), b(g), b(bl)};
    }
    return t;
  }();
  return table;
}

class SyntheticCameraFeed final : public CameraFeed {
 public:
  SyntheticCameraFeed(CameraDevice device, CameraRequest request, SecondsClock clock)
      : device_(std::move(device)), request_(request), clock_(std::move(clock)) {
    // Zero or less becomes 30 and 120 becomes 60, so Interval() never divides by zero. Request()
    // reports this adjusted rate, but the width and height as asked.
    request_.fps = std::clamp(request_.fps <= 0 ? 30 : request_.fps, 1, 60);
    // The sizes a cheap webcam offers; the smallest one that covers the wish, else the largest.
    static constexpr int kModes[][2] = {{320, 240}, {640, 480}, {1280, 720}};
    mode_w_ = 1280;
    mode_h_ = 720;
    // The modes ascend, so the first fit is the smallest: 320 x 480 gets 640 x 480, while 1920 x
    // 1080 fits none and keeps 1280 x 720.
    for (const auto& m : kModes) {
      if (m[0] >= request_.width && m[1] >= request_.height) {
        mode_w_ = m[0];
        mode_h_ = m[1];
        break;
      }
    }
  }

  void Play() override {
    // A repeated Play() must not move the due time, or a caller that plays every tick would never
    // get a frame.
    if (playing_) return;
    playing_ = true;
    next_due_ = clock_() + Interval();
  }
  void Pause() override {
    // Must run before playing_ is cleared, so that a frame already due is still delivered.
    Refresh();
    playing_ = false;
  }
  void Stop() override {
    Refresh();
    playing_ = false;
    // Puts the reported size back to 16 x 16; the pixels and the frame count stay.
    has_frame_ = false;
  }
  bool IsPlaying() const override { return playing_; }

  int Width() const override {
    Refresh();
    return has_frame_ ? frame_.width : 16;
  }
  int Height() const override {
    Refresh();
    return has_frame_ ? frame_.height : 16;
  }
  int RotationAngle() const override { return 0; }
  bool IsVerticallyMirrored() const override { return false; }
  const PixelBuffer& Frame() const override {
    Refresh();
    // The caller gets a reference to the feed's own buffer, which a later Refresh() redraws in
    // place.
    return frame_;
  }
  uint64_t FrameCount() const override {
    Refresh();
    return frame_count_;
  }
  const CameraDevice& Device() const override { return device_; }
  const CameraRequest& Request() const override { return request_; }

 private:
  double Interval() const { return 1.0 / request_.fps; }

  // Frames are made when someone looks, never more than one per interval: a paused game does
  // not pay for a camera picture nobody reads.
  void Refresh() const {
    if (!playing_) return;
    double now = clock_();
    if (now < next_due_) return;
    if (frame_.width != mode_w_ || frame_.height != mode_h_) frame_.Resize(mode_w_, mode_h_);
    DrawSyntheticCameraPicture(frame_, now);
    has_frame_ = true;
    ++frame_count_;
    // Counts from the due time, not from now, so late looks don't lower the rate: at 10 fps, a
    // frame due at 2.0 and drawn at 2.03 is followed by one due at 2.1.
    next_due_ += Interval();
    if (next_due_ <= now) next_due_ = now + Interval();  // fell behind: skip, don't burst
  }

  CameraDevice device_;
  CameraRequest request_;
  SecondsClock clock_;
  int mode_w_ = 640, mode_h_ = 480;
  bool playing_ = false;
  mutable bool has_frame_ = false;
  mutable double next_due_ = 0.0;
  mutable uint64_t frame_count_ = 0;
  mutable PixelBuffer frame_;
};

}  // namespace

void DrawSyntheticCameraPicture(PixelBuffer& out, double seconds) {
  const int w = out.width, h = out.height;
  if (w <= 0 || h <= 0) return;
  const auto& hues = HueTable();
  const float t = static_cast<float>(std::fmod(seconds, 1000.0));
  // Eight bars that scroll to the right by a quarter of the width per second.
  const int shift = static_cast<int>(t * 0.25f * w) % w;
  // A disc that bounces around on a Lissajous path.
  const float cx = (0.5f + 0.35f * std::sin(t * 1.3f)) * w;
  const float cy = (0.5f + 0.30f * std::sin(t * 1.9f + 1.0f)) * h;
  // The centre stays within 15 to 85 % of the width and 20 to 80 % of the height, so a radius of
  // 12 % of the shorter side never touches an edge.
  const float r = 0.12f * std::min(w, h);
  const int marker = std::max(4, std::min(w, h) / 10);
  for (int y = 0; y < h; ++y) {
    const float shade = 0.55f + 0.45f * y / h;  // darker at the top, so up and down differ
    for (int x = 0; x < w; ++x) {
      uint8_t* p = out.Pixel(x, y);
      // Multiplying before dividing gives a bar from 0 to 7, and 32 table entries separate the
      // bars. With w = 640, a shifted x of 200 gives bar 2 and entry 64.
      const auto& c = hues[((x + shift) % w) * 8 / w * 32];
      p[0] = static_cast<uint8_t>(c[0] * shade);
      p[1] = static_cast<uint8_t>(c[1] * shade);
      p[2] = static_cast<uint8_t>(c[2] * shade);
      p[3] = 255;
      float dx = x - cx, dy = y - cy, d2 = dx * dx + dy * dy;
      if (d2 < r * r) {
        bool ring = d2 > (r - 4) * (r - 4);
        p[0] = p[1] = p[2] = ring ? 20 : 250;
      }
      if (x < marker && y < marker) {
        p[0] = 255;
        p[1] = 0;
        p[2] = 0;
      }
    }
  }
}

std::vector<CameraDevice> DesktopCameras::ListDevices() const {
  if (!SyntheticCameraWanted()) return {};
  return {CameraDevice{.name = kSyntheticName, .is_front_facing = true}};
}

std::unique_ptr<CameraFeed> DesktopCameras::OpenFeed(const CameraDevice& device,
                                                     const CameraRequest& request) {
  for (const CameraDevice& d : ListDevices()) {
    // The feed gets the listed device, not the caller's copy, and its own copy of the clock, so it
    // can outlive this object.
    if (d.name == device.name) return std::make_unique<SyntheticCameraFeed>(d, request, clock_);
  }
  Log::Warning("No camera named \"" + device.name +
               "\" on this machine; set GRIMZEL_FAKE_CAMERA=1 for a synthetic one.");
  return nullptr;
}

}  // namespace gz
