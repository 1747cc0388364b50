/*
 * Builds the cover's object tree under a canvas of its own and returns the LoadManager that runs
 * it. The manager shares one object with the full-screen picture and the CanvasGroup, and the
 * label and bar hang below that object, so a single group alpha reaches everything visible. Only
 * the label is handed to the manager by pointer here.
 */
#include "content/scenes/loading_cover.h"

#include "content/ui/ui_builder.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/app/load_manager.h"

namespace grimzel {

namespace {

// Sorted above the workshop's and the selection's canvases, so the cover hides them all.
constexpr int kCoverSortingOrder = 100;
const gz::Color kCoverColour = gz::Color::Hex(0x7D5FD9);
const gz::Color kBarBack = gz::Color(1, 1, 1, 0.35f);

// Anchors on the parent's corners plus a zero size delta make the rect exactly as large as its
// parent, and keep it so when the parent's size changes.
void Stretch(gz::RectTransform& rt) {
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetSizeDelta({0, 0});
  rt.SetAnchoredPosition({0, 0});
}

}  // namespace

LoadManager& BuildLoadingCover(gz::Scene& scene) {
  gz::GameObject& canvas = ui::BuildCanvas(scene, "LoadingCanvas", {.sortingOrder = kCoverSortingOrder});
  ui::UiBuilder b(scene, canvas);

  gz::RectTransform& cover = b.Element(canvas, "LoadManager", {0.5f, 0.5f}, {0, 0}, {0, 0});
  Stretch(cover);
  // Larger than any screen in both directions, whatever the canvas's match.
  b.Picture(cover, nullptr, kCoverColour, true);
  cover.gameObject().AddComponent<gz::CanvasGroup>();

  gz::Text& label = b.Element(cover.gameObject(), "LoadingText", {0.5f, 0.5f}, {0, 80}, {900, 160})
                        .gameObject()
                        .AddComponent<gz::Text>();
  label.fontSize = 96;
  label.fontStyle = gz::FontStyle::Bold;
  label.alignment = gz::TextAnchor::MiddleCenter;
  label.color = gz::Color::White();
  label.raycastTarget = false;

  gz::RectTransform& bar = b.Element(cover.gameObject(), "LoadingBar", {0.5f, 0.5f}, {0, -80}, {700, 48});
  // Slicing stretches only the middle of the disc, so the wide bar keeps its round ends. The fill
  // uses the same border to match this outline.
  b.Picture(bar, ui::Disc(), kBarBack, false).type = gz::ImageType::Sliced;
  bar.gameObject().GetComponent<gz::UiImage>()->sliceBorder = {63, 63, 63, 63};
  gz::RectTransform& fill = b.Element(bar.gameObject(), "Fill", {0, 0}, {0, 0}, {0, 0});
  Stretch(fill);
  gz::UiImage& fill_image = b.Picture(fill, ui::Disc(), gz::Color::White(), false);
  fill_image.type = gz::ImageType::Sliced;
  fill_image.sliceBorder = {63, 63, 63, 63};
  auto& slider = bar.gameObject().AddComponent<gz::Slider>();
  slider.fillRect = &fill;
  slider.SetInteractable(false);  // a progress bar, not a control

  auto& loader = cover.gameObject().AddComponent<LoadManager>();
  loader.LoadingText = &label;
  return loader;
}

}  // namespace grimzel
