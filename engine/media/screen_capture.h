#pragma once
// ScreenCapture: reading the drawn frame back, for the game's photo. The renderer of a world is a
// ScreenCapture; game code reaches it through the static calls below and never sees GL.
//
// The frame is complete at the end of the frame (phase 10, after rendering), so a capture is a
// routine that waits for it:
//
//   gz::Routine TakePhoto() {
//     co_await gz::WaitForEndOfFrame{};
//     std::shared_ptr<gz::Texture2D> shot = gz::ScreenCapture::ReadScreen(world());
//     photo->sprite = gz::Sprite::Create(shot);
//   }
//
// Read earlier in a frame, the picture holds whatever has been drawn so far.

#include <memory>

#include "engine/core/system.h"
#include "engine/image/image.h"
#include "engine/media/sprite.h"
#include "engine/media/texture_2d.h"

namespace gz {

class World;

class ScreenCapture : public System {
 public:
  // ---- Game side ---------------------------------------------------------------------------
  // The screen as RGB8 (24-bit), the screen's size, origin bottom-left. Empty, with a warning,
  // when the world draws nothing (no renderer, e.g. a headless run).
  static Image ReadScreenPixels(World& world);
  // The same as a new 24-bit RGB texture; null when there is nothing to read.
  static std::shared_ptr<Texture2D> ReadScreen(World& world);
  // Into an existing texture, which takes the screen's size and RGB format; false when there
  // is nothing to read (the texture is left as it was).
  static bool ReadScreenInto(World& world, Texture2D& target);
  // A sprite of the whole captured screen; null when there is nothing to read.
  static std::shared_ptr<Sprite> ReadScreenSprite(World& world, const SpriteDef& def = {});

  // ---- Renderer side -----------------------------------------------------------------------
  // What the renderer has drawn to the screen so far, as RGB8 of the screen's size.
  virtual Image ReadScreenRgb() = 0;
};

}  // namespace gz
