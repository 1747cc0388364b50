#pragma once
// The GLSL ES 3.00 shaders of the renderer, as source strings, and the names they share with the
// rest of the engine.
//
// Uniforms that come from a material are named exactly like the material's properties ("_Color",
// "_MainTex", "_TintColor", ...), so a renderer sets a material's properties by name with no
// mapping table. Uniforms the renderer itself supplies start with "u_".
//
// | shader            | blend (gl::BlendMode) | colour                                               |
// |-------------------|-----------------------|------------------------------------------------------|
// | ToonLit           | Opaque                | _Color × _MainTex × vertex colour, two-band light + rim |
// | Unlit             | Opaque or Alpha       | _Color × _MainTex × vertex colour                    |
// | TintedTransparent | Alpha                 | _TintColor × _MainTex × vertex colour (alpha = opacity) |
// | Additive          | Additive              | _TintColor × _MainTex × vertex colour, added         |
// | Particles         | Alpha or Additive     | camera-facing quads; _TintColor × _MainTex × colour  |
// | Ui                | Alpha                 | _MainTex × vertex colour (batched quads)             |
// | Text              | Alpha                 | glyph atlas: masks tinted by vertex colour, colour glyphs as they are |
// | UiBatch           | Alpha                 | Ui and Text in one: up to eight textures, each vertex picks one and a kind |

#include <string_view>

#include "engine/math/color.h"

namespace gz::gl {

// ---- Vertex attribute locations (layout(location = N) in every vertex shader) --------------
inline constexpr unsigned kAttribPosition = 0;   // vec3
inline constexpr unsigned kAttribNormal = 1;     // vec3; Particles: x = size, y = rotation (radians)
inline constexpr unsigned kAttribUv = 2;         // vec2; Particles: the quad corner, (0, 0) to (1, 1)
inline constexpr unsigned kAttribColor = 3;      // vec4
inline constexpr unsigned kAttribGlyphKind = 4;  // float, Text only: 0 alpha-mask glyph, 1 colour glyph
inline constexpr unsigned kAttribSlotKind = 4;   // 2 × u8, UiBatch only: texture slot 0–7, kind (below)

// ---- UiBatch vertex kinds (what the sampled texel means) ------------------------------------
inline constexpr int kUiKindImage = 0;       // texture × vertex colour
inline constexpr int kUiKindMaskGlyph = 1;   // glyph coverage tinted by the vertex colour
inline constexpr int kUiKindColorGlyph = 2;  // premultiplied colour glyph, drawn as it is
inline constexpr int kUiBatchTextureSlots = 8;

// ---- Uniforms the renderer sets --------------------------------------------------------------
inline constexpr std::string_view kUniformModel = "u_model";                    // mat4, object to world
inline constexpr std::string_view kUniformViewProjection = "u_view_projection"; // mat4, world to clip
inline constexpr std::string_view kUniformNormalMatrix = "u_normal_matrix";     // mat3, inverse transpose of the model's 3×3
inline constexpr std::string_view kUniformCameraPosition = "u_camera_position"; // vec3, world
inline constexpr std::string_view kUniformCameraRight = "u_camera_right";       // vec3, world (Particles)
inline constexpr std::string_view kUniformCameraUp = "u_camera_up";             // vec3, world (Particles)
inline constexpr std::string_view kUniformLightDirection = "u_light_direction"; // vec3, the way the light travels
inline constexpr std::string_view kUniformLightColor = "u_light_color";         // vec3
inline constexpr std::string_view kUniformAmbientColor = "u_ambient_color";     // vec3

// ---- Material properties the shaders read ----------------------------------------------------
inline constexpr std::string_view kPropColor = "_Color";             // vec4
inline constexpr std::string_view kPropMainTex = "_MainTex";         // sampler2D on unit 0
inline constexpr std::string_view kPropMainTexSt = "_MainTex_ST";    // vec4, mesh shaders: uv scale (xy), offset (zw)
inline constexpr std::string_view kPropTintColor = "_TintColor";     // vec4, alpha = opacity
inline constexpr std::string_view kPropShadowColor = "_ShadowColor"; // vec3, ToonLit: the dark band's tint
inline constexpr std::string_view kPropToonThreshold = "_ToonThreshold";  // float, ToonLit: N·L where the bands meet
inline constexpr std::string_view kPropToonSoftness = "_ToonSoftness";    // float, ToonLit: half-width of the soft step
inline constexpr std::string_view kPropRimColor = "_RimColor";       // vec4, ToonLit: colour; alpha = strength
inline constexpr std::string_view kPropRimWidth = "_RimWidth";       // float, ToonLit: 0–1 of the silhouette

// What a toon material uses when it sets nothing: a soft terminator, a lilac shadow that keeps skin
// warm rather than grey, and a faint white rim so the head separates from the backdrop.
struct ToonDefaults {
  static constexpr Color kShadowColor{0.62f, 0.55f, 0.72f};
  static constexpr float kThreshold = 0.05f;
  static constexpr float kSoftness = 0.08f;
  static constexpr Color kRimColor{1.0f, 1.0f, 1.0f, 0.35f};
  static constexpr float kRimWidth = 0.35f;
};

struct ShaderSource {
  std::string_view name;
  std::string_view vertex;
  std::string_view fragment;
};

// ---- Sources -----------------------------------------------------------------------------------
// ToonLit and Unlit sample the material's _MainTex; their Untextured builds are for materials
// without one, and draw what the white texture would give.
const ShaderSource& ToonLitShader();
const ShaderSource& ToonLitUntexturedShader();
const ShaderSource& UnlitShader();
const ShaderSource& UnlitUntexturedShader();
const ShaderSource& TintedTransparentShader();
const ShaderSource& AdditiveShader();
const ShaderSource& ParticlesShader();
const ShaderSource& UiShader();
const ShaderSource& TextShader();
// The batched UI for batches of `slots` textures (1 to 8).
const ShaderSource& UiBatchShader(int slots = kUiBatchTextureSlots);

}  // namespace gz::gl
