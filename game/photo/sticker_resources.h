#pragma once
// The sprites stored under a resource path ("Textures/stickers/Animals"), as the editor loads
// them. Content registers what each path holds; the pictures are made on the first load of a
// path and kept, so a workshop scene opened again reuses them instead of drawing them twice.
//
//   RegisterStickerFolder("Textures/stickers/Emojis", {U"😀", U"😎"}, 256);
//   std::span sprites = LoadAllStickerSprites("Textures/stickers/Emojis");

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/sprite.h"

namespace grimzel {

// Each entry an emoji (one code point or a sequence), drawn `pixel_size` a side. Registering a
// path again replaces what it holds (its pictures are drawn again at the next load).
void RegisterStickerFolder(std::string path, std::vector<std::u32string> emoji, int pixel_size);

// The folder's sprites in registration order; empty for a path nobody registered. An emoji the
// font cannot draw is left out with the font's warning, so one bad entry costs one sticker.
const std::vector<std::shared_ptr<gz::Sprite>>& LoadAllStickerSprites(std::string_view path);

// Drops every drawn picture (the benchmark measures a cold load with it); registrations stay.
void ForgetStickerSprites();

}  // namespace grimzel
