/*
 * Loads one folder per frame, then idles once next_ passes the last.
 */
#include "game/flow/library_warmup.h"

#include "game/photo/sticker_resources.h"

namespace grimzel {

void LibraryWarmup::Update() {
  if (next_ >= Paths.size()) return;
  LoadAllStickerSprites(Paths[next_++]);
}

}  // namespace grimzel
