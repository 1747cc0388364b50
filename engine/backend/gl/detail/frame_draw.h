#pragma once
// One frame's drawing plan, shared by the parts of the scene renderer: the cameras in order, the
// UI passes gathered for them, the 3D texts laid out, and per camera pass the sorted draw items.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/backend/gl/detail/gpu_cache.h"
#include "engine/backend/gl/detail/ui_batches.h"
#include "engine/backend/gl/gl_device.h"
#include "engine/math/mat4.h"
#include "engine/media/material.h"

namespace gz {
class Camera;
class Renderer;
class TextMesh;
}  // namespace gz

namespace gz::gl::detail {

enum class ItemKind : uint8_t { Mesh, Particles, Text };

struct DrawItem {
  ItemKind kind = ItemKind::Mesh;
  Renderer* renderer = nullptr;
  const Material* material = nullptr;
  int queue = RenderQueue::Geometry;
  int sorting_order = 0;
  float depth = 0;          // view depth of the world bounds' centre
  uint64_t order = 0;       // gathering order: ties keep it
  GpuGeometry geometry;     // Mesh
  SubMesh range;            // Mesh: the sub-mesh drawn
  Mat4 model;               // Mesh and Text
  uint32_t first_quad = 0;  // Particles: quads in the pass's particle stream
  uint32_t quad_count = 0;
  UiPass text;              // Text: its batches
};

struct FrameDraw {
  int width = 0, height = 0;
  std::vector<Camera*> cameras;
  std::vector<UiPass> camera_ui;  // one per camera, same order
  UiPass pixel_ui, gui_ui;
  std::unordered_map<const TextMesh*, UiPass> texts;
  std::vector<DrawItem> opaque, transparent;  // the current camera's
};

}  // namespace gz::gl::detail
