/*
 * Owns the clip and one texture that is refilled for each new picture. Play and Update both end in
 * ShowFrame, which compares the clip's frame count with the last one shown and skips the pixel
 * copy when nothing changed.
 */
#include "game/flow/video_player.h"

#include <span>

#include "engine/core/ref_remap.h"
#include "engine/core/time.h"
#include "engine/image/image.h"
#include "engine/media/texture_2d.h"
#include "engine/ui/raw_image.h"

namespace grimzel {

// A copy plays its own clip from the start.
VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : gz::Behaviour(other), clip(other.clip), playOnAwake(other.playOnAwake), Screen(other.Screen) {}

void VideoPlayer::Awake() {
  video_ = std::make_unique<gz::VideoClip>(clip);
  if (playOnAwake) Play();
}

void VideoPlayer::Play() {
  // Covers a call that comes before Awake has made the clip.
  if (!video_) video_ = std::make_unique<gz::VideoClip>(clip);
  video_->Play();
  ShowFrame();
}

void VideoPlayer::Stop() {
  // The texture is left alone, so the last picture stays on the screen.
  if (video_) video_->Stop();
}

void VideoPlayer::Update() {
  if (!isPlaying()) return;
  video_->Advance(time().unscaledDeltaTime);
  ShowFrame();
}

void VideoPlayer::ShowFrame() {
  // shown_frame_ starts at the largest 64-bit value, so the first picture counts as new.
  if (!Screen || !isPrepared() || video_->FrameCount() == shown_frame_) return;
  const gz::PixelBuffer& frame = video_->Frame();
  gz::Image picture = gz::Image::FromPixels(frame.width, frame.height, gz::PixelFormat::RGBA8,
                                            std::span<const uint8_t>(frame.rgba));
  if (!texture_) {
    texture_ = std::make_shared<gz::Texture2D>(std::move(picture), "VideoFrame");
  } else {
    texture_->SetImage(std::move(picture));
  }
  // Set with each new picture, so a Screen assigned during play gets the texture at the next one.
  Screen->texture = texture_;
  shown_frame_ = video_->FrameCount();
}

void VideoPlayer::RemapRefs(const gz::RefRemap& remap) { remap(Screen); }

}  // namespace grimzel
