/*
 * Measures labels and queues them for drawing. Measuring goes through a shared font set, either
 * one handed over or one loaded on first need, and falls back to an estimate without fonts.
 * Drawing does no measuring; it packs the string, style, rectangle and matrix into a run for the
 * draw list.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/text/utf8.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/rect_transform.h"

namespace gz {

namespace {
FontSet* g_fonts = nullptr;
bool g_tried_loading = false;
std::unique_ptr<FontSet> g_own_fonts;
}  // namespace

// The pointer is kept without ownership, so the set must outlive its use here; passing null
// returns to the self-loaded set.
void SetUiFontSet(FontSet* fonts) { g_fonts = fonts; }

FontSet* UiFontSet() {
  if (g_fonts) return g_fonts;
  if (!g_tried_loading) {
    // Set before the load, so a failure is not retried and logged at every measurement.
    g_tried_loading = true;
    g_own_fonts = FontSet::Load();
    if (!g_own_fonts)
      Log::Warning(
          "Text: the UI fonts did not load; text sizes are estimated (install fonts-comic-neue)");
  }
  return g_own_fonts.get();
}

Vec2 Text::preferredSize() const {
  if (text.empty()) return {};
  TextStyle style;
  style.size = static_cast<float>(fontSize);
  style.style = fontStyle;
  style.line_spacing = lineSpacing;
  if (FontSet* fonts = UiFontSet()) return fonts->Measure(text, style);
  // No fonts: half an em per character on the longest line.
  size_t longest = 0, current = 0, lines = 1;
  for (char32_t cp : DecodeUtf8(text)) {
    if (cp == U'\n') {
      ++lines;
      current = 0;
      continue;
    }
    longest = std::max(longest, ++current);
  }
  const auto size = static_cast<float>(fontSize);
  // "ab\nabcd" at size 20 and spacing 1 has a longest line of 4 over 2 lines, giving 40 by 48.
  return {static_cast<float>(longest) * size * 0.5f,
          static_cast<float>(lines) * size * 1.2f * lineSpacing};
}

void Text::Draw(UiDrawList& list, const UiDrawContext& context) const {
  const RectTransform* rt = rectTransform();
  if (!rt || text.empty()) return;
  UiTextRun run;
  run.text = text;
  run.fontStyle = fontStyle;
  run.fontSize = static_cast<float>(fontSize);
  run.color = DrawColor(context.alpha);
  run.alignment = alignment;
  run.wrap = wrap;
  run.lineSpacing = lineSpacing;
  run.rect = rt->rect();
  run.toList = transform().localToWorldMatrix();
  // The absolute value keeps the scale positive for a mirrored element.
  run.pixelScale = std::fabs(transform().lossyScale().x) * context.pixelsPerWorldUnit;
  list.AddText(std::move(run));
}

}  // namespace gz
