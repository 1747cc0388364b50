/*
 * Runs UI tweens frame by frame through to their end values, and writes the same kinds of values
 * through the property bindings that animation clips use. In the first test, tweens started on a
 * rectangle, an image and a group are advanced by stepping the world, which also clears them once
 * their object is destroyed. In the second, bindings are registered before the first lookup, a
 * component and property name is matched, the match is bound to an object, and a setter writes
 * floats into the component.
 */
#include "engine/ui/ui_tweens.h"

#include <gtest/gtest.h>

#include "engine/anim/property_binding.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_bindings.h"
#include "engine/ui/ui_image.h"
#include "tests/engine/ui/ui_scene.h"

namespace gz {
namespace {

using test::UiScene;

TEST(UiTweens, AnchoredPositionAndAlphaReachTheirTargetsAndDieWithTheObject) {
  UiScene ui;
  Canvas& canvas = ui.AddCanvas();
  RectTransform& tool = ui.AddRect(canvas.gameObject(), "Lamp", {.position = {0, -400}});
  auto& image = tool.gameObject().AddComponent<UiImage>();
  auto& group = canvas.gameObject().AddComponent<CanvasGroup>();
  ui.h.Step();
  TweenAnchoredPosition(tool, {100, 0},
                        {.duration = 0.5f, .ease = Ease::OutElastic, .id = "OpenMakeup"});
  TweenAlpha(group, 0.0f, {.duration = 0.5f});
  TweenColor(image, Color(0, 1, 0, 1), {.duration = 0.5f});
  ui.h.StepSeconds(0.25f);
  EXPECT_NE(tool.anchoredPosition(), (Vec2{0, -400}));
  EXPECT_GT(group.alpha, 0.0f);
  // 0.25 + 0.3 = 0.55 s, past the 0.5 s duration, so the end values must be exact even with the
  // elastic ease.
  ui.h.StepSeconds(0.3f);
  EXPECT_EQ(tool.anchoredPosition(), (Vec2{100, 0}));
  EXPECT_EQ(group.alpha, 0.0f);
  EXPECT_EQ(image.color, (Color(0, 1, 0, 1)));

  // A blinking text: back and forth forever, until its object goes.
  TweenAlpha(image, 0.0f, {.duration = 1.0f, .loops = -1, .loop_mode = LoopMode::PingPong});
  // One and a half legs in, alpha has gone from 1 to 0 and is climbing again; a tween that stopped
  // after one leg would fail the check.
  ui.h.StepSeconds(1.5f);
  EXPECT_GT(image.color.a, 0.2f);
  EXPECT_TRUE(ui.world().tweens().IsTweeningBoundTo(&tool.gameObject()));
  // This tween loops without end and the earlier three have finished, so the count can only reach
  // zero if destroying the object drops it.
  ui.world().Destroy(tool.gameObject());
  ui.h.Step(2);
  EXPECT_EQ(ui.world().tweens().Count(), 0);
}

TEST(UiBindings, ClipsCanAnimateRectPositionsScalesAndGroupAlpha) {
  UiScene ui;
  Canvas& canvas = ui.AddCanvas();
  RectTransform& handle =
      ui.AddRect(canvas.gameObject(), "Handle", {.anchorMin = {0, 1}, .anchorMax = {0, 1}});
  auto& group = handle.gameObject().AddComponent<CanvasGroup>();
  ui.h.Step();
  RegisterUiPropertyBindings();

  const auto pos = MatchPropertyBinding("RectTransform", "anchoredPosition.y");
  ASSERT_TRUE(pos);
  // The suffix selects the channel (y is 1), yet the setter takes the whole vector, so both floats
  // are written below.
  EXPECT_EQ(pos->channel, 1);
  const auto access = pos->binding->bind(handle.gameObject(), pos->name);
  ASSERT_TRUE(access);
  const float v[2] = {12, -34};
  access->set(v);
  EXPECT_EQ(handle.anchoredPosition(), (Vec2{12, -34}));

  const auto scale = MatchPropertyBinding("RectTransform", "localScale.z");
  ASSERT_TRUE(scale);
  const float s[3] = {2, 3, 4};
  scale->binding->bind(handle.gameObject(), scale->name)->set(s);
  EXPECT_EQ(handle.localScale(), (Vec3{2, 3, 4}));

  const auto alpha = MatchPropertyBinding("CanvasGroup", "alpha");
  ASSERT_TRUE(alpha);
  const float a = 0.25f;
  alpha->binding->bind(handle.gameObject(), alpha->name)->set(&a);
  EXPECT_EQ(group.alpha, 0.25f);
  // An object without the component does not bind.
  EXPECT_FALSE(alpha->binding->bind(canvas.gameObject(), alpha->name));
}

}  // namespace
}  // namespace gz
