/*
 * Builds the splash from two pictures of equal size on one canvas: a player showing the clip, and
 * a still logo that starts hidden. AnimatedLogoManager on the camera object holds both, so it can
 * swap one for the other. The plain builder only supplies the default clip to the general one.
 */
#include "content/scenes/splash_scene.h"

#include <memory>

#include "content/ui/ui_builder.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/image/image.h"
#include "engine/media/texture_2d.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/raw_image.h"
#include "game/flow/animated_logo_manager.h"
#include "game/flow/video_player.h"

namespace grimzel {

namespace {

constexpr float kLogoSeconds = 3.0f;
constexpr int kLogoWidth = 480;
constexpr int kLogoHeight = 270;

// The logo with every shape in place: the clip's picture before it fades out.
std::shared_ptr<gz::Texture2D> StillLogo() {
  gz::PixelBuffer pixels;
  pixels.Resize(kLogoWidth, kLogoHeight);
  // Samples the logo at 0.7 * 3 = 2.1 seconds of its 3.
  gz::DrawProceduralLogo(pixels, 0.7f * kLogoSeconds, kLogoSeconds);
  return std::make_shared<gz::Texture2D>(
      gz::Image::FromPixels(pixels.width, pixels.height, gz::PixelFormat::RGBA8, pixels.rgba),
      "StillLogo");
}

gz::RawImage& Screen(ui::UiBuilder& b, gz::GameObject& canvas, const char* name) {
  // A width of 1080 gives 1080 * 270 / 480 = 607.5 in height, the logo's own 16:9 shape. The
  // constants set this size, whatever clip is passed in.
  gz::RectTransform& rt = b.Element(canvas, name, {0.5f, 0.5f}, {0, 0}, {1080, 1080.0f * kLogoHeight / kLogoWidth});
  auto& image = rt.gameObject().AddComponent<gz::RawImage>();
  image.raycastTarget = false;
  return image;
}

}  // namespace

void BuildSplashScene(gz::Scene& scene) {
  BuildSplashSceneWith(scene, {.length_seconds = kLogoSeconds, .width = kLogoWidth, .height = kLogoHeight});
}

void BuildSplashSceneWith(gz::Scene& scene, const gz::VideoClipDef& clip) {
  const ui::ScreenCanvas screen = ui::BuildScreenCanvas(scene, gz::Color::Black());
  gz::GameObject &cam = screen.camera, &canvas = screen.canvas;
  ui::UiBuilder b(scene, canvas);

  gz::RawImage& video_screen = Screen(b, canvas, "LogoVideo");
  auto& player = video_screen.gameObject().AddComponent<VideoPlayer>();
  player.clip = clip;
  player.Screen = &video_screen;

  gz::RawImage& still = Screen(b, canvas, "Logo");
  still.texture = StillLogo();
  // Inactive from the start, but with its texture already in place, so showing it takes no more
  // than activating the object.
  still.gameObject().SetActive(false);

  auto& manager = cam.AddComponent<AnimatedLogoManager>();
  manager.Vp_LogoAnimated = &player;
  manager.logo = &still.gameObject();
}

}  // namespace grimzel
