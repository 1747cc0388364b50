/*
 * Reads the drawn frame back by finding the world's ScreenCapture system and asking it for pixels.
 * The texture, in-place and sprite forms all go through ReadScreenPixels, directly or through
 * ReadScreen, so an empty image is the one failure signal, which they turn into null or false.
 */
#include "engine/media/screen_capture.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace gz {

Image ScreenCapture::ReadScreenPixels(World& world) {
  ScreenCapture* capture = world.FindSystem<ScreenCapture>();
  if (!capture) {
    Log::Warning("ScreenCapture: this world has no renderer, so there is no screen to read; "
                 "run with a drawing platform (a window or --offscreen)");
    return {};
  }
  Image frame = capture->ReadScreenRgb();
  if (frame.IsEmpty()) Log::Warning("ScreenCapture: the renderer returned no pixels");
  return frame;
}

std::shared_ptr<Texture2D> ScreenCapture::ReadScreen(World& world) {
  Image frame = ReadScreenPixels(world);
  if (frame.IsEmpty()) return nullptr;
  return std::make_shared<Texture2D>(std::move(frame), "ScreenCapture");
}

bool ScreenCapture::ReadScreenInto(World& world, Texture2D& target) {
  Image frame = ReadScreenPixels(world);
  if (frame.IsEmpty()) return false;
  // SetImage publishes the new picture itself, so no Apply is needed afterwards.
  target.SetImage(std::move(frame));
  return true;
}

std::shared_ptr<Sprite> ScreenCapture::ReadScreenSprite(World& world, const SpriteDef& def) {
  std::shared_ptr<Texture2D> shot = ReadScreen(world);
  if (!shot) return nullptr;
  return Sprite::Create(std::move(shot), def);
}

}  // namespace gz
