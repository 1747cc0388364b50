#pragma once
// The workshop's props: the backdrop behind the character, the drag points shown on the face
// handles, and the glowing rings round the mouth that show which mouth shape is being worked on.

#include <memory>

#include "content/characters/character_def.h"
#include "engine/image/image.h"
#include "engine/media/mesh.h"
#include "engine/media/texture_2d.h"

namespace grimzel::models {

// ---- Backdrop ----------------------------------------------------------------------------
// Four panels side by side, one per workshop in swipe order (makeup, grimace, hair, pose),
// one soft sky whose tint melts from each workshop's into the next, with pale bubbles. Two more
// panels of sky on either side keep a wide screen (up to 21:9) from seeing past the ends. The
// quad is `panel_width` wide per panel and centred on its object; panel i's centre lies at
// x = (i - 1.5) × panel_width.
inline constexpr int kBackdropPanels = 4;
inline constexpr int kBackdropMarginPanels = 2;
std::shared_ptr<gz::Mesh> MakeBackdropMesh(float panel_width, float height);
// The texture is a fresh one each time; its picture is painted once per sky and kept.
std::shared_ptr<gz::Texture2D> MakeBackdropTexture(const Palette& colours);
gz::Image PaintBackdropPicture(const Palette& colours);

// ---- Handles -----------------------------------------------------------------------------
// A round drag point of radius 1 (scale it to the handle): a bright ball with a white shine.
std::shared_ptr<gz::Mesh> MakeHandleMesh();

// ---- Mouth masks -------------------------------------------------------------------------
// A flat ring in the xy plane facing -z, between two ellipses of half sizes `inner` and `outer`.
std::shared_ptr<gz::Mesh> MakeRingMesh(gz::Vec2 inner, gz::Vec2 outer);

}  // namespace grimzel::models
