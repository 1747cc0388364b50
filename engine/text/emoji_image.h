#pragma once
// Pictures made from colour emoji, for icons and stickers.

#include <string_view>

#include "engine/image/image.h"

namespace gz {

// A square RGBA8 picture, `pixel_size` a side, straight alpha, with the emoji (a single code point
// or a sequence such as a flag or a skin-toned hand) scaled to fit and centred. Empty, with a
// warning, when the emoji font is missing or has no such emoji.
Image RenderEmojiImage(std::u32string_view codepoints, int pixel_size);
Image RenderEmojiImage(std::string_view utf8, int pixel_size);
Image RenderEmojiImage(char32_t codepoint, int pixel_size);
// Whether the emoji font has a picture for it, found without drawing it (for pictures drawn later).
bool HasEmojiImage(std::u32string_view codepoints);

}  // namespace gz
