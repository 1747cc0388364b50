#pragma once
// The character's body poses, added to its animator controller as two additive layers over the
// idle (so the breathing and the face shapes go on underneath):
//
//   layer | states                               | driven by
//   ------+--------------------------------------+-----------------------------------------------
//   Pose  | PoseNone, Pose1..Pose3, Selfie, Shake | trigger "Pose" steps through the three poses;
//         |                                      | "selfie" raises an arm for the photo; "Reset"
//         |                                      | gives a little shake and lets the arms down
//   Move  | a 1D blend by "Move": 0 body sway,   |
//         | 1 still                              | the navigator holds it still while makeup is
//         |                                      | open, so strokes land where the finger is

namespace gz {
class AnimatorController;
}

namespace grimzel {

void AddCharacterPoses(gz::AnimatorController& controller);

}  // namespace grimzel
