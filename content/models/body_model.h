#pragma once
// The body under the head: a round, pear-shaped torso in a shirt with a star on the front, a
// collar, a neck, short arms and round hands. Each part is a separate mesh so that poses can
// turn the arms; the torso's origin is its bottom, so breathing swells it upwards.

#include <memory>

#include "content/characters/character_def.h"
#include "content/models/mesh_detail.h"
#include "engine/media/mesh.h"

namespace grimzel::models {

struct BodyModel {
  std::shared_ptr<gz::Mesh> torso;  // origin at the bottom of the torso
  float torso_height = 0.0f;
  std::shared_ptr<gz::Mesh> star;    // lies on the torso's front, in the torso's space
  std::shared_ptr<gz::Mesh> collar;  // in the torso's space
  std::shared_ptr<gz::Mesh> neck;    // centred, along y
  std::shared_ptr<gz::Mesh> arm;     // centred, along y; arm_length from end to end
  float arm_length = 0.0f;
  std::shared_ptr<gz::Mesh> hand;
};

BodyModel MakeBody(const BodyDef& body, const Palette& colours, const MeshDetail& detail = {});

}  // namespace grimzel::models
