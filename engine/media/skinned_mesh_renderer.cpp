/*
 * Keeps a CPU-side pose of a mesh and rebuilds it only when its inputs differ from those recorded
 * in seen_. The weight and mesh setters just store values and move weights_version_; the work
 * waits for UpdatePose, which checks for staleness, blends and skins, then records what it used.
 * drawMatrix follows the current poseSpace while the stored pose follows the one last used, so
 * after changing poseSpace call UpdatePose before drawing.
 */
#include "engine/media/skinned_mesh_renderer.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/ref_remap.h"

namespace gz {

SkinnedMeshRenderer::SkinnedMeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
  SetSharedMesh(std::move(mesh));
  if (material) SetSharedMaterial(std::move(material));
}

// The copy's bones are remapped afterwards; the recorded bones then differ, so it poses afresh.
SkinnedMeshRenderer::SkinnedMeshRenderer(const SkinnedMeshRenderer& other) = default;

// ---- Mesh --------------------------------------------------------------------------------

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  // Weights are rebuilt in the new mesh's order, starting from zero. If the old mesh had Smile at
  // index 0 with weight 50 and the new one lists Blink then Smile, the result is {0, 50}. A null
  // mesh leaves no weights.
  std::vector<float> weights(mesh ? static_cast<size_t>(mesh->blendShapeCount()) : 0, 0.0f);
  if (mesh && mesh_) {
    // A light and a detailed head carry the same shapes: the face keeps its expression.
    for (int j = 0; j < mesh->blendShapeCount(); ++j) {
      // Needs the old mesh's names, so this must run before mesh_ is replaced below.
      const int i = mesh_->GetBlendShapeIndex(mesh->GetBlendShapeName(j));
      if (i >= 0 && static_cast<size_t>(i) < weights_.size())
        weights[static_cast<size_t>(j)] = weights_[static_cast<size_t>(i)];
    }
  }
  mesh_ = std::move(mesh);
  weights_ = std::move(weights);
  ++weights_version_;
}

