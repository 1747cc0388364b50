/*
 * Sizes and places the root rectangle of a UI tree so that it fills the screen or its camera's
 * view. UpdateRoot gets the scale factor from the scaler, sets the rectangle's size in canvas
 * units, then writes position, rotation and scale to the transform. Attaching links the canvas to
 * its RectTransform and registers it with the UiSystem, and detaching undoes both.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/ui/detail/parts.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace gz {

float CanvasScaler::ScaleFactorFor(Vec2 screen) const {
  // A zero or negative factor falls back to 1, because UpdateRoot divides by the result.
  if (mode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f ||
      screen.y <= 0.0f)
    return 1.0f;
  // Blending in log space keeps a 2x wider and 2x shorter screen at scale 1 for match 0.5.
  const float lw = std::log2(screen.x / referenceResolution.x);
  // A 2160 x 1920 screen against 1080 x 1920 gives logs 1 and 0; match 0.5 blends them to 0.5, a
  // scale of about 1.41.
  const float lh = std::log2(screen.y / referenceResolution.y);
  return std::exp2(LerpUnclamped(lw, lh, Clamp01(matchWidthOrHeight)));
}

Canvas::Canvas(const CanvasDef& def)
    : worldCamera(def.worldCamera),
      planeDistance(def.planeDistance),
      sortingOrder(def.sortingOrder),
      scaler(def.scaler) {}

// The scale factor and both drawing lists start at their defaults, since the drawn entries of the
// source point at its own graphics.
Canvas::Canvas(const Canvas& other)
    : Component(other),
      worldCamera(other.worldCamera),
      planeDistance(other.planeDistance),
      sortingOrder(other.sortingOrder),
      scaler(other.scaler) {}

RectTransform& Canvas::rectTransform() const {
  RectTransform* rt = RectTransform::Of(gameObject());
  if (!rt) throw MissingReferenceError("Canvas '" + gameObject().name + "' has no RectTransform");
  return *rt;
}

Vec2 Canvas::size() const { return rectTransform().rect().Size(); }

bool Canvas::isRootCanvas() const {
  const RectTransform* rt = RectTransform::Of(gameObject());
  return rt && rt->rootCanvas() == this;
}

bool Canvas::IsVisible() const {
  if (!IsActiveAndEnabled()) return false;
  // A destroyed camera hides the canvas, while one that was never set leaves it visible in screen
  // pixels.
  if (worldCamera.IsDestroyed()) return false;
  const Camera* cam = worldCamera.Get();
  return !cam || cam->IsActiveAndEnabled();
}

namespace {
// Writes only what changed: every write marks the whole UI tree's world matrices dirty.
void Place(Transform& t, Vec3 position, Quat rotation, float scale) {
  const Vec3 p = t.position();
  if (p.x != position.x || p.y != position.y || p.z != position.z) t.SetPosition(position);
  const Quat q = t.rotation();
  if (q.x != rotation.x || q.y != rotation.y || q.z != rotation.z || q.w != rotation.w)
    t.SetRotation(rotation);
  const Vec3 s = t.localScale();
  if (s.x != scale || s.y != scale || s.z != scale) t.SetLocalScale({scale, scale, scale});
}
}  // namespace

void Canvas::UpdateRoot(Vec2 screen) {
  RectTransform* rt = RectTransform::Of(gameObject());
  if (!rt) return;
  const Camera* cam = camera();
  const Rect pixels = cam ? cam->pixelRect() : Rect{0, 0, screen.x, screen.y};
  scale_factor_ = scaler.ScaleFactorFor(pixels.Size());
  // The positions set below are the middle of the view, so the pivot has to be the rectangle's
  // middle too.
  if (rt->pivot().x != 0.5f || rt->pivot().y != 0.5f) rt->SetPivot({0.5f, 0.5f});
  rt->SetSizeDelta(pixels.Size() / scale_factor_);

  if (!cam) {
    // One canvas unit covers scale_factor_ pixels here, which undoes the division in the size
    // above.
    Place(transform(), {pixels.width * 0.5f, pixels.height * 0.5f, 0.0f}, Quat::Identity(),
          scale_factor_);
    return;
  }
  const float d = planeDistance;
  const float cx = pixels.x + pixels.width * 0.5f;
  const Vec3 center = cam->ScreenToWorldPoint({cx, pixels.y + pixels.height * 0.5f, d});
  const Vec3 bottom = cam->ScreenToWorldPoint({cx, pixels.y, d});
  const Vec3 top = cam->ScreenToWorldPoint({cx, pixels.y + pixels.height, d});
  const float units_high = pixels.height / scale_factor_;
  // World height of the view at that distance over its height in canvas units: 10 world units for
  // 2000 canvas units gives 0.005.
  const float scale = units_high > 0.0f ? Vec3::Distance(top, bottom) / units_high : 1.0f;
  Place(transform(), center, cam->transform().rotation(), scale);
}

void Canvas::OnAttach() {
  detail::EnsureRectTransform(*this, false);
  detail::LinkUiPart(*this, &RectTransform::Parts::canvas);
  UiSystem::Of(world()).Register(this);
}

void Canvas::OnDetach() {
  detail::UnlinkUiPart(*this, &RectTransform::Parts::canvas);
  // Looks the system up without making one, so detaching does nothing more when there is none.
  if (UiSystem* ui = world().FindSystem<UiSystem>()) ui->Unregister(this);
}

void Canvas::Awake() {
  detail::EnsureRectTransform(*this, true);
  detail::LinkUiPart(*this, &RectTransform::Parts::canvas);
}

}  // namespace gz
