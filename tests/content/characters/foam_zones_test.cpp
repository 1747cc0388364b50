// The shampoo's foam covers the crown and the brow line of every head, tall or round, and never
// the eyes: a child must still see the character look out from under the foam.

#include <gtest/gtest.h>

#include <algorithm>

#include "content/models/bubble_model.h"
#include "content/models/head_shape.h"
#include "content/scenes/detail/face_layout.h"
#include "tests/content/characters/every_character.h"

namespace grimzel::test {
namespace {

class FoamZones : public ::testing::TestWithParam<const CharacterDef*> {};

TEST_P(FoamZones, CoverTheTopOfTheHeadAndStayAboveTheEyes) {
  const CharacterDef& c = *GetParam();
  const HeadShape shape(c.head);
  const workshop::FaceLayout layout = workshop::ComputeFaceLayout(c, shape);
  const float eye_line = std::max(layout.eyes[0].lid_top.y, layout.eyes[1].lid_top.y);
  const auto zones = models::FoamZonesOn(shape, eye_line);
  ASSERT_EQ(static_cast<int>(zones.size()), models::kFoamZones);
  float highest = -1e9f;
  for (const models::FoamZone& z : zones) {
    EXPECT_GE(z.centre.y - 0.5f * z.size, eye_line - 1e-4f) << "a zone reaches over the eyes";
    EXPECT_LT(z.centre.z, 0.0f) << "a zone on the back of the head, where no one sees it";
    highest = std::max(highest, z.centre.y);
  }
  EXPECT_GT(highest, eye_line + 0.1f * shape.MaxRadius()) << "the foam should reach up the crown";
}

GRIMZEL_FOR_EVERY_CHARACTER(FoamZones);

}  // namespace
}  // namespace grimzel::test
