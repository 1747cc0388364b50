#pragma once
// A 4 x 4 paintable square facing a camera (on a 720 x 1280 screen it spans x 138..582 and
// y 418..862 pixels), the stroke painter on the camera, and helpers to read what was painted
// under a screen point.

#include <cmath>
#include <memory>
#include <optional>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/media/material.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/mesh_shapes.h"
#include "engine/paint/paintable.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "game/paint/mouse_painter.h"
#include "tests/support/harness.h"

namespace grimzel::test {

class PaintScene {
 public:
  explicit PaintScene(float spacing = 20.0f) {
    h.Build([&](gz::Scene& s) {
      gz::GameObject& cam = s.CreateObject("Main Camera");
      cam.tag = gz::Camera::kMainCameraTag;
      cam.transform().SetPosition({0, 0, -10});
      camera = &cam.AddComponent<gz::Camera>(gz::CameraDef{.fieldOfView = 60});
      painter = &cam.AddComponent<MousePainter>();
      painter->brush = {.color = gz::Color::Red(), .scale = 0.02f};
      painter->F_DistancePoints = spacing;
      gz::GameObject& square = s.CreateObject("Square");
      square.SetLayer(10);
      auto mesh = gz::CreateQuadMesh({.size = {4, 4}});
      mesh->RecalculateBounds();
      square.AddComponent<gz::MeshRenderer>(mesh, std::make_shared<gz::Material>(gz::ShaderKind::Unlit));
      square.AddComponent<gz::MeshCollider>(mesh);
      canvas = &square.AddComponent<gz::Paintable>(gz::PaintableDef{.width = 256, .height = 256});
    });
  }

  // The canvas pixel under a screen point; nothing when the point is off the square.
  std::optional<gz::Color> PaintAt(gz::Vec2 screen) {
    const auto hit = gz::Physics::Raycast(h.world(), camera->ScreenPointToRay({screen.x, screen.y, 0}),
                                          gz::kInfiniteDistance, 1u << 10);
    if (!hit) return std::nullopt;
    const gz::Image& px = canvas->canvas().Pixels();
    return px.GetPixel(static_cast<int>(hit->textureCoord.x * px.Width()),
                       static_cast<int>(hit->textureCoord.y * px.Height()));
  }
  bool Painted(gz::Vec2 screen) {
    const auto c = PaintAt(screen);
    return c && c->r > 0.9f && c->g < 0.2f;
  }

  gz::test::Harness h{1.0f / 30.0f, 720, 1280};
  gz::Camera* camera = nullptr;
  MousePainter* painter = nullptr;
  gz::Paintable* canvas = nullptr;
};

}  // namespace grimzel::test
