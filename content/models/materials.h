#pragma once
// The few materials the characters are drawn with. Colour mostly comes from the meshes' vertex
// colours (the shaders multiply them in), so one material serves many parts.
//
//   kind         | for
//   -------------+---------------------------------------------------------------
//   Toon         | skin, eyes, lids, hair, clothes: two soft light bands and a rim
//   Flat         | the iris, the drag points, the backdrop: bright, no shading
//   Glow         | see-through overlays (the mouth-shape rings), by "_TintColor"

#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/media/material.h"
#include "engine/media/texture.h"

namespace grimzel::models {

std::shared_ptr<gz::Material> Toon(std::string name, gz::Color color = gz::Color::White(),
                                   std::shared_ptr<gz::Texture> texture = nullptr);
// Toon with a cool, pale shadow band: for whites (the eyes), which a warm shadow would bruise.
std::shared_ptr<gz::Material> ToonWhite(std::string name, gz::Color color);
// Toon whose rim light is a faint glow of the part's own colour instead of white: for a part a
// stretch turns side-on across its face (the nose pulled long), where the white rim, meant for
// the outline, would spread over the whole part and wash it pale.
std::shared_ptr<gz::Material> ToonOwnRim(std::string name, gz::Color part_color);
std::shared_ptr<gz::Material> Flat(std::string name, gz::Color color = gz::Color::White(),
                                   std::shared_ptr<gz::Texture> texture = nullptr);
std::shared_ptr<gz::Material> Glow(std::string name, gz::Color tint);
// Toon for hair: the hair meshes are pale, so the material's colour (and texture, along each
// strand from root to tip) is the hair's colour whatever the style.
std::shared_ptr<gz::Material> Hair(std::string name, gz::Color color,
                                   std::shared_ptr<gz::Texture> texture = nullptr);

}  // namespace grimzel::models
