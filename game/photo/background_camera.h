#pragma once
// BackgroundCamera: the selfie's live front-camera picture, in a full-screen raw image behind the
// character. The picture is turned by the angle the camera reports, flipped upright unless the
// camera delivers it mirrored already, and kept at the camera's aspect ratio.
//
//   FrontCam   none --PlayCameraTexture()--> playing --StopCameraTexture()--> paused
//
// No camera, or none facing the front, is a state of its own: it is logged, the raw image keeps
// what it showed, and the selfie goes on with the plain background.

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"

namespace gz {
class AspectRatioFitter;
class CameraFeed;
class RawImage;
class RectTransform;
class Texture2D;
}  // namespace gz

namespace grimzel {

class BackgroundCamera : public gz::Behaviour {
  GZ_COMPONENT(BackgroundCamera)
  BackgroundCamera() = default;
  BackgroundCamera(const BackgroundCamera&) = default;

  gz::Ref<gz::RawImage> rawimage;
  std::shared_ptr<gz::CameraFeed> FrontCam;  // none until PlayCameraTexture() finds one
  gz::Ref<gz::RectTransform> rawImageRT;
  gz::Ref<gz::AspectRatioFitter> rawImageARF;
  GZ_FIELDS(rawimage, rawImageRT, rawImageARF)

  // Finds the front camera (the last one listed) and starts it in `rawimage`.
  void PlayCameraTexture();
  // Pauses the picture (a screenshot freezes it for the editor); nothing without a camera.
  void StopCameraTexture();
  // Lets the camera go (the selfie closed): its light goes out; the next play opens it anew.
  void CloseCameraTexture();

  void Start() override;
  void Update() override;
  void RemapRefs(const gz::RefRemap& remap) override;

 private:
  // Copies a new camera frame into the texture the raw image shows.
  void UploadFrame();

  std::shared_ptr<gz::Texture2D> picture_;
  uint64_t uploaded_frame_ = 0;
};

}  // namespace grimzel
