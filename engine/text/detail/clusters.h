#pragma once
// Splitting code points into what a reader sees as one character: a letter, or an emoji with its
// variation selector, skin tone, keycap mark, tag characters or zero-width-joined parts, or a flag
// (two regional indicators). Just enough of the Unicode rules for the game's texts and emoji.

#include <string_view>
#include <vector>

namespace gz::detail {

inline constexpr char32_t kZeroWidthJoiner = 0x200D;
inline constexpr char32_t kTextPresentation = 0xFE0E;
inline constexpr char32_t kEmojiPresentation = 0xFE0F;
inline constexpr char32_t kCombiningKeycap = 0x20E3;

struct Cluster {
  size_t begin = 0, end = 0;  // code point indices, [begin, end)
  bool emoji = false;         // wants the colour emoji font (if it has the glyphs)
};

// Code points shown as colour emoji even without U+FE0F.
bool HasDefaultEmojiPresentation(char32_t cp);
bool IsSkinToneModifier(char32_t cp);
bool IsRegionalIndicator(char32_t cp);
// Code points that only steer how others are shown and never draw by themselves.
bool IsInvisibleControl(char32_t cp);

std::vector<Cluster> SegmentClusters(std::u32string_view text);

}  // namespace gz::detail
