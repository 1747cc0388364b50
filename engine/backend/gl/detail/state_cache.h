#pragma once
// The GL state the renderer last set, so a switch that changes nothing is never sent (and the
// ones that are sent are counted). Anything that touches GL behind the cache's back (uploads,
// clears, a context rebuild) tells it through the Forget calls.

#include "engine/backend/gl/gl_device.h"
#include "engine/backend/gl/render_stats.h"
#include "engine/image/pixel_rect.h"

namespace gz::gl::detail {

class StateCache {
 public:
  explicit StateCache(Device& device) : device_(device) {}

  void SetStats(RenderStats* stats) { stats_ = stats; }

  // ---- Switches ------------------------------------------------------------------------
  void UseProgram(const Program& program);
  void BindTexture(GLuint texture, int unit);
  void SetBlend(BlendMode mode);
  void SetDepth(bool test, bool write);
  void SetCull(CullMode mode);
  // Clockwise front faces are the engine's convention; a mirrored model matrix flips them.
  void SetFrontFaceClockwise(bool clockwise);
  void SetViewport(const PixelRect& r);
  // Whether the last program use switched programs (its per-frame uniforms need sending).
  GLuint CurrentProgram() const { return program_; }

  // ---- Keeping in step with GL ----------------------------------------------------------
  // Uploads bind textures on the active unit.
  void ForgetActiveTexture();
  // A clear writes the depth mask.
  void NoteDepthWriteOn() { depth_write_ = 1; }
  // Everything unknown: the start of a frame, or a new context.
  void ForgetAll();

 private:
  void Count(int RenderStats::*counter) {
    if (stats_) ++(stats_->*counter);
  }
  static constexpr int kUnits = 16;
  Device& device_;
  RenderStats* stats_ = nullptr;
  GLuint program_ = 0;
  bool program_known_ = false;
  GLuint textures_[kUnits] = {};
  bool texture_known_[kUnits] = {};
  int active_unit_ = -1;
  int blend_ = -1;        // BlendMode, -1 unknown
  int depth_test_ = -1, depth_write_ = -1;
  int cull_ = -1;
  int front_cw_ = -1;
  PixelRect viewport_{-1, -1, -1, -1};
};

}  // namespace gz::gl::detail
