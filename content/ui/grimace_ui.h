#pragma once
// The grimace workshop's UI: erase-all and help up top, the random-face cord, the four face
// buttons below, and the face challenge:
//
//   control            | what it does
//   -------------------+------------------------------------------------------------------
//   a face button      | a new challenge: a random face is pictured, then put back to neutral
//   help (?)           | shows the challenge card again (starts one if none was set yet)
//   the card's tick    | scores the face against the picture: "85 %" and its gems "+ 50"
//   the card's cross   | puts the card away (leaving the workshop does too)
//   the 3D die         | a new challenge, as the first face button
//
// The card sits in the top-left corner, clear of the face, so the child sees both at once.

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

struct GrimaceUiDef {
  GameManagerScript* manager = nullptr;
  MenusAnimationsManager* navigator = nullptr;
  gz::GameObject* canvas = nullptr;
  ui::UiBuilder* builder = nullptr;
  gz::Transform* backdrop = nullptr;  // the 3D die stands on the grimace panel of this backdrop
  float panel_x = 0.0f;               // that panel's centre, in the backdrop's space
};

void BuildGrimaceUi(gz::Scene& scene, const GrimaceUiDef& def);

}  // namespace grimzel
