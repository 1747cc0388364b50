#pragma once
// What one frame of the scene renderer cost: draw calls, GL state changes and uploads. The counts
// are deterministic for a given scene and screen, so benchmarks and tests compare them exactly.

#include <cstdint>

namespace gz::gl {

struct RenderStats {
  // ---- Drawing ---------------------------------------------------------------------------
  int draw_calls = 0;     // every glDraw*
  int ui_draw_calls = 0;  // of those, the batched UI (canvases and the immediate-mode window)
  int64_t triangles = 0;  // drawn by them: a software rasteriser sets up each one on one thread
  int cameras = 0;        // camera passes drawn
  int objects_drawn = 0;  // renderers that reached a draw (a mesh with two sub-meshes counts once)
  int objects_culled = 0; // renderers a camera's mask or view left out

  // ---- State changes (each one a GL call the state cache could not skip) ----------------------
  int program_changes = 0;
  int texture_binds = 0;
  int fixed_function_changes = 0;  // blend, depth, culling, winding, viewport
  int material_binds = 0;          // a material's properties sent to a program
  int StateChanges() const { return program_changes + texture_binds + fixed_function_changes + material_binds; }

  // ---- Uploads ---------------------------------------------------------------------------
  int mesh_uploads = 0;       // static meshes sent whole (first sight or a new version)
  int pose_uploads = 0;       // posed vertices of skinned meshes
  int texture_uploads = 0;    // textures, canvases and glyph-atlas pages, whole or in part
  int64_t texture_upload_bytes = 0;
  int64_t vertex_upload_bytes = 0;  // meshes, poses, particles, text and UI vertices

  // ---- Programs ---------------------------------------------------------------------------
  int programs_built = 0;  // GL programs compiled and linked in this frame
};

}  // namespace gz::gl
