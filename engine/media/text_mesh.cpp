/*
 * Each setter compares first, then stores the value and calls Changed, so the version moves only
 * when something differs and repeating a value asks for no new layout.
 */
#include "engine/media/text_mesh.h"

namespace gz {

void TextMesh::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Changed();
}

void TextMesh::SetFont(std::string family) {
  if (family == font_) return;
  font_ = std::move(family);
  Changed();
}

void TextMesh::SetFontSize(int size) {
  // Clamped before the comparison, so -5 on a size that is already 0 is no change.
  if (size < 0) size = 0;
  if (size == font_size_) return;
  font_size_ = size;
  Changed();
}

void TextMesh::SetCharacterSize(float size) {
  if (size == character_size_) return;
  character_size_ = size;
  Changed();
}

void TextMesh::SetLineSpacing(float spacing) {
  if (spacing == line_spacing_) return;
  line_spacing_ = spacing;
  Changed();
}

void TextMesh::SetColor(Color c) {
  // Alpha is compared too, so a fade alone moves the version.
  if (c.r == color_.r && c.g == color_.g && c.b == color_.b && c.a == color_.a) return;
  color_ = c;
  Changed();
}

void TextMesh::SetAnchor(TextAnchor a) {
  if (a == anchor_) return;
  anchor_ = a;
  Changed();
}

void TextMesh::SetAlignment(TextAlignment a) {
  if (a == alignment_) return;
  alignment_ = a;
  Changed();
}

}  // namespace gz
