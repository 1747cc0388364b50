#pragma once
// The pose workshop's part of the 3D backdrop: a picture over the pose panel that the
// background pull steps through (bright, simple, distinct: a sunny meadow, a starry night, the
// sea floor, a candy circus), and the roller blind "storeBg" above it whose "use" animation
// rolls down over the change and back up.

namespace gz {
class Scene;
class Transform;
}  // namespace gz

namespace grimzel {

class GameManagerScript;

// `pose_panel_x` is the pose panel's x in the backdrop's local space.
void BuildPoseBackdrop(gz::Scene& scene, gz::Transform& backdrop, GameManagerScript& manager,
                       float pose_panel_x);

}  // namespace grimzel
