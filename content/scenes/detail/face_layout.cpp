#include "content/scenes/detail/face_layout.h"

namespace grimzel::workshop {

using gz::Vec3;

FaceLayout ComputeFaceLayout(const CharacterDef& c, const HeadShape& shape) {
  FaceLayout f;
  const float r = c.eyes.radius;
  for (int i = 0; i < 2; ++i) {
    const float side = i == 0 ? -1.0f : 1.0f;
    EyeLayout& e = f.eyes[i];
    // The eye sits straight behind its spot on the face, so it looks straight ahead.
    e.centre = shape.FacePoint({side * c.eyes.at.x, c.eyes.at.y}) + Vec3{0, 0, c.eyes.embed};
    e.lid_top = e.centre + Vec3{0, 1.02f * r, -(r + 0.3f)};
    e.lid_bottom = e.centre + Vec3{0, -0.98f * r, -(r + 0.28f)};
    e.no_drag = e.centre + Vec3{0, 0, -(r + 0.3f)};

    EarLayout& ear = f.ears[i];
    ear.join = models::EarJoin(shape, c.ears, i == 0 ? models::Side::Left : models::Side::Right);
    // The ear rolls by the handle's aim from the join, so the nearer the handle, the more a drag
    // through its box turns the ear: here about 18 degrees each way, where it read as a twitch at
    // twice the distance. Nearer still, the handle would sink into the head out of sight.
    ear.handle = ear.join + Vec3{side * 0.18f, 0.0f, -0.15f};
  }
  f.mouth = shape.FacePoint({0.0f, c.mouth.y - 0.5f * c.mouth.open});
  f.mouth_handle = shape.FacePoint({0.0f, c.mouth.y - c.mouth.open - 0.3f}, 0.22f);
  f.brow_handle = shape.FacePoint({0.0f, c.brows.y + 0.04f}, 0.25f);
  f.look_target = Vec3{0.0f, f.eyes[0].centre.y, f.eyes[0].centre.z - kLookDistance};
  return f;
}

}  // namespace grimzel::workshop
