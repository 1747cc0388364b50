/*
 * Builds the shared pictures, animator controllers and canvases that the UI code draws on. The
 * disc, the emoji sprites and the two controllers are made on first use, kept in function statics
 * for the rest of the run, and handed out as the same shared object, so a change to one shows
 * wherever it is used. The controllers move children by name, "Icon" and "Cord", so they work only
 * on objects that have those children.
 */
#include "content/ui/ui_builder.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/anim/animation_clip.h"
#include "engine/camera/camera.h"
#include "engine/image/image.h"
#include "engine/media/texture_2d.h"
#include "engine/text/emoji_image.h"
#include "game/workshop/canvas_expand.h"

namespace grimzel::ui {

using gz::Color;

// ---- Pictures -----------------------------------------------------------------------------------

std::shared_ptr<gz::Sprite> Disc() {
  static const std::shared_ptr<gz::Sprite> disc = [] {
    constexpr int kSize = 128;
    gz::Image img(kSize, kSize, gz::PixelFormat::RGBA8);
    const float r = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Distances run from pixel centres, hence the half. At (127, 64) the distance is about
        // 63.5, giving alpha 0.5; nearer pixels reach 1 and the corners, about 90 away, clamp to
        // 0.
        const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
        img.SetPixel(x, y, Color(1, 1, 1, std::clamp(r - d, 0.0f, 1.0f)));
      }
    return gz::Sprite::Create(std::make_shared<gz::Texture2D>(std::move(img), "Disc"));
  }();
  return disc;
}

std::shared_ptr<gz::Sprite> Emoji(char32_t codepoint) {
  static std::map<char32_t, std::shared_ptr<gz::Sprite>> cache;
  // Indexing inserts an empty pointer for a new codepoint, and the reference lets the line below
  // fill that same entry.
  auto& sprite = cache[codepoint];
  if (!sprite)
    sprite = gz::Sprite::Create(std::make_shared<gz::Texture2D>(gz::RenderEmojiImage(codepoint, 128), "Emoji"));
  return sprite;
}

// ---- Animations ---------------------------------------------------------------------------------

std::shared_ptr<gz::AnimatorController> ToolController() {
  static const std::shared_ptr<gz::AnimatorController> c = [] {
    auto idle = gz::AnimationClip::Make({.name = "Idle"});
    idle->AnimateLocalScale("Icon", {{0.0f, {1, 1, 1}}});
    auto pop = gz::AnimationClip::Make({.name = "React"});
    // The last key is back at full size, so the return to Idle makes no jump.
    pop->AnimateLocalScale("Icon", {{0.0f, {0.7f, 0.7f, 1}}, {0.15f, {1.2f, 1.2f, 1}}, {0.3f, {1, 1, 1}}});
    auto use = gz::AnimationClip::Make({.name = "Use"});
    use->AnimateLocalScale("Icon", {{0.0f, {1, 1, 1}}, {0.2f, {1.25f, 0.8f, 1}}, {0.5f, {1, 1, 1}}});
    auto controller = gz::AnimatorController::Make("Tool");
    controller->AddTrigger("React");
    controller->AddTrigger("Use");
    controller->AddState({.name = "Idle", .clip = idle});
    controller->AddState({.name = "React", .clip = pop});
    controller->AddState({.name = "Use", .clip = use});
    // Each trigger shares its name with the state it starts, so one string serves both. Allowing a
    // transition to self lets a second tap restart a pop that is still playing.
    for (const char* t : {"React", "Use"})
      controller->AddTransition({.from = gz::kAnyState, .to = t, .conditions = {gz::Condition::Trigger(t)},
                                 .can_transition_to_self = true});
    controller->AddTransition({.from = "React", .to = "Idle", .exit_time = 1.0f});
    controller->AddTransition({.from = "Use", .to = "Idle", .exit_time = 1.0f});
    return controller;
  }();
  return c;
}

std::shared_ptr<gz::AnimatorController> PullController() {
  static const std::shared_ptr<gz::AnimatorController> c = [] {
    auto swing = [](const char* name, float degrees) {
      auto clip = gz::AnimationClip::Make({.name = name});
      // A single key makes a fixed pose; the blend tree supplies the movement between poses. Blend
      // at 0.5 lies halfway from Still to Right and turns the cord to -12.5 degrees.
      clip->AnimateLocalEulerAngles("Cord", {{0.0f, {0, 0, degrees}}});
      return clip;
    };
    auto wobble = gz::AnimationClip::Make({.name = "React"});
    // Each swing is smaller than the last and the final key is upright, the same pose as Still.
    wobble->AnimateLocalEulerAngles(
        "Cord", {{0.0f, {0, 0, 12}}, {0.15f, {0, 0, -9}}, {0.3f, {0, 0, 5}}, {0.45f, {0, 0, 0}}});
    auto controller = gz::AnimatorController::Make("Pull");
    controller->AddFloat("Blend");
    controller->AddTrigger("React");
    // "Blend" names both this state and the float that drives it, and the wobble returns here by
    // state name.
    controller->AddState({.name = "Blend",
                          .blend = gz::BlendTree1D{.parameter = "Blend",
                                                   .children = {{-1.0f, swing("Left", 25)},
                                                                {0.0f, swing("Still", 0)},
                                                                {1.0f, swing("Right", -25)}}}});
    controller->AddState({.name = "React", .clip = wobble});
    controller->AddTransition({.from = gz::kAnyState, .to = "React",
                               .conditions = {gz::Condition::Trigger("React")},
                               .can_transition_to_self = true});
    controller->AddTransition({.from = "React", .to = "Blend", .exit_time = 1.0f});
    return controller;
  }();
  return c;
}

gz::GameObject& BuildCanvas(gz::Scene& scene, const std::string& name, const gz::CanvasDef& def) {
  gz::GameObject& canvas = scene.CreateObject(name);
  canvas.SetLayer(layers::kUI);
  canvas.AddComponent<gz::RectTransform>();
  canvas.AddComponent<gz::Canvas>(def);
  canvas.AddComponent<CanvasExpand>();
  return canvas;
}

// The camera is made first because the canvas definition takes its address. It draws only the UI
// layer, so anything added to such a scene on another layer stays unseen.
ScreenCanvas BuildScreenCanvas(gz::Scene& scene, gz::Color background) {
  gz::GameObject& cam = scene.CreateObject("Main Camera");
  cam.tag = tags::kMainCamera;
  cam.transform().SetPosition({0, 0, -10});
  auto& camera = cam.AddComponent<gz::Camera>(
      gz::CameraDef{.orthographic = true, .cullingMask = layers::kUIMask, .backgroundColor = background});
  return {cam, BuildCanvas(scene, "Canvas", {.worldCamera = &camera, .planeDistance = 5})};
}

}  // namespace grimzel::ui
