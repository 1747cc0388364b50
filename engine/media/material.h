#pragma once
// Material: how a renderer draws — a shader kind and named properties ("_Color", "_TintColor",
// "_MainTex", "_isEraser"…) of four kinds: colour, float, int and texture. Names compare exactly.
//
// Renderers share materials through std::shared_ptr. A renderer's material() makes the
// renderer its own copy on first use (so tinting one bubble does not tint them all);
// sharedMaterial() is the one the renderer was given. See renderer.h.
//
//   auto glow = std::make_shared<gz::Material>(gz::ShaderKind::TintedTransparent, "Light");
//   glow->SetColor("_TintColor", {1, 1, 1, 0.5f});

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec.h"

namespace gz {

class Texture;

enum class ShaderKind : uint8_t {
  ToonLit,            // opaque, banded lighting: the characters and props; "_Color", "_MainTex"
  Unlit,              // opaque, no lighting; "_Color", "_MainTex"
  TintedTransparent,  // alpha blended; "_TintColor" (a lamp glow, bubbles), "_MainTex"
  Additive,           // added to what is behind; "_TintColor", "_MainTex"
  Particle,           // alpha blended camera-facing quads; "_TintColor", "_MainTex"
  UI,                 // canvas images; "_Color", "_MainTex"
  Text,               // glyph atlas coverage times "_Color"
};
const char* ShaderKindName(ShaderKind kind);

// Drawing order buckets: lower first. Queues from Transparent up are drawn back to front.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

class Material {
 public:
  // A material of that kind with the kind's default properties (see ShaderKind).
  explicit Material(ShaderKind shader = ShaderKind::ToonLit, std::string name = "Material");
  // A copy with the same properties, its own version counter and " (Instance)" after the name.
  static std::shared_ptr<Material> Instance(const Material& source);

  std::string name;

  // ---- Shader --------------------------------------------------------------------------
  ShaderKind shader() const { return shader_; }
  // Changes the kind and adds its default properties that are missing; keeps the others.
  void SetShader(ShaderKind kind);
  // The kind's queue unless one was set.
  int renderQueue() const { return render_queue_; }
  void SetRenderQueue(int queue);
  bool IsTransparent() const { return render_queue_ > 2500; }  // drawn after the opaque queues, back to front

  // ---- Colours ("_Color", "_TintColor"…) -------------------------------------------------
  bool HasColor(std::string_view name) const;
  // The colour, or transparent black (logged) when there is no such property.
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, Color value);  // adds the property when missing
  // Shortcut for "_Color", or "_TintColor" for the kinds that tint.
  Color color() const;
  void SetColor(Color value);

  // ---- Floats and ints -----------------------------------------------------------------
  bool HasFloat(std::string_view name) const;
  float GetFloat(std::string_view name) const;  // 0 (logged) when missing
  void SetFloat(std::string_view name, float value);
  bool HasInt(std::string_view name) const;
  int GetInt(std::string_view name) const;  // 0 (logged) when missing
  void SetInt(std::string_view name, int value);

  // ---- Textures ("_MainTex"…) --------------------------------------------------------------
  bool HasTexture(std::string_view name) const;
  // The texture, or null (a texture property may be unset; not logged).
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }
  // Placement of a texture: uv' = uv × scale + offset (default scale 1, offset 0).
  Vec2 GetTextureOffset(std::string_view name) const;
  Vec2 GetTextureScale(std::string_view name) const;
  void SetTextureOffset(std::string_view name, Vec2 offset);
  void SetTextureScale(std::string_view name, Vec2 scale);

  // ---- Any kind ------------------------------------------------------------------------
  bool HasProperty(std::string_view name) const;
  // Every property, in the order they were added: the renderer binds these, tools dump them.
  template <class T>
  using Properties = std::vector<std::pair<std::string, T>>;
  const Properties<Color>& colors() const { return colors_; }
  const Properties<float>& floats() const { return floats_; }
  const Properties<int>& ints() const { return ints_; }
  struct TextureSlot {
    std::shared_ptr<Texture> texture;
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};
  };
  const Properties<TextureSlot>& textures() const { return textures_; }
  // Every property of `other` copied into this one (the shader stays).
  void CopyPropertiesFrom(const Material& other);

  // ---- Bookkeeping ---------------------------------------------------------------------
  // Bumped on every change, so the renderer rebinds only what moved.
  uint64_t version() const { return version_; }

 private:
  void AddDefaults();
  TextureSlot* FindTexture(std::string_view name);
  const TextureSlot* FindTexture(std::string_view name) const;

  ShaderKind shader_;
  int render_queue_;
  bool queue_set_ = false;
  Properties<Color> colors_;
  Properties<float> floats_;
  Properties<int> ints_;
  Properties<TextureSlot> textures_;
  uint64_t version_ = 1;
};

}  // namespace gz
