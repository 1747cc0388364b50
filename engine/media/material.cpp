/*
 * Stores a material's properties in four name-to-value lists, one per type, and keeps its shader
 * kind and draw queue consistent with them. Setters find a property by name, overwrite it or
 * append it, and then raise the version that tells a renderer to rebind. The shader kind decides
 * which colour property is the main one and which queue applies until a caller sets one. Getters
 * never add a property; a missing one yields a fallback value.
 */
#include "engine/media/material.h"

#include <algorithm>

#include "engine/core/log.h"

namespace gz {

namespace {

// A linear search that returns a pointer into the vector. Appending to the same list may
// reallocate it and leave the pointer dangling, so use it before anything is added.
template <class T>
T* FindIn(std::vector<std::pair<std::string, T>>& list, std::string_view name) {
  for (auto& [key, value] : list)
    if (key == name) return &value;
  return nullptr;
}
template <class T>
const T* FindIn(const std::vector<std::pair<std::string, T>>& list, std::string_view name) {
  for (auto& [key, value] : list)
    if (key == name) return &value;
  return nullptr;
}
// Appends only after a failed search, which keeps names unique within a list. Overwriting leaves
// the property at its old position, so the order of first insertion is preserved.
template <class T>
void SetIn(std::vector<std::pair<std::string, T>>& list, std::string_view name, T value) {
  if (T* v = FindIn(list, name)) {
    *v = std::move(value);
  } else {
    list.emplace_back(std::string(name), std::move(value));
  }
}

int DefaultQueue(ShaderKind kind) {
  switch (kind) {
    case ShaderKind::ToonLit:
    case ShaderKind::Unlit:
      return RenderQueue::Geometry;
    case ShaderKind::TintedTransparent:
    case ShaderKind::Additive:
    case ShaderKind::Particle:
    case ShaderKind::UI:
    case ShaderKind::Text:
      return RenderQueue::Transparent;
  }
  // Reached only by a value outside the enum. A new kind needs its own case above, or it is drawn
  // with the opaque geometry.
  return RenderQueue::Geometry;
}

// The kinds that tint with "_TintColor" rather than "_Color".
bool Tints(ShaderKind kind) {
  // AddDefaults and both colour shortcuts depend on this answer, so the property they use is the
  // one created for the kind.
  return kind == ShaderKind::TintedTransparent || kind == ShaderKind::Additive ||
         kind == ShaderKind::Particle;
}

// Only logs; the getter that calls it still returns its fallback.
void Missing(const Material& m, const char* type, std::string_view name) {
  Log::Warning("Material '" + m.name + "' has no " + type + " property \"" + std::string(name) +
               "\"; set it first or check the name");
}

}  // namespace

const char* ShaderKindName(ShaderKind kind) {
  switch (kind) {
    case ShaderKind::ToonLit: return "ToonLit";
    case ShaderKind::Unlit: return "Unlit";
    case ShaderKind::TintedTransparent: return "TintedTransparent";
    case ShaderKind::Additive: return "Additive";
    case ShaderKind::Particle: return "Particle";
    case ShaderKind::UI: return "UI";
    case ShaderKind::Text: return "Text";
  }
  return "Unknown";
}

Material::Material(ShaderKind shader, std::string material_name)
    : name(std::move(material_name)), shader_(shader), render_queue_(DefaultQueue(shader)) {
  AddDefaults();
}

// Textures are shared with the source, since only their pointers are copied. A queue set by hand
// carries over as well. The version restarts at 1, so version numbers can be compared only within
// one material, not between a source and its copy.
std::shared_ptr<Material> Material::Instance(const Material& source) {
  auto copy = std::make_shared<Material>(source);
  copy->name = source.name + " (Instance)";
  copy->version_ = 1;
  return copy;
}

// Fills gaps and never overwrites, so it can run again after a change of shader. Going from
// ToonLit to Additive adds "_TintColor" at its default and keeps "_Color" with its value. It
// leaves the version to the caller.
void Material::AddDefaults() {
  if (Tints(shader_)) {
    // Mid grey at half alpha: what tinted shaders start with, so an untinted glow shows as such.
    if (!HasColor("_TintColor")) colors_.emplace_back("_TintColor", Color(0.5f, 0.5f, 0.5f, 0.5f));
  } else {
    if (!HasColor("_Color")) colors_.emplace_back("_Color", Color::White());
  }
  if (!HasTexture("_MainTex")) textures_.emplace_back("_MainTex", TextureSlot{});
}

void Material::SetShader(ShaderKind kind) {
  shader_ = kind;
  // A queue chosen by a caller survives: after SetRenderQueue(3000), switching to Unlit stays at
  // 3000 instead of moving to 2000.
  if (!queue_set_) render_queue_ = DefaultQueue(kind);
  AddDefaults();
  ++version_;
}

void Material::SetRenderQueue(int queue) {
  render_queue_ = queue;
  // Set even when the queue equals the kind's default, and no method here clears it again.
  queue_set_ = true;
  ++version_;
}

// ---- Colours -----------------------------------------------------------------------------

bool Material::HasColor(std::string_view n) const { return FindIn(colors_, n) != nullptr; }

Color Material::GetColor(std::string_view n) const {
  if (const Color* c = FindIn(colors_, n)) return *c;
  Missing(*this, "colour", n);
  return Color::Clear();
}

void Material::SetColor(std::string_view n, Color value) {
  SetIn(colors_, n, value);
  // Raised even if the new value equals the old one, so setting a colour every frame also causes a
  // rebind every frame.
  ++version_;
}

Color Material::color() const { return GetColor(Tints(shader_) ? "_TintColor" : "_Color"); }
// The named overload does the storing and raises the version, so this one must not raise it again.
void Material::SetColor(Color value) { SetColor(Tints(shader_) ? "_TintColor" : "_Color", value); }

// ---- Floats and ints ---------------------------------------------------------------------

bool Material::HasFloat(std::string_view n) const { return FindIn(floats_, n) != nullptr; }

// Each type has its own list, so a value stored with SetInt is not found here, even under the same
// name.
float Material::GetFloat(std::string_view n) const {
  if (const float* f = FindIn(floats_, n)) return *f;
  Missing(*this, "float", n);
  return 0.0f;
}

void Material::SetFloat(std::string_view n, float value) {
  SetIn(floats_, n, value);
  ++version_;
}

bool Material::HasInt(std::string_view n) const { return FindIn(ints_, n) != nullptr; }

int Material::GetInt(std::string_view n) const {
  if (const int* i = FindIn(ints_, n)) return *i;
  Missing(*this, "int", n);
  return 0;
}

void Material::SetInt(std::string_view n, int value) {
  SetIn(ints_, n, value);
  ++version_;
}

// ---- Textures ----------------------------------------------------------------------------

Material::TextureSlot* Material::FindTexture(std::string_view n) { return FindIn(textures_, n); }
const Material::TextureSlot* Material::FindTexture(std::string_view n) const {
  return FindIn(textures_, n);
}

bool Material::HasTexture(std::string_view n) const { return FindTexture(n) != nullptr; }

std::shared_ptr<Texture> Material::GetTexture(std::string_view n) const {
  const TextureSlot* slot = FindTexture(n);
  // Null means either that the property is missing or that its texture is unset; HasTexture tells
  // the two apart.
  return slot ? slot->texture : nullptr;
}

void Material::SetTexture(std::string_view n, std::shared_ptr<Texture> texture) {
  if (TextureSlot* slot = FindTexture(n)) {
    // Only the texture is replaced, so the slot's offset and scale survive a swap. Passing null
    // empties the slot but keeps the property.
    slot->texture = std::move(texture);
  } else {
    textures_.emplace_back(std::string(n), TextureSlot{std::move(texture)});
  }
  ++version_;
}

Vec2 Material::GetTextureOffset(std::string_view n) const {
  const TextureSlot* slot = FindTexture(n);
  return slot ? slot->offset : Vec2{0, 0};
}

Vec2 Material::GetTextureScale(std::string_view n) const {
  const TextureSlot* slot = FindTexture(n);
  return slot ? slot->scale : Vec2{1, 1};
}

void Material::SetTextureOffset(std::string_view n, Vec2 offset) {
  // Placement may be set before any texture exists; the new slot holds a null texture. The lookup
  // is repeated afterwards because appending can move the slots, and it cannot fail by then.
  if (!FindTexture(n)) textures_.emplace_back(std::string(n), TextureSlot{});
  FindTexture(n)->offset = offset;
  ++version_;
}

void Material::SetTextureScale(std::string_view n, Vec2 scale) {
  if (!FindTexture(n)) textures_.emplace_back(std::string(n), TextureSlot{});
  FindTexture(n)->scale = scale;
  ++version_;
}

// ---- Any kind ----------------------------------------------------------------------------

bool Material::HasProperty(std::string_view n) const {
  return HasColor(n) || HasFloat(n) || HasInt(n) || HasTexture(n);
}

// Same names are overwritten, new ones appended, and properties that only this material has are
// left alone. Texture slots are copied whole, so offset, scale and even a null texture replace
// what was here. Name and queue stay unchanged, and the version rises once for the whole copy.
void Material::CopyPropertiesFrom(const Material& other) {
  for (const auto& [k, v] : other.colors_) SetIn(colors_, k, v);
  for (const auto& [k, v] : other.floats_) SetIn(floats_, k, v);
  for (const auto& [k, v] : other.ints_) SetIn(ints_, k, v);
  for (const auto& [k, v] : other.textures_) SetIn(textures_, k, v);
  ++version_;
}

}  // namespace gz