// ---- Blend shapes ------------------------------------------------------------------------

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= weights_.size()) return 0.0f;
  return weights_[static_cast<size_t>(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  if (index < 0 || static_cast<size_t>(index) >= weights_.size()) {
    Log::Warning("SkinnedMeshRenderer on '" + name() + "': blend shape index " +
                 std::to_string(index) + " is out of range (the mesh has " +
                 std::to_string(weights_.size()) + " shapes); weight ignored");
    return;
  }
  float& w = weights_[static_cast<size_t>(index)];
  // Setting the same weight again leaves the version alone, so code that writes weights every
  // frame does not force a new pose.
  if (w == weight) return;
  w = weight;
  ++weights_version_;
}

bool SkinnedMeshRenderer::SetBlendShapeWeight(std::string_view shape, float weight) {
  const int index = mesh_ ? mesh_->GetBlendShapeIndex(shape) : -1;
  if (index < 0) {
    Log::Warning("SkinnedMeshRenderer on '" + name() + "': the mesh has no blend shape '" +
                 std::string(shape) + "'; weight ignored");
    return false;
  }
  SetBlendShapeWeight(index, weight);
  return true;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(std::string_view shape) const {
  // A missing mesh gives index -1, which the index overload answers with 0 and no warning.
  return GetBlendShapeWeight(mesh_ ? mesh_->GetBlendShapeIndex(shape) : -1);
}

// ---- Pose --------------------------------------------------------------------------------

bool SkinnedMeshRenderer::PoseIsStale() const {
  // Requires a non-null mesh_, which UpdatePose checks first: if both pointers were null, the
  // version test would dereference null.
  if (mesh_.get() != seen_.mesh || mesh_->version() != seen_.mesh_version) return true;
  if (weights_version_ != seen_.weights_version || poseSpace != seen_.space) return true;
  const bool skinned = mesh_->IsSkinned();
  // Unskinned and local, the pose does not depend on where the object stands.
  if ((skinned || poseSpace == PoseSpace::World) && transform().version() != seen_.self_version)
    return true;
  if (!skinned) return false;
  // Besides catching added or removed bones, this keeps the indexing of seen_.bones in the loop
  // within range.
  if (bones.size() != seen_.bones.size()) return true;
  for (size_t i = 0; i < bones.size(); ++i) {
    const Transform* b = bones[i].Get();
    // The pointer test catches a bone that was swapped or has gone; the version test catches one
    // that moved. A bone that was missing before and still is counts as unchanged.
    if (b != seen_.bones[i] || (b && b->version() != seen_.bone_versions[i])) return true;
  }
  return false;
}

bool SkinnedMeshRenderer::UpdatePose() {
  if (!mesh_) {
    // Losing the mesh counts as one change: the first call empties the pose, moves its version and
    // returns true, and later calls return false.
    if (pose_.IsEmpty()) return false;
    pose_.positions.clear();
    pose_.normals.clear();
    pose_.bounds = {};
    ++pose_.version;
    seen_ = {};
    return true;
  }
  if (!pose_.IsEmpty() && !PoseIsStale()) return false;

  const Mat4& self_world = transform().localToWorldMatrix();
  const bool skinned = mesh_->IsSkinned();
  seen_.bones.resize(bones.size());
  seen_.bone_versions.resize(bones.size());
  if (skinned) {
    const auto& bind = mesh_->bindPoses();
    bone_world_.resize(bind.size());
    for (size_t i = 0; i < bind.size(); ++i) {
      // The bind poses set the count. With three bind poses and two bones, index 2 takes the
      // missing-bone path; bones beyond the bind poses get no matrix, though their movement still
      // makes the pose stale.
      const Transform* b = i < bones.size() ? bones[i].Get() : nullptr;
      // A missing bone holds its bind pose: the vertices it carries stay where the mesh has them.
      bone_world_[i] = b ? b->localToWorldMatrix() : self_world * bind[i].Inverse();
    }
    // Bone matrices lead to world space, so a Local pose needs the way back into the renderer's
    // space, while a World pose stays where the bones put it.
    const Mat4 target_from_world =
        poseSpace == PoseSpace::Local ? transform().worldToLocalMatrix() : Mat4::Identity();
    ComputeSkinMatrices(*mesh_, bone_world_, target_from_world, skin_);
    PoseMesh(*mesh_, weights_, skin_, pose_);
  } else {
    // With no skin matrices only the blend shapes act, and the result is in the mesh's own space.
    // A World pose therefore still has to be moved by the object's matrix.
    PoseMesh(*mesh_, weights_, {}, pose_);
    if (poseSpace == PoseSpace::World) {
      for (Vec3& p : pose_.positions) p = self_world.MultiplyPoint3x4(p);
      for (Vec3& n : pose_.normals) n = self_world.MultiplyVector(n).Normalized();
      // The bounds have to be taken again, because PoseMesh worked before the vertices were moved.
      pose_.bounds = Bounds::Around(pose_.positions);
    }
  }
  // Recorded for unskinned meshes too, so the lists match the bones if a skinned mesh is set
  // later.
  for (size_t i = 0; i < bones.size(); ++i) {
    const Transform* b = bones[i].Get();
    seen_.bones[i] = b;
    seen_.bone_versions[i] = b ? b->version() : 0;
  }
  seen_.mesh = mesh_.get();
  seen_.mesh_version = mesh_->version();
  seen_.weights_version = weights_version_;
  seen_.self_version = transform().version();
  seen_.space = poseSpace;
  return true;
}

// Poses first, so the bake includes changes made since the last skinning. The vertices come out in
// poseSpace, and without a mesh the target ends up cleared. Do not pass the shared mesh itself:
// Clear would run before its uv, colours and triangles are read.
void SkinnedMeshRenderer::BakeMesh(Mesh& out) {
  UpdatePose();
  out.Clear();
  if (!mesh_) return;
  out.SetVertices(pose_.positions);
  out.SetNormals(pose_.normals);
  out.SetUVs(mesh_->uv());
  out.SetColors(mesh_->colors());
  for (int s = 0; s < mesh_->subMeshCount(); ++s) {
    auto tris = mesh_->GetTriangles(s);
    out.SetTriangles(std::vector<uint32_t>(tris.begin(), tris.end()), s);
  }
  out.SetBounds(pose_.bounds);
}

Mat4 SkinnedMeshRenderer::drawMatrix() const {
  // A World pose already holds world coordinates; the object's matrix would move it a second time.
  return poseSpace == PoseSpace::Local ? transform().localToWorldMatrix() : Mat4::Identity();
}

Bounds SkinnedMeshRenderer::localBounds() const {
  // Until a pose exists, the mesh's own bounds stand in for it.
  if (!pose_.IsEmpty()) return pose_.bounds;
  return mesh_ ? mesh_->bounds() : Bounds{};
}

void SkinnedMeshRenderer::RemapRefs(const RefRemap& remap) {
  remap(bones);
  remap(rootBone);
}

}  // namespace gz
