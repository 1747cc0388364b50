#pragma once
// The workshop builder's two halves and what passes between them: the character (its meshes,
// bones and animator) is built first, then the face rig that drives those bones and shapes.

#include <memory>

#include "content/characters/character_def.h"
#include "content/models/head_shape.h"
#include "content/models/mesh_detail.h"
#include "content/scenes/detail/face_layout.h"

namespace gz {
class Animator;
class Mesh;
class SkinnedMeshRenderer;
class GameObject;
class Scene;
}  // namespace gz

namespace grimzel {
class DragSystem;
class GameManagerScript;
}  // namespace grimzel

namespace grimzel::workshop {

// Sides are indexed 0 left, 1 right (as the camera sees them); lids 0 upper, 1 lower.
struct CharacterParts {
  gz::GameObject* root = nullptr;
  gz::Animator* animator = nullptr;
  gz::GameObject* head = nullptr;
  gz::GameObject* nose_bone = nullptr;
  gz::GameObject* eyeballs[2] = {};  // "Left_Eye_Collider", "Right_Eye_Collider"
  gz::GameObject* eye_bones[2] = {};
  gz::GameObject* lid_bones[2][2] = {};
  gz::GameObject* ear_bones[2] = {};
  gz::GameObject* mouth = nullptr;
  // The head's two meshes share the rig, texture layout and blend shapes, so either can be
  // swapped into `head_renderer` at any time; the detailed one is drawn unless a slow device
  // asks for the light one.
  gz::SkinnedMeshRenderer* head_renderer = nullptr;
  std::shared_ptr<gz::Mesh> high_poly;
  std::shared_ptr<gz::Mesh> low_poly;
  // How finely the curved parts were sampled, for the screen the scene was built on.
  models::MeshDetail detail;
};

// What the character is built for: a workshop plays with every part of it; a portrait only
// looks and blinks, so it goes without the paint canvas, the head's collider and the light
// mesh (six portraits at once must fit a cheap tablet's memory). Either is sampled as finely as
// its size on the screen at build time needs (mesh_detail.h).
enum class CharacterUse { Workshop, Portrait };

CharacterParts BuildCharacter(gz::Scene& scene, const CharacterDef& character,
                              const HeadShape& shape, const FaceLayout& layout,
                              CharacterUse use = CharacterUse::Workshop);

// The main camera's components the rig is wired to.
struct Stage {
  gz::GameObject* camera = nullptr;
  GameManagerScript* manager = nullptr;
  DragSystem* drag = nullptr;
};

void BuildFaceRig(gz::Scene& scene, const CharacterDef& character, const FaceLayout& layout,
                  const CharacterParts& parts, const Stage& stage);

}  // namespace grimzel::workshop
