#pragma once
// TextMesh: a line or a few lines of text standing in the 3D scene. Data only: the drawing
// backend lays the glyphs out from the FreeType atlas and draws them with the Text shader.
// Sizes: a glyph's em height is fontSize × characterSize / 10 world units (fontSize 0 reads as
// the font's default of 13), so characterSize scales a text without re-rasterising it.

#include <cstdint>
#include <string>

#include "engine/math/color.h"
#include "engine/media/renderer.h"

namespace gz {

enum class TextAnchor : uint8_t {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
enum class TextAlignment : uint8_t { Left, Center, Right };

class TextMesh : public Renderer {
  GZ_COMPONENT(TextMesh)
 public:
  TextMesh() = default;
  explicit TextMesh(std::string text) : text_(std::move(text)) {}

  RendererKind kind() const override { return RendererKind::Text; }

  // ---- Content -------------------------------------------------------------------------
  const std::string& text() const { return text_; }  // UTF-8; '\n' breaks lines
  void SetText(std::string text);
  // A font family known to the text backend ("Comic Neue"); empty: the default font.
  const std::string& font() const { return font_; }
  void SetFont(std::string family);

  // ---- Look ----------------------------------------------------------------------------
  int fontSize() const { return font_size_; }
  void SetFontSize(int size);
  float characterSize() const { return character_size_; }
  void SetCharacterSize(float size);
  float lineSpacing() const { return line_spacing_; }
  void SetLineSpacing(float spacing);
  Color color() const { return color_; }
  void SetColor(Color c);
  // Which point of the text block sits at the object's origin.
  TextAnchor anchor() const { return anchor_; }
  void SetAnchor(TextAnchor a);
  TextAlignment alignment() const { return alignment_; }
  void SetAlignment(TextAlignment a);

  // Bumped by every change, so the backend lays the text out again only then.
  uint64_t version() const { return version_; }
  // The backend reports the laid-out box here (local space) for culling and tools.
  void SetLayoutBounds(const Bounds& b) { layout_bounds_ = b; }
  Bounds localBounds() const override { return layout_bounds_; }

 private:
  void Changed() { ++version_; }

  std::string text_;
  std::string font_;
  int font_size_ = 0;
  float character_size_ = 1.0f;
  float line_spacing_ = 1.0f;
  Color color_ = Color::White();
  TextAnchor anchor_ = TextAnchor::UpperLeft;
  TextAlignment alignment_ = TextAlignment::Left;
  Bounds layout_bounds_;
  uint64_t version_ = 1;
};

}  // namespace gz
