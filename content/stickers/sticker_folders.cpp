/*
 * Holds the fixed table of sticker folders and hands it to the sticker resources. StickerFolders
 * builds the table on its first call and returns the same one after that. RegisterStickers walks
 * it once, giving each folder a path made of ScreenshotEditScript::kStickerPath and the folder's
 * name, so the order of the table is also the order of registration.
 */
#include "content/stickers/sticker_folders.h"

#include "game/photo/screenshot_edit_script.h"
#include "game/photo/sticker_resources.h"

namespace grimzel {

const std::vector<StickerFolder>& StickerFolders() {
  // Each row is the path name, the button's single code point, then the stickers as UTF-32
  // strings. A string lets a symbol such as U+2764 carry the U+FE0F selector that asks for its
  // colour form, which the one-character button field has no room for.
  static const std::vector<StickerFolder> folders = {
      {"Standards", U'\u2764',
       {U"\u2764\uFE0F", U"\U0001F496", U"\U0001F49C", U"\U0001F49A", U"\u2B50", U"\U0001F31F", U"\u2728",
        U"\U0001F4AB", U"\U0001F308", U"\U0001F380"}},
      {"Characters", U'\U0001F436',
       {U"\U0001F436", U"\U0001F431", U"\U0001F430", U"\U0001F98A", U"\U0001F43B", U"\U0001F43C", U"\U0001F438",
        U"\U0001F435", U"\U0001F984", U"\U0001F437", U"\U0001F981", U"\U0001F427"}},
      {"Emojis", U'\U0001F600',
       {U"\U0001F600", U"\U0001F602", U"\U0001F60D", U"\U0001F60E", U"\U0001F92A", U"\U0001F61C", U"\U0001F973",
        U"\U0001F607", U"\U0001F914", U"\U0001F631"}},
      {"Doodles", U'\u2600',
       {U"\u2600\uFE0F", U"\u26C5", U"\U0001F327\uFE0F", U"\u2744\uFE0F", U"\u26A1", U"\U0001F308", U"\u2601\uFE0F",
        U"\u26C4", U"\U0001F319", U"\U0001F32A\uFE0F"}},
      {"Writtings", U'\U0001F355',
       {U"\U0001F355", U"\U0001F366", U"\U0001F369", U"\U0001F353", U"\U0001F34C", U"\U0001F36A", U"\U0001F9C1",
        U"\U0001F349", U"\U0001F34E", U"\U0001F354"}},
      {"Props", U'\U0001F3A9',
       {U"\U0001F3A9", U"\U0001F451", U"\U0001F9E2", U"\U0001F453", U"\U0001F576\uFE0F", U"\U0001F393",
        U"\U0001F452", U"\U0001F97D", U"\U0001F380", U"\U0001F484"}},
      {"Signs", U'\U0001F697',
       {U"\U0001F697", U"\U0001F680", U"\u2708\uFE0F", U"\U0001F682", U"\U0001F6B2", U"\U0001F681", U"\u26F5",
        U"\U0001F692", U"\U0001F68C", U"\U0001F69C"}},
      {"Social", U'\u26BD',
       {U"\u26BD", U"\U0001F3C0", U"\U0001F3BE", U"\U0001F3C8", U"\u26BE", U"\U0001F3D3", U"\U0001F6F9",
        U"\U0001F3C6", U"\U0001F947", U"\U0001F3CA"}},
      {"Splatters", U'\U0001F388',
       {U"\U0001F388", U"\U0001F389", U"\U0001F381", U"\U0001F382", U"\U0001F38A", U"\U0001FA85", U"\U0001F9F8",
        U"\U0001F3B5", U"\U0001F36D", U"\U0001F3A0"}},
  };
  return folders;
}

void RegisterStickers() {
  // A static's initialiser runs once, on the first call, so the lambda does the registering and
  // later calls skip it.
  static const bool registered = [] {
    for (const StickerFolder& folder : StickerFolders())
      RegisterStickerFolder(std::string(ScreenshotEditScript::kStickerPath) + folder.name, folder.stickers,
                            kStickerPixels);
    return true;
  }();
  (void)registered;
}

}  // namespace grimzel
