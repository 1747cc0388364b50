/*
 * Keeps a shadow copy of the GL state and passes a switch on only when it differs from that copy
 * or the copy is unknown, counting the ones it sends. The shadow is right only while other code
 * that changes GL state reports it through the Forget and Note calls.
 */
#include "engine/backend/gl/detail/state_cache.h"

namespace gz::gl::detail {

// The known flag is separate from the id, so CurrentProgram still returns the last id after
// ForgetAll.
void StateCache::UseProgram(const Program& program) {
  if (program_known_ && program_ == program.Id()) return;
  device_.UseProgram(program);
  program_ = program.Id();
  program_known_ = true;
  Count(&RenderStats::program_changes);
}

// Units outside 0 to 15 are ignored. A skipped bind leaves active_unit_ alone, because GL's active
// unit did not move either.
void StateCache::BindTexture(GLuint texture, int unit) {
  if (unit < 0 || unit >= kUnits) return;
  if (texture_known_[unit] && textures_[unit] == texture) return;
  device_.BindTexture(texture, unit);
  active_unit_ = unit;
  textures_[unit] = texture;
  texture_known_[unit] = true;
  Count(&RenderStats::texture_binds);
}

void StateCache::SetBlend(BlendMode mode) {
  if (blend_ == static_cast<int>(mode)) return;
  device_.SetBlendMode(mode);
  blend_ = static_cast<int>(mode);
  Count(&RenderStats::fixed_function_changes);
}

// Both values are sent if either differs. After SetDepth(true, false), a clear noted by
// NoteDepthWriteOn makes the same call go through again.
void StateCache::SetDepth(bool test, bool write) {
  if (depth_test_ == static_cast<int>(test) && depth_write_ == static_cast<int>(write)) return;
  device_.SetDepth(test, write);
  depth_test_ = test;
  depth_write_ = write;
  Count(&RenderStats::fixed_function_changes);
}

void StateCache::SetCull(CullMode mode) {
  if (cull_ == static_cast<int>(mode)) return;
  device_.SetCullMode(mode);
  cull_ = static_cast<int>(mode);
  Count(&RenderStats::fixed_function_changes);
}

void StateCache::SetFrontFaceClockwise(bool clockwise) {
  if (front_cw_ == static_cast<int>(clockwise)) return;
  glFrontFace(clockwise ? GL_CW : GL_CCW);
  front_cw_ = clockwise;
  Count(&RenderStats::fixed_function_changes);
}

void StateCache::SetViewport(const PixelRect& r) {
  if (viewport_ == r) return;
  device_.SetViewport(r);
  viewport_ = r;
  Count(&RenderStats::fixed_function_changes);
}

void StateCache::ForgetActiveTexture() {
  // An upload binds on whichever unit is active; if that is unknown, every unit is suspect.
  if (active_unit_ >= 0) {
    // Other units keep their bindings: after a bind on unit 3, only unit 3 is sent again.
    texture_known_[active_unit_] = false;
  } else {
    for (bool& k : texture_known_) k = false;
  }
}

void StateCache::ForgetAll() {
  program_known_ = false;
  for (bool& k : texture_known_) k = false;
  active_unit_ = -1;
  blend_ = depth_test_ = depth_write_ = cull_ = front_cw_ = -1;
  // No real viewport has a negative size, so the next SetViewport is sent.
  viewport_ = {-1, -1, -1, -1};
}

}  // namespace gz::gl::detail
