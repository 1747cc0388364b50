#include "engine/ui/draw_list.h"

#include <gtest/gtest.h>

#include "engine/media/texture_2d.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "tests/engine/ui/ui_scene.h"

namespace gz {
namespace {

using test::UiScene;

TEST(UiDrawList, ACanvasListsWhatItDrawsInOrderWithGroupAlphaAndSlicedPanels) {
  UiScene ui;
  Canvas& canvas = ui.AddCanvas();
  // A 64 x 64 panel picture with 16-pixel rounded corners, drawn 400 x 200 at the centre.
  auto texture = std::make_shared<Texture2D>(64, 64, PixelFormat::RGBA8, Color::White());
  auto sprite = Sprite::Create(texture);
  RectTransform& panel_rt = ui.AddRect(canvas.gameObject(), "Panel", {.size = {400, 200}});
  panel_rt.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
  auto& panel = panel_rt.gameObject().AddComponent<UiImage>(sprite);
  panel.type = ImageType::Sliced;
  panel.sliceBorder = {16, 16, 16, 16};
  panel.color = Color(1, 0, 0, 0.8f);
  RectTransform& title_rt = ui.AddRect(panel_rt.gameObject(), "Title", {.size = {300, 50}});
  auto& title = title_rt.gameObject().AddComponent<Text>("Options");
  title.alignment = TextAnchor::MiddleCenter;
  // Two icons sharing a picture after the text: one batch of their own.
  RectTransform& a =
      ui.AddRect(canvas.gameObject(), "IconA", {.size = {50, 50}, .position = {-100, 0}});
  a.gameObject().AddComponent<UiImage>(sprite);
  RectTransform& b =
      ui.AddRect(canvas.gameObject(), "IconB", {.size = {50, 50}, .position = {100, 0}});
  b.gameObject().AddComponent<UiImage>(sprite);
  RectTransform& hidden = ui.AddRect(canvas.gameObject(), "Hidden");
  hidden.gameObject().AddComponent<UiImage>();
  hidden.gameObject().SetActive(false);
  ui.h.Step();

  const UiDrawList& list = canvas.drawList();
  EXPECT_EQ(list.space, UiDrawList::Space::ScreenPixels);
  ASSERT_EQ(list.commands.size(), 3u);
  // The panel: nine quads in one command.
  EXPECT_EQ(list.commands[0].kind, UiDrawKind::Triangles);
  EXPECT_EQ(list.commands[0].indexCount, 9u * 6u);
  EXPECT_EQ(list.commands[0].texture, texture);
  // Its bottom-left corner quad keeps the 16-pixel corner: positions and texture coordinates.
  EXPECT_EQ(list.vertices[0].position, (Vec3{340, 860, 0}));
  EXPECT_EQ(list.vertices[2].position, (Vec3{356, 876, 0}));
  EXPECT_EQ(list.vertices[2].uv, (Vec2{0.25f, 0.25f}));
  // The centre quad stretches over the rest.
  EXPECT_EQ(list.vertices[4 * 4 + 2].position, (Vec3{724, 1044, 0}));
  // The group's alpha multiplies the colour's.
  EXPECT_EQ(list.vertices[0].color, (Color(1, 0, 0, 0.4f)));
  // The title, inheriting the group alpha, then the two icons batched together.
  EXPECT_EQ(list.commands[1].kind, UiDrawKind::Text);
  const UiTextRun& run = list.textRuns[static_cast<size_t>(list.commands[1].textRun)];
  EXPECT_EQ(run.text, "Options");
  EXPECT_FLOAT_EQ(run.color.a, 0.5f);
  EXPECT_EQ(run.toList.MultiplyPoint3x4({run.rect.x, run.rect.y, 0}), (Vec3{390, 935, 0}));
  EXPECT_EQ(list.commands[2].indexCount, 12u);
}

TEST(UiDrawList, ARadialFillCoversItsShareOfTheImage) {
  UiScene ui;
  Canvas& canvas = ui.AddCanvas();
  RectTransform& rt = ui.AddRect(canvas.gameObject(), "Timer", {.size = {100, 100}});
  auto& image = rt.gameObject().AddComponent<UiImage>();
  image.type = ImageType::Filled;
  image.fillMethod = FillMethod::Radial360;
  image.fillOrigin = 2;  // from the top, clockwise
  image.fillAmount = 0.375f;
  ui.h.Step();
  const UiDrawList& list = canvas.drawList();
  // 3/8 of a turn clockwise from the top ends at the bottom-right corner: the fan covers the
  // top-right quarter and the triangle below it, 3/8 of the square, all right of the centre.
  float area = 0;
  for (size_t i = 0; i < list.indices.size(); i += 3) {
    const Vec3 p = list.vertices[list.indices[i]].position,
               q = list.vertices[list.indices[i + 1]].position,
               r = list.vertices[list.indices[i + 2]].position;
    area += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
  }
  EXPECT_NEAR(area, 0.375f * 100 * 100, 1.0f);
  for (const UiVertex& v : list.vertices) EXPECT_GE(v.position.x, 540.0f - 1e-3f);
}

}  // namespace
}  // namespace gz
