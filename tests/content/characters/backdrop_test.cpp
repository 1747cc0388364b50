// The workshop backdrop reads as one sky: no column of the strip stands out from its neighbour
// (a hard seam at a panel border did, by about 17 levels), each workshop's middle keeps its own
// tint.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/models/workshop_props.h"
#include "tests/content/characters/every_character.h"

namespace grimzel::test {
namespace {

// The mean of each channel down one column, in 0–255 levels.
std::vector<double> ColumnMean(const gz::Image& image, int x) {
  std::vector<double> sum(3, 0.0);
  for (int y = 0; y < image.Height(); ++y) {
    const uint8_t* p = image.PixelAt(x, y);
    for (int c = 0; c < 3; ++c) sum[c] += p[c];
  }
  for (double& s : sum) s /= image.Height();
  return sum;
}

class Backdrop : public ::testing::TestWithParam<const CharacterDef*> {};

TEST_P(Backdrop, OneSkyWithoutSeamsWhereEachWorkshopKeepsItsTint) {
  const auto texture = models::MakeBackdropTexture(GetParam()->colours);
  const gz::Image& image = texture->image();
  const int panels = models::kBackdropPanels + 2 * models::kBackdropMarginPanels;
  ASSERT_EQ(image.Width() % panels, 0);
  const int panel = image.Width() / panels;

  double steepest = 0;
  std::vector<double> previous = ColumnMean(image, 0);
  for (int x = 1; x < image.Width(); ++x) {
    const std::vector<double> now = ColumnMean(image, x);
    for (int c = 0; c < 3; ++c) steepest = std::max(steepest, std::fabs(now[c] - previous[c]));
    previous = now;
  }
  EXPECT_LT(steepest, 4.0) << "a column stands out: a seam";

  // The middles of neighbouring workshops still differ, so a swipe shows where it goes.
  for (int i = 0; i + 1 < models::kBackdropPanels; ++i) {
    const int a = (models::kBackdropMarginPanels + i) * panel + panel / 2;
    const std::vector<double> here = ColumnMean(image, a), next = ColumnMean(image, a + panel);
    double apart = 0;
    for (int c = 0; c < 3; ++c) apart = std::max(apart, std::fabs(here[c] - next[c]));
    EXPECT_GT(apart, 8.0) << "workshops " << i << " and " << i + 1 << " share one tint";
  }
}

GRIMZEL_FOR_EVERY_CHARACTER(Backdrop);

}  // namespace
}  // namespace grimzel::test
