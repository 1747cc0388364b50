#pragma once
// The nine sticker folders of the screenshot editor, drawn from the colour emoji font: each
// folder's resource path, what a child finds in it, and the picture on its category button.
//
//   folder       | a child's world   | button
//   -------------+-------------------+--------
//   Standards    | hearts and stars  | a heart
//   Characters   | animals           | a dog
//   Emojis       | faces             | a grin
//   Doodles      | weather           | the sun
//   Writtings    | food              | a pizza
//   Props        | hats and glasses  | a top hat
//   Signs        | vehicles          | a car
//   Social       | sports            | a football
//   Splatters    | party             | a balloon

#include <string>
#include <vector>

namespace grimzel {

// A sticker picture's side in pixels: at scale 5 a sticker is 400 canvas units across, which a
// 1080-wide screen shows as about 400 pixels.
inline constexpr int kStickerPixels = 256;
// The canvas units a sticker is across at scale 1.
inline constexpr float kStickerSize = 80;

struct StickerFolder {
  const char* name;  // the folder's name under "Textures/stickers/"
  char32_t button;   // the category button's picture
  std::vector<std::u32string> stickers;
};

// The nine folders in load order.
const std::vector<StickerFolder>& StickerFolders();

// Registers every folder with the sticker resources (once; later calls do nothing).
void RegisterStickers();

}  // namespace grimzel
