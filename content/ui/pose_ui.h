#pragma once
// The pose workshop's part of the workshop UI, and the photo controls:
//
//   where                 | what
//   ----------------------+------------------------------------------------------------------
//   top left              | the background blind's cord (a pull steps to the next picture)
//   portrait: bottom      | the pose tray: three poses, the selfie button and the camera
//                         | (capture) button above its ends; the selfie's close button top middle
//   landscape: the sides  | the poses in a column on the left; the selfie's close button, the
//                         | selfie and the camera buttons in a column on the right
//                         | (PoseControlsLayout switches as the screen turns)
//   top right             | the permission button; its panel (hidden) with the "GS016" text
//   behind the character  | the background camera's canvas: the chosen background picture
//                         | and the live front-camera picture of the selfie
//   over everything       | the white flash of a capture
//   the editor            | the share button inside the editor's menus (a plain editor panel
//                         | is made when the scene has none yet)
//
// It also makes the camera rig with its viewpoints (at the main camera until the scene places
// them) and the pose backdrop's pictures.

namespace gz {
class GameObject;
class Scene;
class Transform;
}  // namespace gz

namespace grimzel {

class GameManagerScript;
class MenusAnimationsManager;
namespace ui {
class UiBuilder;
}

struct PoseUiDef {
  GameManagerScript* manager = nullptr;
  MenusAnimationsManager* navigator = nullptr;
  gz::GameObject* canvas = nullptr;
  gz::Transform* backdrop = nullptr;
  float pose_panel_x = 0.0f;  // the pose panel's x in the backdrop's local space
};

// Builds the pose workshop's tools (the background cord, the pose tray, the selfie's close
// button) and everything listed above.
void BuildPoseUi(gz::Scene& scene, ui::UiBuilder& b, const PoseUiDef& def);

// The viewpoints of the camera rig, by name, as the workshop scene places them.
inline constexpr const char* kEndPointName = "CameraEndPoint";
inline constexpr const char* kStartPointName = "CameraStartPoint";
inline constexpr const char* kCloseViewName = "CameraCloseView";
inline constexpr const char* kMidViewName = "CameraMidView";
inline constexpr const char* kSelfieViewName = "CameraSelfieView";

}  // namespace grimzel
