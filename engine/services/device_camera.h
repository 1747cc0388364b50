#pragma once
// Device cameras and their live pictures.
//
// Frames are RGBA8 with the top row first, as a sensor delivers them. Wrapped as they are into
// a texture whose first row is the bottom one, the picture shows upside down — that is what
// IsVerticallyMirrored() == false tells a user of the feed, who flips the UV rectangle to show
// it upright. A camera that delivers bottom row first reports true.
//
// Like a real camera, a feed reports a 16 x 16 size until its first frame has arrived (a short
// moment after Play()); users wait for a plausible width before laying out the picture.
//
// Desktop: with GRIMZEL_FAKE_CAMERA set (to anything but "" or "0") there is one front-facing
// synthetic camera whose picture moves with time; otherwise the list is empty.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/pixel_buffer.h"

namespace gz {

struct CameraDevice {
  std::string name;
  bool is_front_facing = false;
};

struct CameraRequest {
  int width = 640;   // the wished size; the camera picks the nearest size it supports
  int height = 480;
  int fps = 30;
};

class CameraFeed {
 public:
  virtual ~CameraFeed() = default;

  // ---- Playback -------------------------------------------------------------------------
  virtual void Play() = 0;
  virtual void Pause() = 0;  // keeps the last frame
  virtual void Stop() = 0;   // keeps the last frame; the next Play() waits for a new first frame
  virtual bool IsPlaying() const = 0;

  // ---- The picture ----------------------------------------------------------------------
  virtual int Width() const = 0;   // 16 until the first frame arrives
  virtual int Height() const = 0;
  virtual int RotationAngle() const = 0;  // degrees clockwise the picture must turn to stand upright
  virtual bool IsVerticallyMirrored() const = 0;
  virtual const PixelBuffer& Frame() const = 0;  // the latest frame (empty before the first)
  virtual uint64_t FrameCount() const = 0;       // frames delivered; upload when it changes

  // ---- What was asked for ---------------------------------------------------------------
  virtual const CameraDevice& Device() const = 0;
  virtual const CameraRequest& Request() const = 0;
};

class DeviceCameras {
 public:
  virtual ~DeviceCameras() = default;
  virtual std::vector<CameraDevice> ListDevices() const = 0;
  // A new, stopped feed for the named device; nullptr (logged) when there is no such device.
  virtual std::unique_ptr<CameraFeed> OpenFeed(const CameraDevice& device,
                                               const CameraRequest& request) = 0;
};

// Seconds on some monotonic clock; the desktop cameras read it to decide when a frame is due.
using SecondsClock = std::function<double()>;
double SteadyClockSeconds();

class DesktopCameras final : public DeviceCameras {
 public:
  static constexpr const char* kSyntheticName = "Synthetic front camera";

  explicit DesktopCameras(SecondsClock clock = SteadyClockSeconds) : clock_(std::move(clock)) {}
  std::vector<CameraDevice> ListDevices() const override;
  std::unique_ptr<CameraFeed> OpenFeed(const CameraDevice& device,
                                       const CameraRequest& request) override;

 private:
  SecondsClock clock_;
};

// The synthetic camera's picture at `seconds`: moving colour bars, a bouncing disc, and a red
// square in the top-left corner so that a wrong flip or turn is easy to see.
void DrawSyntheticCameraPicture(PixelBuffer& out, double seconds);

}  // namespace gz
