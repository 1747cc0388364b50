#pragma once
// VideoPlayer: plays a video clip onto a raw image. It prepares and starts the clip when it wakes
// (unless told not to), moves it on by the frame's real time (a video ignores the time scale)
// and shows each new picture.
//
//   auto& player = splash.AddComponent<VideoPlayer>();
//   player.clip = {.length_seconds = 3.0f};
//   player.Screen = &picture;  // a RawImage

#include <memory>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/services/video_clip.h"

namespace gz {
class RawImage;
class Texture2D;
}  // namespace gz

namespace grimzel {

class VideoPlayer : public gz::Behaviour {
  GZ_COMPONENT(VideoPlayer)
  VideoPlayer() = default;
  VideoPlayer(const VideoPlayer& other);

  gz::VideoClipDef clip;        // what to play (content)
  bool playOnAwake = true;
  gz::Ref<gz::RawImage> Screen;  // where the pictures show; none: the clip still plays
  GZ_FIELDS(playOnAwake, Screen)

  bool isPrepared() const { return video_ && video_->IsPrepared(); }
  bool isPlaying() const { return video_ && video_->IsPlaying(); }
  void Play();
  void Stop();

  void Awake() override;
  void Update() override;
  void RemapRefs(const gz::RefRemap& remap) override;

 private:
  void ShowFrame();
  std::unique_ptr<gz::VideoClip> video_;
  std::shared_ptr<gz::Texture2D> texture_;
  uint64_t shown_frame_ = ~uint64_t{0};
};

}  // namespace grimzel
