#pragma once
// Shampoo foam: the bubble (a round, glossy, see-through picture on a quad that faces the
// camera, tinted by "_TintColor") and the foam zones that cover a head's crown and brow.
//
// A zone is a frame on the head's surface: its local z is the outward normal, and its local
// square from -0.5 to 0.5 (scaled by `size`) is where thirteen bubbles sit.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/media/material.h"
#include "engine/media/mesh.h"
#include "game/sound/sound_event_paths.h"

namespace grimzel {
class HeadShape;
}  // namespace grimzel

namespace grimzel::models {

// The soft pop a bubble makes when it bursts (also the bottle's squeeze).
inline constexpr std::string_view kBubblePopEvent = sound_events::kBubblePop;

// The bubble quad: kBubbleSize across in its xy plane, facing -z.
inline constexpr float kBubbleSize = 1.7f;
std::shared_ptr<gz::Mesh> MakeBubbleMesh();
// Tinted transparent with the bubble picture: a pale body, a brighter rim and a white glint.
std::shared_ptr<gz::Material> BubbleMaterial(gz::Color tint);

struct FoamZone {
  gz::Vec3 centre;  // in the head's space, on the surface
  gz::Vec3 normal;  // outward
  float size = 0.5f;
};
// How many zones FoamZonesOn gives, and so the most tweens a head of foam runs at once: every
// bubble of the pool (13 per zone and a spare zone's worth) growing, then moving and fading.
inline constexpr int kFoamZones = 17;
inline constexpr int kFoamTweens = 3 * 13 * (kFoamZones + 1);
// Zones over the part of the head a shampoo covers (the crown, the temples, the brow line),
// seen from the front. No zone reaches below `lowest` (a height in the head's space, the upper
// lids' edge): on a tall head the rings would otherwise come down over the eyes.
std::vector<FoamZone> FoamZonesOn(const HeadShape& shape, float lowest = -1e9f);

}  // namespace grimzel::models
