#include "engine/text/detail/clusters.h"

#include <algorithm>
#include <iterator>

namespace gz::detail {

namespace {

struct Range {
  char32_t first, last;
};

// Below U+1F000, the symbols whose default look is the colour emoji (the Emoji_Presentation
// property of the Unicode emoji data). Everything else there (♥, ☀, digits) is text unless
// followed by U+FE0F.
constexpr Range kBmpEmoji[] = {
    {0x231A, 0x231B}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3}, {0x25FD, 0x25FE},
    {0x2614, 0x2615}, {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693}, {0x26A1, 0x26A1},
    {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5}, {0x26CE, 0x26CE}, {0x26D4, 0x26D4},
    {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5}, {0x26FA, 0x26FA}, {0x26FD, 0x26FD},
    {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728}, {0x274C, 0x274C}, {0x274E, 0x274E},
    {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55},
};

bool IsTag(char32_t cp) { return cp >= 0xE0020 && cp <= 0xE007F; }
bool IsKeycapBase(char32_t cp) { return (cp >= '0' && cp <= '9') || cp == '#' || cp == '*'; }

}  // namespace

bool HasDefaultEmojiPresentation(char32_t cp) {
  // The pictograph planes: faces, animals, food, flags, and so on.
  if (cp >= 0x1F000 && cp <= 0x1FAFF) return true;
  auto it = std::upper_bound(std::begin(kBmpEmoji), std::end(kBmpEmoji), cp,
                             [](char32_t v, const Range& r) { return v < r.first; });
  return it != std::begin(kBmpEmoji) && cp <= std::prev(it)->last;
}

bool IsSkinToneModifier(char32_t cp) { return cp >= 0x1F3FB && cp <= 0x1F3FF; }
bool IsRegionalIndicator(char32_t cp) { return cp >= 0x1F1E6 && cp <= 0x1F1FF; }

bool IsInvisibleControl(char32_t cp) {
  return cp == kZeroWidthJoiner || cp == kTextPresentation || cp == kEmojiPresentation ||
         (cp >= 0xFE00 && cp <= 0xFE0D) || IsTag(cp) || cp == 0x200B || cp == 0x200C || cp == 0xFEFF;
}

std::vector<Cluster> SegmentClusters(std::u32string_view t) {
  std::vector<Cluster> out;
  size_t i = 0;
  while (i < t.size()) {
    Cluster c{i, i + 1, false};
    const char32_t base = t[i];
    bool emoji = HasDefaultEmojiPresentation(base);
    bool text_forced = false;
    if (IsRegionalIndicator(base) && i + 1 < t.size() && IsRegionalIndicator(t[i + 1])) {
      c.end = i + 2;  // a flag
    } else {
      size_t j = i + 1;
      while (j < t.size()) {
        const char32_t cp = t[j];
        if (cp == kEmojiPresentation || (cp == kCombiningKeycap && IsKeycapBase(base))) {
          emoji = true;
        } else if (cp == kTextPresentation) {
          text_forced = true;
        } else if (IsSkinToneModifier(cp) || IsTag(cp) || (cp >= 0xFE00 && cp <= 0xFE0D)) {
          // part of the emoji before it
        } else if (cp == kZeroWidthJoiner && j + 1 < t.size() && (emoji || HasDefaultEmojiPresentation(t[j + 1]))) {
          ++j;  // the joiner and the part it joins
        } else {
          break;
        }
        ++j;
      }
      c.end = j;
    }
    c.emoji = emoji && !text_forced;
    out.push_back(c);
    i = c.end;
  }
  return out;
}

}  // namespace gz::detail
