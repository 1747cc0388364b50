#pragma once
// A small UI scene for the UI suites: a 1080 x 1920 screen (the reference resolution, so one
// canvas unit is one pixel), an optional UI camera, canvases and rectangles made in one line each.

#include <string>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/harness.h"

namespace gz::test {

enum class UiCameraKind { None, Orthographic, Perspective };

inline const char* UiCameraName(UiCameraKind k) {
  return k == UiCameraKind::None ? "pixels" : (k == UiCameraKind::Orthographic ? "ortho" : "persp");
}

struct RectDef {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 size{100.0f, 100.0f};
  Vec2 position{};
};

class UiScene {
 public:
  explicit UiScene(int width = 1080, int height = 1920) : h(1.0f / 60.0f, width, height) {
    h.Build([](Scene&) {});
  }

  World& world() { return h.world(); }

  // A UI camera away from the origin and turned, so nothing works by accident of the identity.
  Camera* AddUiCamera(UiCameraKind kind) {
    if (kind == UiCameraKind::None) return nullptr;
    GameObject& g = world().CreateObject("UICamera");
    g.transform().SetPosition({3.0f, -2.0f, -20.0f});
    g.transform().SetEulerAngles({0.0f, 15.0f, 0.0f});
    return &g.AddComponent<Camera>(CameraDef{.orthographic = kind == UiCameraKind::Orthographic,
                                             .fieldOfView = 60.0f,
                                             .orthographicSize = 6.0f,
                                             .nearClipPlane = 0.3f,
                                             .farClipPlane = 100.0f});
  }

  Canvas& AddCanvas(Camera* camera = nullptr, int sorting_order = 0, std::string name = "Canvas") {
    GameObject& g = world().CreateObject(std::move(name));
    g.AddComponent<RectTransform>();
    return g.AddComponent<Canvas>(
        CanvasDef{.worldCamera = camera, .planeDistance = 10.0f, .sortingOrder = sorting_order});
  }

  RectTransform& AddRect(GameObject& parent, std::string name, const RectDef& def = {}) {
    GameObject& g = world().CreateObject(std::move(name), &parent);
    auto& rt = g.AddComponent<RectTransform>();
    rt.SetAnchors(def.anchorMin, def.anchorMax);
    rt.SetPivot(def.pivot);
    rt.SetSizeDelta(def.size);
    rt.SetAnchoredPosition(def.position);
    return rt;
  }

  Harness h;
};

}  // namespace gz::test
