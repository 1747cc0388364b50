#pragma once
// Camera: a component that looks along its object's +z (left-handed, y up) and maps between
// world space, its screen rectangle and rays.
//
// Spaces, in the order a point goes through them:
//   world  --view-->  view (camera at the origin, +z forward, +y up; z is the depth)
//          --projection-->  GL clip space (x, y, z in [-1, 1] after the divide)
//          --viewport-->  screen pixels (origin bottom-left, y up; z carries the view depth)
// Viewport points are the same as screen points but normalised over the camera's own pixel
// rectangle: (0, 0) its bottom-left, (1, 1) its top-right.
//
//   Camera& cam = object.AddComponent<Camera>(CameraDef{.fieldOfView = 40, .depth = 1});
//   Ray ray = cam.ScreenPointToRay({360, 640, 0});
//   Vec3 at = cam.ScreenToWorldPoint({360, 640, 7.5f});  // 7.5 in front, along forward

#include <cstdint>
#include <vector>

#include "engine/camera/layer_mask.h"
#include "engine/camera/ray.h"
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/mat4.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"

namespace gz {

class World;

// What a camera clears before it draws.
enum class CameraClear : uint8_t {
  Color,      // colour (to backgroundColor) and depth
  DepthOnly,  // draws over what earlier cameras left
  Nothing,
};

// Every setting of a camera, with its default; a Camera is built from one and keeps them as
// plain fields.
struct CameraDef {
  bool orthographic = false;
  float fieldOfView = 60.0f;      // vertical, degrees (perspective)
  float orthographicSize = 5.0f;  // half the visible height in world units (orthographic)
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;             // draw order: lower draws first
  uint32_t cullingMask = kAllLayers;
  CameraClear clearFlags = CameraClear::Color;
  Color backgroundColor = Color(0.19f, 0.30f, 0.47f, 0.0f);
  Rect rect = {0, 0, 1, 1};       // normalised viewport on the target
};

class Camera : public Component, public CameraDef {
  GZ_COMPONENT(Camera)
  static constexpr const char* kMainCameraTag = "MainCamera";

  Camera() = default;
  explicit Camera(const CameraDef& def) : CameraDef(def) {}
  Camera(const Camera& other) = default;

  // ---- Finding cameras ----------------------------------------------------------------------
  // The first enabled camera (earliest made) on an active object tagged "MainCamera"; nullptr if none.
  static Camera* main(World& world);
  // Enabled cameras on active objects, by depth (ties: earliest made first): the draw order.
  static std::vector<Camera*> allCameras(World& world);
  // The same into `out` (cleared first), which keeps its storage: the renderer asks every frame.
  static void allCameras(World& world, std::vector<Camera*>& out);

  // ---- Target ---------------------------------------------------------------------------
  // Draw into a target of this many pixels instead of the screen; (0, 0) goes back to the screen.
  void SetTargetSize(int width, int height);
  bool HasTarget() const { return target_width_ > 0 && target_height_ > 0; }
  // The target's size in pixels: the set target, else the screen (World input's screen size).
  Vec2 targetSize() const;
  // The camera's rectangle on its target in pixels (rect scaled by the target size).
  Rect pixelRect() const;
  float pixelWidth() const { return pixelRect().width; }
  float pixelHeight() const { return pixelRect().height; }
  // Width over height of the pixel rectangle (1 when it is empty).
  float aspect() const;
  bool Sees(int layer) const { return MaskContains(cullingMask, layer); }

  // ---- Matrices -------------------------------------------------------------------------
  // World to view: the inverse of the object's position and rotation (scale is ignored).
  Mat4 worldToCameraMatrix() const;
  Mat4 cameraToWorldMatrix() const;
  // View to GL clip space, perspective or orthographic.
  Mat4 projectionMatrix() const;
  Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  // ---- Conversions (screen and viewport z = depth along the camera's forward axis) -------
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
  // A ray from the near plane through a screen point (z ignored); unit direction. Perspective
  // rays fan out from the camera, orthographic ones run parallel to forward.
  Ray ScreenPointToRay(Vec3 screen) const;
  Ray ViewportPointToRay(Vec3 viewport) const;

  // ---- Engine side ------------------------------------------------------------------------
  void OnAttach() override;
  void OnDetach() override;

 private:
  // View-space point of a viewport point at view depth z.
  Vec3 ViewportToViewPoint(Vec3 viewport) const;

  int target_width_ = 0;
  int target_height_ = 0;
};

}  // namespace gz
