#pragma once
// The shampoo bottle, drawn as a picture for the hair workshop's buttons: a round-shouldered
// bottle with a cap, white with soft shading so a button's colour tints it, and a pale label
// band that stays light enough to read as a label under any tint.

#include <memory>

#include "engine/media/sprite.h"

namespace grimzel::models {

// 128 x 192 texels, the bottle standing upright; made once.
std::shared_ptr<gz::Sprite> BottleSprite();

}  // namespace grimzel::models
