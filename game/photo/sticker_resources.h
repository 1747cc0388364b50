#pragma once
// The sprites stored under a resource path ("Textures/stickers/Animals"), as the editor loads
// them. Content registers what each path holds. Loading a path hands out its sprites at once,
// still blank; a folder's pictures are drawn the first time one of them is about to be seen (its
// page opens, or one of its stickers is placed), so the editor's start never waits for nine
// folders of emoji. Drawn pictures are kept: a workshop scene opened again reuses them.
//
//   RegisterStickerFolder("Textures/stickers/Emojis", {U"😀", U"😎"}, 256);
//   const auto& sprites = LoadAllStickerSprites("Textures/stickers/Emojis");  // blank
//   DrawStickerFolder("Textures/stickers/Emojis");                            // now drawn

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/sprite.h"

namespace grimzel {

// Each entry an emoji (one code point or a sequence), drawn `pixel_size` a side. Registering a
// path again replaces what it holds.
void RegisterStickerFolder(std::string path, std::vector<std::u32string> emoji, int pixel_size);

// The folder's sprites in registration order, the same ones at every call; empty for a path
// nobody registered. An emoji the font has no picture for is left out, so one bad entry costs one
// sticker.
const std::vector<std::shared_ptr<gz::Sprite>>& LoadAllStickerSprites(std::string_view path);

// Draws the folder's pictures into its sprites if they are still blank.
void DrawStickerFolder(std::string_view path);
// The same for the folder that holds this sprite (nothing for a sprite of no folder).
void DrawStickerFolderOf(const gz::Sprite* sprite);

// Forgets every sprite (the benchmark measures a cold library with it); registrations stay.
void ForgetStickerSprites();

}  // namespace grimzel
