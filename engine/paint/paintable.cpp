/*
 * Ties a paint canvas to a mesh collider, a material and the frame loop. The stamping calls each
 * find a texture coordinate and end in StampAt, which sets paint or erase mode and stamps the
 * canvas. Awake moves the canvas's pixels into a texture and lets the canvas paint there, so
 * Publish normally only reports the dirty rectangle. The system holds raw pointers from attach to
 * detach and publishes the live paintables when it runs.
 */
#include "engine/paint/paintable.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/ref_remap.h"
#include "engine/core/world.h"
#include "engine/media/renderer.h"
#include "engine/physics/raycast_hit.h"

namespace gz {

namespace {
constexpr const char* kEraserProperty = "_isEraser";
constexpr const char* kMainTex = "_MainTex";

PaintCanvas MakeCanvas(const PaintableDef& def) {
  if (!def.initial_picture.IsEmpty()) return PaintCanvas(def.initial_picture, def.hardness);
  return PaintCanvas(PaintCanvasDef{.width = def.width, .height = def.height, .fill = def.fill, .hardness = def.hardness});
}
}  // namespace

// canvas_ is built from def_ because the parameter has been moved from by then; this relies on
// def_ being declared before canvas_.
Paintable::Paintable(PaintableDef def) : def_(std::move(def)), canvas_(MakeCanvas(def_)) {}

// The material and texture are not carried over, so the copy gets its own at Awake. copied_ stops
// Awake from replacing the copied strokes with the picture the material shows.
Paintable::Paintable(const Paintable& other)
    : Component(other), collider(other.collider), def_(other.def_), canvas_(other.canvas_), copied_(true) {}

void Paintable::SetCanvasMaterial(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  // Before Awake there is no texture yet, and Awake does this step itself.
  if (material_ && texture_) material_->SetMainTexture(texture_);
}

// ---- Life ---------------------------------------------------------------------------------

void Paintable::OnAttach() { world().GetSystem<PaintPublishSystem>().Add(this); }

void Paintable::OnDetach() {
  // The system keeps a raw pointer, so it must be removed here or Run would reach a component that
  // is gone.
  if (auto* system = world().FindSystem<PaintPublishSystem>()) system->Remove(this);
}

void Paintable::RemapRefs(const RefRemap& remap) { remap(collider); }

void Paintable::Awake() {
  if (!collider.Get()) collider = gameObject().GetComponent<MeshCollider>();
  if (!material_) {
    if (Renderer* r = gameObject().GetComponent<Renderer>()) material_ = r->material();
    else Log::Warning("Paintable on '" + gameObject().Path() +
                      "': no renderer and no canvas material, so the canvas is painted but never shown");
  }
  // Start from the face the material already shows, so erasing brings that back. The picture
  // is shared with that texture, not copied: it is no longer shown once the canvas takes its place.
  if (def_.initial_picture.IsEmpty() && material_ && !copied_) {
    // Read this before SetMainTexture below replaces it. The shared_ptr made from it points at the
    // image but owns the whole texture, which keeps the initial picture valid after the material
    // lets go.
    const std::shared_ptr<Texture> shown = material_->GetTexture(kMainTex);
    if (shown && !shown->image().IsEmpty())
      canvas_.SetInitialPicture(std::shared_ptr<const Image>(shown, &shown->image()));
  }
  // The painted pixels become the texture's own picture; the canvas paints there from now on.
  texture_ = std::make_shared<Texture2D>(canvas_.TakePixels(), gameObject().name + " Paint");
  // TakePixels left the canvas without usable pixels, so it must be pointed at the texture's
  // picture before anything stamps. The new texture already holds the full picture, hence the
  // cleared dirty rectangle.
  canvas_.PaintIn(&texture_->EditImage());
  canvas_.ClearDirty();
  published_width_ = texture_->width();
  published_height_ = texture_->height();
  if (material_) material_->SetMainTexture(texture_);
}

// ---- Stamping -----------------------------------------------------------------------------

bool Paintable::IsErasing() const {
  if (!material_) return false;
  // Content may declare the switch as an int or a float; either one set means erasing.
  return (material_->HasInt(kEraserProperty) && material_->GetInt(kEraserProperty) != 0) ||
         (material_->HasFloat(kEraserProperty) && material_->GetFloat(kEraserProperty) != 0.0f);
}

bool Paintable::StampAt(Vec2 uv, const Brush& brush) {
  // Set afresh from the material each time, so a mode set directly on canvas() does not outlast
  // the next stamp made here.
  canvas_.SetEraser(IsErasing());
  return canvas_.StampScaled(uv, brush.color, brush.scale);
}

bool Paintable::StampAtTextureCoord(Vec2 uv, const Brush& brush) { return StampAt(uv, brush); }

MeshCollider* Paintable::Surface() const {
  MeshCollider* c = collider.Get();
  // Covers stamps made before Awake has filled in collider; the result is not stored.
  if (!c) c = gameObject().GetComponent<MeshCollider>();
  return c;
}

bool Paintable::StampAtRayHit(const RaycastHit& hit, const Brush& brush) {
  const MeshCollider* surface = Surface();
  // Only a mesh collider's hit carries a texture coordinate; another collider's hit is not ours.
  if (!surface || hit.collider != surface) return false;
  return StampAt(hit.textureCoord, brush);
}

bool Paintable::StampAlongRay(const Ray& ray, const Brush& brush, float max_distance) {
  const MeshCollider* surface = Surface();
  if (!surface) return false;
  const std::optional<RaycastHit> hit = surface->Raycast(ray, max_distance);
  return hit && StampAt(hit->textureCoord, brush);
}

bool Paintable::StampAtScreenPoint(const Camera& camera, Vec2 screen_point, const Brush& brush) {
  return StampAlongRay(camera.ScreenPointToRay({screen_point.x, screen_point.y, 0}), brush);
}

bool Paintable::StampAtWorldPoint(const Camera& camera, Vec3 world_point, const Brush& brush) {
  const Vec3 screen = camera.WorldToScreenPoint(world_point);
  if (screen.z <= 0.0f) return false;
  // The ray is not cut off at the world point, so the stamp lands on the first surface it meets,
  // nearer or farther than that point.
  return StampAlongRay(camera.ScreenPointToRay(screen), brush);
}

bool Paintable::StampAtNearestSurfacePoint(Vec3 world_point, const Brush& brush, float max_distance) {
  const MeshCollider* surface = Surface();
  if (!surface) return false;
  const std::optional<MeshCollider::SurfacePoint> p = surface->ClosestSurfacePoint(world_point);
  // A distance of exactly max_distance still stamps.
  if (!p || Vec3::Distance(p->point, world_point) > max_distance) return false;
  return StampAt(p->textureCoord, brush);
}

// ---- Canvas -------------------------------------------------------------------------------

void Paintable::Reset() { canvas_.Reset(); }

void Paintable::SetInitialPicture(const Image& picture) {
  // Keeping it in def_ too matters before Awake, which would otherwise find no initial picture
  // there and take the material's instead.
  def_.initial_picture = picture;
  canvas_.SetInitialPicture(picture);
}

void Paintable::Publish() {
  if (!texture_ || !canvas_.IsDirty()) return;
  const Image& pixels = canvas_.Pixels();
  // The canvas paints in the texture's own picture, so the texture cannot show the old size: going
  // from 1024 to 512, only the remembered 1024 reveals the change.
  if (pixels.Width() != published_width_ || pixels.Height() != published_height_) {
    // A new initial picture of another size: the texture takes the whole picture anew.
    texture_->SetImage(canvas_.TakePixels());
    // TakePixels moved the picture out of the store, so the canvas is attached again to the one
    // the texture now holds.
    canvas_.PaintIn(&texture_->EditImage());
  } else {
    // The pixels are already in the texture's picture: only say which part changed.
    texture_->MarkChanged(canvas_.DirtyRect());
    texture_->Apply();
  }
  published_width_ = texture_->width();
  published_height_ = texture_->height();
  // Cleared last, since the rectangle is read above. A second call in the same frame then returns
  // at once unless something new was painted.
  canvas_.ClearDirty();
}

// ---- System -------------------------------------------------------------------------------

void PaintPublishSystem::Add(Paintable* p) {
  // Adding the same paintable twice keeps one entry, so it is published once per run.
  if (std::find(paintables_.begin(), paintables_.end(), p) == paintables_.end()) paintables_.push_back(p);
}

void PaintPublishSystem::Remove(Paintable* p) { std::erase(paintables_, p); }

void PaintPublishSystem::Run(FramePhase, World&) {
  // Add and Remove must not be called during this loop, as changing the vector would invalidate
  // its iterators.
  for (Paintable* p : paintables_)
    if (p->IsAlive()) p->Publish();
}

}  // namespace gz
