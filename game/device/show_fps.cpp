#include "game/device/show_fps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/world.h"
#include "game/workshop/menus_animations_manager.h"

namespace grimzel {

std::string ShowFPS::FormatRate(float rate, int decimals) {
  if (std::isnan(rate)) return "NaN";
  if (std::isinf(rate)) return rate > 0 ? "Infinity" : "-Infinity";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 10), static_cast<double>(rate));
  return text;
}

gz::Color ShowFPS::RateColor(float rate) {
  if (rate >= 30.0f) return {0.0f, 1.0f, 0.0f, 1.0f};
  if (rate > 10.0f) return {1.0f, 0.0f, 0.0f, 1.0f};
  return {1.0f, 0.9215686f, 0.0156863f, 1.0f};  // slow, or nothing measured (not a number)
}

void ShowFPS::Measure() {
  const float rate = frames > 0 ? accum / static_cast<float>(frames) : std::numeric_limits<float>::quiet_NaN();
  sFPS = FormatRate(rate, nbDecimal);
  color = RateColor(rate);
  accum = 0.0f;
  frames = 0;
}

void ShowFPS::Start() { StartCoroutine(FPS(), "FPS"); }

gz::Routine ShowFPS::FPS() {
  for (;;) {
    Measure();
    // A window of no length (or not a number) would measure every frame rather than spin here.
    if (std::isfinite(frequency) && frequency > 0.0f)
      co_await gz::WaitForSeconds{frequency};
    else
      co_await gz::NextFrame{};
  }
}

void ShowFPS::Update() {
  const gz::Time& t = world().time();
  // A frame of no length has no rate; counting it would make the whole window infinite.
  if (!(t.deltaTime > 0.0f)) return;
  accum += t.timeScale / t.deltaTime;
  frames += 1;
}

void ShowFPS::LateUpdate() {
  if (!showWindow) return;
  gz::ImmediateGui& gui = gz::ImmediateGui::Of(world());
  if (!styleMade) {
    style = gz::GuiStyle{.fontSize = 25, .textColor = gz::Color::White(), .alignment = gz::TextAnchor::MiddleCenter};
    styleMade = true;
  }
  gui.color = updateColor ? color : gz::Color::White();
  startRect = gui.Window(0, startRect, [this](int id) { DoMyWindow(id); });
  gui.color = gz::Color::White();
  // A finger dragging the window owns it: a sideways drag must not also change the workshop.
  if (gui.IsDragging(0))
    if (gz::Camera* camera = gz::Camera::main(world()))
      if (auto* nav = camera->gameObject().GetComponent<MenusAnimationsManager>()) nav->B_StopSwipe = true;
}

void ShowFPS::DoMyWindow(int /*windowID*/) {
  gz::ImmediateGui& gui = gz::ImmediateGui::Of(world());
  gui.Label({0, 0, startRect.width, startRect.height}, sFPS + " FPS", style);
  if (allowDrag) {
    const gz::Input& in = world().input();
    gui.DragWindow({0, 0, static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight())});
  }
}

}  // namespace grimzel
