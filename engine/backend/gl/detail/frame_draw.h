#pragma once
// One frame's drawing plan, shared by the parts of the scene renderer: the cameras in order, the
// UI passes gathered for them, the 3D texts laid out, and per camera pass the sorted draw items.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/backend/gl/detail/gpu_cache.h"
#include "engine/backend/gl/detail/ui_batches.h"
#include "engine/backend/gl/gl_device.h"
#include "engine/math/mat4.h"
#include "engine/media/material.h"
#include "engine/text/font_set.h"

namespace gz {
class Camera;
class Renderer;
class TextMesh;
class UiDrawList;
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

// A 3D text's layout style and where it stands.
struct TextJob {
  TextMesh* text = nullptr;
  TextStyle style;
  Vec2 box;
  float scale = 1;  // world units per layout pixel
  Vec2 anchor;      // the layout point at the object's origin
};

// Kept by the renderer from frame to frame and cleared, not freed, at the start of each: the
// vectors keep their storage, so a steady frame draws without touching the heap.
struct FrameDraw {
  int width = 0, height = 0;
  std::vector<Camera*> cameras;
  std::vector<UiPass> camera_ui;  // one per camera, same order
  UiPass pixel_ui, gui_ui;
  std::vector<std::pair<const TextMesh*, UiPass>> texts;  // sorted by text, for Text()
  std::vector<DrawItem> opaque, transparent;  // the current camera's

  // Gathering scratch: which UI lists each pass draws, and the 3D texts to lay out.
  std::vector<std::vector<const UiDrawList*>> camera_lists;  // one per camera
  std::vector<const UiDrawList*> pixel_lists, gui_lists;
  std::vector<TextJob> text_jobs;

  void Reset(int w, int h) {
    width = w;
    height = h;
    cameras.clear();
    camera_ui.clear();
    pixel_ui = gui_ui = {};
    texts.clear();
    opaque.clear();
    transparent.clear();
    for (auto& lists : camera_lists) lists.clear();
    pixel_lists.clear();
    gui_lists.clear();
    text_jobs.clear();
  }
  // The batches of a 3D text laid out this frame, or null.
  const UiPass* Text(const TextMesh* text) const {
    const auto it = std::lower_bound(texts.begin(), texts.end(), text,
                                     [](const auto& entry, const TextMesh* t) { return std::less<const TextMesh*>{}(entry.first, t); });
    return it != texts.end() && it->first == text ? &it->second : nullptr;
  }
};

}  // namespace gz::gl::detail
