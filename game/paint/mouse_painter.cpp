#include "game/paint/mouse_painter.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/ui/event_system.h"
#include "game/rig/curver.h"

namespace grimzel {

namespace {

gz::Paintable* CanvasOf(const gz::RaycastHit& hit) {
  return hit.gameObject ? hit.gameObject->GetComponent<gz::Paintable>() : nullptr;
}

}  // namespace

void MousePainter::CleanPaint() {
  for (gz::Paintable* canvas : world().FindObjectsOfType<gz::Paintable>(true)) canvas->Reset();
}

bool MousePainter::Stamp(gz::Paintable& canvas, const gz::RaycastHit& hit) {
  gz::Camera& camera = *gz::Camera::main(world());
  switch (useMethodType) {
    case UseMethodType::RaycastHitInfo: {
      if (_smoothedPoints.empty()) return canvas.StampAtRayHit(hit, brush);
      bool painted = true;
      for (const gz::Vec3& p : _smoothedPoints) {
        const auto gap_hit =
            gz::Physics::Raycast(world(), camera.ScreenPointToRay(p), kGapRayLength, PaintLayer);
        // Stamped on the canvas of the main hit, as the finger is there now.
        if (gap_hit && CanvasOf(*gap_hit)) painted = canvas.StampAtRayHit(*gap_hit, brush);
      }
      return painted;
    }
    case UseMethodType::WorldPoint:
      return canvas.StampAtWorldPoint(camera, hit.point, brush);
    case UseMethodType::NearestSurfacePoint:
      return canvas.StampAtNearestSurfacePoint(hit.point, brush);
    case UseMethodType::DirectUV:
      if (!dynamic_cast<const gz::MeshCollider*>(hit.collider))
        gz::Log::Warning("Raycast may be unexpected if you do not use MeshCollider.");
      return canvas.StampAtTextureCoord(hit.textureCoord, brush);
  }
  return true;  // a value no scene should hold: nothing to stamp, nothing failed
}

void MousePainter::Update() {
  const gz::Input& in = world().input();
  if (!_smoothedPoints.empty()) _smoothedPoints = {};

  if (in.PointerUp()) {
    lastPoint = gz::Vec3::Zero();
    if (PaintingStart) {
      PaintingStart = false;
      StopPainting.Invoke();
    }
  }
  // A finger that lands on a button or a tray is pressing it, not painting the face behind it.
  if (in.PointerDown()) {
    const gz::EventSystem* ui = world().FindSystem<gz::EventSystem>();
    pressed_on_ui_ = ui && ui->IsPointerOverUI();
  }
  if (B_CanPaint || pressed_on_ui_) {
    lastPoint = gz::Vec3::Zero();
    if (in.PointerUp()) pressed_on_ui_ = false;
    return;
  }
  if (!in.PointerHeld()) return;

  const gz::Vec2 p2 = in.PointerPosition();
  const gz::Vec3 pointer{p2.x, p2.y, 0.0f};
  gz::Camera* camera = gz::Camera::main(world());
  std::optional<gz::RaycastHit> hit;
  if (camera)
    hit = gz::Physics::Raycast(world(), camera->ScreenPointToRay(pointer), gz::kInfiniteDistance, PaintLayer);
  gz::Paintable* canvas = hit ? CanvasOf(*hit) : nullptr;
  if (lastPoint != gz::Vec3::Zero()) {
    _smoothedPoints.clear();
    _points = {lastPoint, pointer};
    if (!PaintingStart) {
      PaintingStart = true;
      StartPainting.Invoke();
    }
    const float d = gz::Vec3::Distance(_points[0], _points[1]);
    // A spacing below half a pixel (or not a number) would only multiply stamps on one spot.
    const float spacing = std::isfinite(F_DistancePoints) ? std::max(F_DistancePoints, 0.5f) : 30.0f;
    float smoothness = d / spacing;
    if (canvas && canvas == last_canvas_ && brush.scale > 0.0f) {
      // Stamps a radius and a half apart on the canvas still join into one line. The curve has
      // 2k points for a smoothness of k, so 2k - 1 steps between the two hits.
      const float steps = gz::Vec2::Distance(hit->textureCoord, last_uv_) / (1.5f * brush.scale);
      if (steps > 1.0f) smoothness = std::max(smoothness, std::ceil(0.5f * (steps + 1.0f)));
    }
    if (smoothness > 1.0f)  // not a number stays out too
      _smoothedPoints = Curver::MakeSmoothCurve({_points[0], _points[1]}, std::min(smoothness, kMaxSmoothness));
  }

  const bool known = static_cast<int>(useMethodType) >= 0 && static_cast<int>(useMethodType) <= 3;
  if (canvas && known && !Stamp(*canvas, *hit)) gz::Log::Error("Failed to paint.");
  last_canvas_ = canvas;
  last_uv_ = canvas ? hit->textureCoord : gz::Vec2{};
  lastPoint = pointer;
}

}  // namespace grimzel
