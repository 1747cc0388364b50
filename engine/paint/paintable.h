#pragma once
// Paintable: a paint canvas on a mesh, shown through its renderer's material. The four ways to
// put a brush on it all come down to a texture coordinate on the canvas:
//
//   at a texture coordinate        StampAtTextureCoord(uv, brush)
//   at a ray hit on its collider   StampAtRayHit(hit, brush)         (the hit of a Physics ray cast)
//                                  StampAlongRay(ray, brush)         (this collider alone)
//   at a world point seen by a     StampAtWorldPoint(camera, point, brush): where the camera's ray
//   camera                         through the point meets the surface (a finger over the face)
//   at the nearest surface point   StampAtNearestSurfacePoint(point, brush): the spot of the mesh
//                                  closest to the point (a brush tip touching the face)
//
// Each returns true when some of the stamp landed on the canvas. The brush's radius is its
// scale × the canvas width. Whether a stamp paints or erases (back to the initial picture) is the
// canvas material's "_isEraser" (an int or float property; non-zero erases), read at every stamp.
//
//   auto& paint = head.AddComponent<gz::Paintable>();     // the renderer and mesh collider on `head`
//   paint.StampAtRayHit(*hit, {.color = gz::Color::Red(), .scale = 0.06f});
//   renderer.material()->SetInt("_isEraser", 1);           // from now on it erases
//
// At Awake the paintable takes its renderer's own material (renderer.material()) unless one was
// given, starts the canvas from that material's "_MainTex" picture (or a plain fill) and puts the
// canvas texture into "_MainTex". The canvas paints straight into that texture's picture and
// shares its initial picture with the material's old texture, so the face is held once, not
// three times. What was painted in a frame is published after LateUpdate (PaintPublishSystem),
// as one changed rectangle, so the renderer uploads only that.

#include <memory>

#include "engine/camera/ray.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/system.h"
#include "engine/image/image.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/media/material.h"
#include "engine/media/texture_2d.h"
#include "engine/paint/paint_canvas.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"

namespace gz {

class Camera;
struct RaycastHit;

struct Brush {
  Color color = Color::Red();  // alpha is the strength of one stamp
  float scale = 0.03f;         // radius as a fraction of the canvas width
};

struct PaintableDef {
  int width = 1024;   // canvas size when there is no initial picture
  int height = 1024;
  Color fill = Color::White();
  float hardness = 0.5f;  // see PaintCanvasDef
  // The picture the canvas starts from and Reset goes back to. Empty: the material's "_MainTex"
  // picture when it has one, else `fill`.
  Image initial_picture;
};

class Paintable : public Component {
  GZ_COMPONENT(Paintable)
 public:
  explicit Paintable(PaintableDef def = {});
  // A copy starts from the original's canvas as it is now, with its own texture made at Awake.
  Paintable(const Paintable& other);

  // ---- Wiring --------------------------------------------------------------------------
  // The surface rays and nearest-point queries use; the MeshCollider on this object when unset.
  Ref<MeshCollider> collider;
  // The material that shows the canvas (its "_MainTex") and says "_isEraser". Set before Awake
  // to choose it; otherwise the renderer's own material is taken.
  void SetCanvasMaterial(std::shared_ptr<Material> material);
  const std::shared_ptr<Material>& canvasMaterial() const { return material_; }

  // ---- Stamping (true when some of the stamp landed) -------------------------------------
  bool StampAtTextureCoord(Vec2 uv, const Brush& brush);
  // A hit on this paintable's collider (else false); uses the hit's texture coordinate.
  bool StampAtRayHit(const RaycastHit& hit, const Brush& brush);
  // Where the ray first meets this paintable's collider (others do not block it).
  bool StampAlongRay(const Ray& ray, const Brush& brush, float max_distance = kInfiniteDistance);
  // Where the camera's ray through a screen point (pixels, origin bottom-left) meets the surface.
  bool StampAtScreenPoint(const Camera& camera, Vec2 screen_point, const Brush& brush);
  // Where the camera's ray through a world point meets the surface; false when the point is
  // behind the camera.
  bool StampAtWorldPoint(const Camera& camera, Vec3 world_point, const Brush& brush);
  // At the surface point nearest to a world point, if it is within max_distance of it.
  bool StampAtNearestSurfacePoint(Vec3 world_point, const Brush& brush, float max_distance = kInfiniteDistance);

  // ---- Canvas --------------------------------------------------------------------------
  // The canvas material's "_isEraser" is set (non-zero).
  bool IsErasing() const;
  // Back to the initial picture.
  void Reset();
  // A new initial picture (the canvas takes its size); resets.
  void SetInitialPicture(const Image& picture);
  PaintCanvas& canvas() { return canvas_; }
  const PaintCanvas& canvas() const { return canvas_; }
  // The texture the material shows (null before Awake).
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  // Copies what was painted since the last publish into the texture, as one changed rectangle.
  // The frame does it after LateUpdate; call it to see strokes on the texture earlier.
  void Publish();

  void Awake() override;
  void OnAttach() override;
  void OnDetach() override;
  void RemapRefs(const RefRemap& remap) override;

 private:
  bool StampAt(Vec2 uv, const Brush& brush);
  MeshCollider* Surface() const;

  PaintableDef def_;
  PaintCanvas canvas_;
  std::shared_ptr<Material> material_;
  std::shared_ptr<Texture2D> texture_;
  bool copied_ = false;  // a copy keeps the original's canvas and initial picture
  // The texture's size at the last publish: the canvas paints in the texture's own picture, so
  // a resize (a new initial picture) is only seen by comparing with this.
  int published_width_ = 0, published_height_ = 0;
};

// Publishes every paintable's strokes to its texture once a frame, after LateUpdate (and the
// skinning and particle systems), so the renderer uploads them in the same frame.
class PaintPublishSystem : public System {
 public:
  uint32_t Phases() const override { return static_cast<uint32_t>(FramePhase::AfterLateUpdate); }
  int Order() const override { return 20; }
  void Run(FramePhase phase, World& world) override;

  void Add(Paintable* p);
  void Remove(Paintable* p);

 private:
  std::vector<Paintable*> paintables_;
};

}  // namespace gz
