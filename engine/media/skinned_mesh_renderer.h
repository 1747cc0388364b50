#pragma once
// SkinnedMeshRenderer: draws a mesh bent by bones and blend shapes. The pose is worked out on the
// CPU by the SkinningSystem after LateUpdate (so it sees the final bones of the frame) and only
// when a bone, a weight, the mesh or the renderer's own transform has changed.
//
//   auto& face = head.AddComponent<gz::SkinnedMeshRenderer>(mesh, material);
//   face.bones = {jaw.transform(), brow.transform()};
//   face.SetBlendShapeWeight("Smile", 50);  // 0–100
//
// posedMesh() is in the space given by poseSpace: the renderer's own (draw it with the
// object's matrix; the default) or the world (draw it as it is). drawMatrix() says which.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/media/mesh.h"
#include "engine/media/posed_mesh.h"
#include "engine/media/renderer.h"

namespace gz {

enum class PoseSpace : uint8_t {
  Local,  // the renderer's transform: vertices × localToWorldMatrix() reach the world
  World,  // world coordinates
};

class SkinnedMeshRenderer : public Renderer {
  GZ_COMPONENT(SkinnedMeshRenderer)
 public:
  SkinnedMeshRenderer() = default;
  explicit SkinnedMeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material = nullptr);
  SkinnedMeshRenderer(const SkinnedMeshRenderer& other);

  RendererKind kind() const override { return RendererKind::SkinnedMesh; }

  // ---- Mesh ----------------------------------------------------------------------------
  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
  // Switches the mesh; blend-shape weights carry over by shape name.
  void SetSharedMesh(std::shared_ptr<Mesh> mesh);

  // ---- Bones ---------------------------------------------------------------------------
  // Bone i drives the vertices weighted to index i, with mesh->bindPoses()[i]. A missing bone
  // holds its bind pose.
  std::vector<Ref<Transform>> bones;
  // The bone the pose hangs from (content sets it; bounds and tools read it).
  Ref<Transform> rootBone;
  PoseSpace poseSpace = PoseSpace::Local;

  // ---- Blend shapes (weights 0–100) -----------------------------------------------------
  int blendShapeCount() const { return mesh_ ? mesh_->blendShapeCount() : 0; }
  float GetBlendShapeWeight(int index) const;
  // Logs and ignores an index outside the mesh's shapes.
  void SetBlendShapeWeight(int index, float weight);
  // By exact shape name; false (logged) when the mesh has no such shape.
  bool SetBlendShapeWeight(std::string_view name, float weight);
  float GetBlendShapeWeight(std::string_view name) const;
  const std::vector<float>& blendShapeWeights() const { return weights_; }

  // ---- Pose ----------------------------------------------------------------------------
  // The pose as of this frame's skinning (or the last UpdatePose); empty before the first.
  const PosedMesh& posedMesh() const { return pose_; }
  // Recomputes the pose now if anything changed since the last one; true when it did.
  // The SkinningSystem calls this once a frame; call it yourself to read a pose mid-frame.
  bool UpdatePose();
  // The current pose as a static mesh (the triangles, uv and colours of the shared mesh).
  void BakeMesh(Mesh& out);

  Mat4 drawMatrix() const override;
  Bounds localBounds() const override;

  void RemapRefs(const RefRemap& remap) override;

 private:
  bool PoseIsStale() const;

  std::shared_ptr<Mesh> mesh_;
  std::vector<float> weights_;
  PosedMesh pose_;
  // What the last pose was made from, to skip frames where nothing moved.
  struct Seen {
    const Mesh* mesh = nullptr;
    uint64_t mesh_version = 0;
    uint64_t weights_version = 0;
    uint64_t self_version = 0;
    PoseSpace space = PoseSpace::Local;
    std::vector<const Transform*> bones;
    std::vector<uint64_t> bone_versions;
  } seen_;
  uint64_t weights_version_ = 1;
  std::vector<Mat4> bone_world_, skin_;  // scratch, kept to avoid per-frame allocation
};

}  // namespace gz
