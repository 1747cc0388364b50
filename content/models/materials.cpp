/*
 * Each call builds a new material, so recolouring one result leaves the others alone. The toon
 * variants go through Toon and then adjust single colours, so a change to its defaults reaches
 * them too.
 */
#include "content/models/materials.h"

namespace grimzel::models {

std::shared_ptr<gz::Material> Toon(std::string name, gz::Color color,
                                   std::shared_ptr<gz::Texture> texture) {
  auto m = std::make_shared<gz::Material>(gz::ShaderKind::ToonLit, std::move(name));
  m->SetColor("_Color", color);
  // A warm, light shadow band: the characters stay soft and friendly on their dark side.
  m->SetColor("_ShadowColor", {0.8f, 0.68f, 0.74f, 1.0f});
  // A null texture leaves the material's main texture as constructed.
  if (texture) m->SetMainTexture(std::move(texture));
  return m;
}

std::shared_ptr<gz::Material> ToonWhite(std::string name, gz::Color color) {
  auto m = Toon(std::move(name), color);
  // Overwrites the warm band Toon has just set, so it has to come after that call.
  m->SetColor("_ShadowColor", {0.86f, 0.88f, 0.95f, 1.0f});
  return m;
}

std::shared_ptr<gz::Material> ToonOwnRim(std::string name, gz::Color part_color) {
  // The main colour stays white here: part_color reaches only the rim, with its alpha replaced by
  // 0.12.
  auto m = Toon(std::move(name));
  m->SetColor("_RimColor", {part_color.r, part_color.g, part_color.b, 0.12f});
  return m;
}

std::shared_ptr<gz::Material> Flat(std::string name, gz::Color color,
                                   std::shared_ptr<gz::Texture> texture) {
  auto m = std::make_shared<gz::Material>(gz::ShaderKind::Unlit, std::move(name));
  m->SetColor("_Color", color);
  if (texture) m->SetMainTexture(std::move(texture));
  return m;
}

std::shared_ptr<gz::Material> Glow(std::string name, gz::Color tint) {
  auto m = std::make_shared<gz::Material>(gz::ShaderKind::TintedTransparent, std::move(name));
  m->SetColor("_TintColor", tint);
  return m;
}

std::shared_ptr<gz::Material> Hair(std::string name, gz::Color color,
                                   std::shared_ptr<gz::Texture> texture) {
  // A null texture passes straight through, leaving the hair coloured by `color` alone.
  return Toon(std::move(name), color, std::move(texture));
}

}  // namespace grimzel::models
