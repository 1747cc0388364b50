// The six characters as data: the list the selection and the scene list read, and enough
// between any two of them that a child tells them apart at a glance.

#include "content/characters/character_list.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <set>
#include <string>

namespace grimzel::test {
namespace {

TEST(CharacterList, SixCharactersInSelectionOrderEachFoundByItsExactId) {
  const auto all = AllCharacters();
  ASSERT_EQ(all.size(), 6u);
  const char* const order[] = {"bramko", "mivi", "gorvent", "pellis", "jorun", "ulmara"};
  std::set<int> numbers;
  for (size_t i = 0; i < all.size(); ++i) {
    const CharacterDef& c = *all[i];
    EXPECT_EQ(c.id, order[i]);
    EXPECT_EQ(c.name, c.id) << "the workshop scene is named after its character";
    EXPECT_EQ(c.number, static_cast<int>(i));
    numbers.insert(c.number);
    EXPECT_EQ(FindCharacter(c.id), &c);
    std::string capital = c.id;
    capital[0] = static_cast<char>(std::toupper(capital[0]));
    EXPECT_EQ(FindCharacter(capital), nullptr) << capital;
  }
  EXPECT_EQ(numbers.size(), all.size());
  EXPECT_EQ(FindCharacter(""), nullptr);
  EXPECT_EQ(FindCharacter("bramko "), nullptr);
}

float Distance(gz::Color a, gz::Color b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                   (a.b - b.b) * (a.b - b.b));
}

// A copied character with a new name, or one told apart only by a shade, fails here.
TEST(CharacterList, AnyTwoCharactersDifferInHairEarsOrNoseAndInColourAndVoice) {
  const auto all = AllCharacters();
  for (size_t i = 0; i < all.size(); ++i) {
    for (size_t j = i + 1; j < all.size(); ++j) {
      const CharacterDef& a = *all[i];
      const CharacterDef& b = *all[j];
      SCOPED_TRACE(a.id + " and " + b.id);
      EXPECT_NE(a.hair.style, b.hair.style);
      EXPECT_TRUE(a.ears.style != b.ears.style || a.nose.style != b.nose.style);
      EXPECT_GT(Distance(a.colours.hair, b.colours.hair), 0.15f);
      EXPECT_GT(Distance(a.colours.shirt, b.colours.shirt), 0.15f);
      EXPECT_GT(std::fabs(a.voice.pitch - b.voice.pitch) +
                    std::fabs(a.voice.brightness - b.voice.brightness),
                0.1f);
    }
  }
}

}  // namespace
}  // namespace grimzel::test
