#pragma once
// Text: a UI label. The string is UTF-8 (emoji included); it is laid out inside the element's
// rectangle with the alignment, wrapped at the rectangle's width unless `wrap` is off. fontSize is
// in canvas units (a 1080-wide reference layout uses the sizes the art was made at). Drawn by the
// renderer from the game's font set; measured here through the same fonts.

#include <string>

#include "engine/text/font_set.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace gz {

class Text : public Graphic {
  GZ_COMPONENT(Text)
  Text() = default;
  explicit Text(std::string s) : text(std::move(s)) {}
  Text(const Text&) = default;

  std::string text;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Regular;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1.0f;

  // The width and height the whole text needs at its font size (unwrapped lines stay whole).
  Vec2 preferredSize() const override;
  float preferredWidth() const { return preferredSize().x; }
  float preferredHeight() const { return preferredSize().y; }

  void Draw(UiDrawList& list, const UiDrawContext& context) const override;
};

// ---- Fonts for measuring ------------------------------------------------------------------------
// The font set Text measures with. Whoever loads the game's fonts (the renderer) may hand its set
// over; otherwise one is loaded on first use. Null (no fonts on the machine) measures with a rough
// estimate of half an em per character and logs a warning once.
void SetUiFontSet(FontSet* fonts);
FontSet* UiFontSet();

}  // namespace gz
