/*
 * Opens a front-facing device camera and, while it plays, copies its newest picture into a texture
 * that a raw image shows. PlayCameraTexture replaces the feed, the texture and the frame counter
 * together. Update then waits for a plausible picture size, uploads the frame, and turns, shapes
 * and flips the image to match. Pausing keeps the feed, while closing drops it; either way Update
 * returns at once.
 */
#include "game/photo/background_camera.h"

#include <cstring>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/ref_remap.h"
#include "engine/image/image.h"
#include "engine/media/texture_2d.h"
#include "engine/services/services.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"

namespace grimzel {

void BackgroundCamera::Start() { rawImageRT = gz::RectTransform::Of(rawimage->gameObject()); }

void BackgroundCamera::PlayCameraTexture() {
  gz::DeviceCameras* cameras = gz::Services::Get().cameras;
  const std::vector<gz::CameraDevice> devices = cameras ? cameras->ListDevices() : std::vector<gz::CameraDevice>{};
  if (devices.empty()) {
    gz::Log::Info("No camera detected");
    return;
  }
  std::shared_ptr<gz::CameraFeed> front;
  for (const gz::CameraDevice& device : devices) {
    gz::Log::Info("Device:" + device.name + "IS FRONT FACING:" + (device.is_front_facing ? "True" : "False"));
    if (!device.is_front_facing) continue;
    std::unique_ptr<gz::CameraFeed> feed = cameras->OpenFeed(
        device, {.width = input().screenWidth(), .height = input().screenHeight(), .fps = 30});
    // The last front camera of the list wins; one that cannot be opened leaves the earlier one.
    if (feed) front = std::move(feed);
  }
  // Returning before the current feed is touched leaves a camera already in use as it was.
  if (!front) {
    gz::Log::Info("No front camera detected");
    return;
  }
  // The camera used so far goes dark: a phone lets one app hold a camera once.
  if (FrontCam) FrontCam->Stop();
  FrontCam = std::move(front);
  picture_ = std::make_shared<gz::Texture2D>(16, 16, gz::PixelFormat::RGBA8, gz::Color::Black(), "FrontCamera");
  // Zero means nothing uploaded yet. A count kept from the earlier feed could match the new one's,
  // and that frame would be skipped.
  uploaded_frame_ = 0;
  rawimage->texture = picture_;
  FrontCam->Play();
}

void BackgroundCamera::StopCameraTexture() {
  if (FrontCam) FrontCam->Pause();
}

void BackgroundCamera::CloseCameraTexture() {
  if (FrontCam) FrontCam->Stop();
  FrontCam.reset();
}

void BackgroundCamera::Update() {
  if (!FrontCam || !FrontCam->IsPlaying()) return;
  if (FrontCam->Width() < 100) {
    gz::Log::Debug("Still waiting another frame for correct info...");
    return;
  }
  UploadFrame();
  // The reported angle is applied with its sign reversed: 90 becomes a z angle of -90.
  rawImageRT->SetLocalEulerAngles({0.0f, 0.0f, -static_cast<float>(FrontCam->RotationAngle())});
  rawImageARF->aspectRatio = static_cast<float>(FrontCam->Width()) / static_cast<float>(FrontCam->Height());
  rawimage->uvRect = FrontCam->IsVerticallyMirrored() ? gz::Rect{0, 0, 1, 1} : gz::Rect{0, 1, 1, -1};
}

void BackgroundCamera::UploadFrame() {
  const uint64_t count = FrontCam->FrameCount();
  if (count == uploaded_frame_) return;
  const gz::PixelBuffer& frame = FrontCam->Frame();
  // Four bytes a pixel, so 640 x 480 needs 1,228,800. A negative size would wrap to a huge number
  // here, so the next line tests the signs before it compares bytes.
  const size_t bytes = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) * 4;
  if (frame.width <= 0 || frame.height <= 0 || frame.rgba.size() < bytes) return;  // a torn frame: wait for the next
  // Rows go in as delivered, top row first at the texture's bottom: the uv rectangle flips it.
  picture_->SetImage(gz::Image::FromPixels(frame.width, frame.height, gz::PixelFormat::RGBA8,
                                           std::span<const uint8_t>(frame.rgba.data(), bytes)));
  // Recorded only after an upload, so a torn frame does not count as shown.
  uploaded_frame_ = count;
}

void BackgroundCamera::RemapRefs(const gz::RefRemap& remap) {
  remap(rawimage);
  remap(rawImageRT);
  remap(rawImageARF);
}

}  // namespace grimzel
