#include "engine/backend/gl/shaders.h"

#include <algorithm>
#include <array>
#include <string>

namespace gz::gl {

namespace {

// Meshes: position, normal, uv, colour; lit and unlit surfaces share it. Built with TOON, it also
// works out the toon terms per vertex: how far N·L is into the terminator's soft step and how far
// the facing is into the rim's. Both are linear in those dot products, so interpolating them is as
// good as computing them per pixel from an interpolated normal on meshes this finely sampled, and
// each fragment then reads two numbers instead of a position and a normal it would have to
// renormalise. On a software rasteriser (and a cheap tablet's GPU) every varying costs per
// triangle and per pixel, which made the toon stage a third of the workshop's frame.
constexpr std::string_view kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_view_projection;
uniform vec4 _MainTex_ST;  // texture placement: xy scale, zw offset
out vec2 v_uv;
out vec4 v_color;
#ifdef TOON
uniform mat3 u_normal_matrix;
uniform float _ToonThreshold;
uniform float _ToonSoftness;
uniform float _RimWidth;
uniform vec3 u_light_direction;
uniform vec3 u_camera_position;
out vec2 v_steps;  // the terminator's and the rim's soft steps, 0–1 once clamped
#endif
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
  v_color = a_color;
  gl_Position = u_view_projection * world;
#ifdef TOON
  vec3 n = normalize(u_normal_matrix * a_normal);
  float facing = dot(n, normalize(u_camera_position - world.xyz));
  float soft = max(_ToonSoftness, 0.001);
  float rim_width = max(_RimWidth, 0.001);
  // A surface turned away from the eye (facing < 0) steps past 1 and is clamped there, as it
  // would be if facing were clamped at 0 first.
  v_steps = vec2((dot(n, normalize(-u_light_direction)) - _ToonThreshold + soft) * 0.5 / soft,
                 (rim_width - facing) / rim_width);
#endif
}
)";

// Two soft bands (lit and shadow, the shadow tinted rather than darkened to grey) read as a drawn
// cartoon; the rim on the silhouette keeps a skin-coloured head from melting into the backdrop.
// Built with TEXTURED for materials with a picture; without, it skips a fetch per pixel that
// would only multiply by the white texture's one. The bands' light is worked out from uniforms
// here rather than handed down per vertex: a flat varying still costs set-up on every triangle.
constexpr std::string_view kToonLitFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_steps;
uniform vec3 _ShadowColor;
uniform vec4 _RimColor;
uniform vec3 u_light_color;
uniform vec3 u_ambient_color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
layout(location = 0) out vec4 o_color;
void main() {
#ifdef TEXTURED
  vec4 albedo = _Color * texture(_MainTex, v_uv) * v_color;
#else
  vec4 albedo = _Color * v_color;
#endif
  vec2 t = clamp(v_steps, 0.0, 1.0);
  vec2 s = t * t * (3.0 - 2.0 * t);  // smoothsteps across the terminator and into the rim
  vec3 band_dark = u_ambient_color + u_light_color * _ShadowColor;
  vec3 band_lift = u_light_color * (vec3(1.0) - _ShadowColor);
  vec3 color = albedo.rgb * (band_dark + band_lift * s.x);
  // The rim is stronger on the lit side, as a back light catching the edge would be.
  color += _RimColor.rgb * (_RimColor.a * s.y * (0.4 + 0.6 * s.x));
  o_color = vec4(color, albedo.a);
}
)";

constexpr std::string_view kUnlitFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
layout(location = 0) out vec4 o_color;
void main() {
#ifdef TEXTURED
  o_color = _Color * texture(_MainTex, v_uv) * v_color;
#else
  o_color = _Color * v_color;
#endif
}
)";

// Tinted transparent and additive compute the same colour; the blend state makes the difference.
constexpr std::string_view kTintedFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _TintColor;
layout(location = 0) out vec4 o_color;
void main() {
  o_color = _TintColor * texture(_MainTex, v_uv) * v_color;
}
)";

// Particles arrive as four vertices per particle that all carry its centre; the vertex shader
// spreads them into a quad facing the camera, so the CPU never rotates a corner.
constexpr std::string_view kParticlesVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_view_projection;
uniform vec3 u_camera_right;
uniform vec3 u_camera_up;
out vec2 v_uv;
out vec4 v_color;
void main() {
  float size = a_normal.x;
  float angle = a_normal.y;
  vec2 corner = (a_uv - 0.5) * size;
  float c = cos(angle), s = sin(angle);
  corner = vec2(c * corner.x - s * corner.y, s * corner.x + c * corner.y);
  vec3 world = a_position + u_camera_right * corner.x + u_camera_up * corner.y;
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_view_projection * vec4(world, 1.0);
}
)";

constexpr std::string_view kParticlesFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _TintColor;
layout(location = 0) out vec4 o_color;
void main() {
  o_color = _TintColor * texture(_MainTex, v_uv) * v_color;
}
)";

// UI and text: quads already in the canvas's space, many to a draw call.
constexpr std::string_view kUiVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_view_projection;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";

constexpr std::string_view kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
layout(location = 0) out vec4 o_color;
void main() {
  o_color = texture(_MainTex, v_uv) * v_color;
}
)";

constexpr std::string_view kTextVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in float a_glyph_kind;
uniform mat4 u_view_projection;
out vec2 v_uv;
out vec4 v_color;
out float v_glyph_kind;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_glyph_kind = a_glyph_kind;
  gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";

// The glyph atlas holds premultiplied alpha (so filtering never darkens an emoji's edge): a mask
// glyph's coverage is its alpha; a colour glyph is un-premultiplied here and keeps its own colours,
// taking only the text's opacity. The output is straight alpha, like every other UI shader.
constexpr std::string_view kTextFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
in float v_glyph_kind;
uniform sampler2D _MainTex;
layout(location = 0) out vec4 o_color;
void main() {
  vec4 t = texture(_MainTex, v_uv);
  if (v_glyph_kind > 0.5) {
    o_color = vec4(t.rgb / max(t.a, 1.0 / 255.0), t.a * v_color.a);
  } else {
    o_color = vec4(v_color.rgb, v_color.a * t.a);
  }
}
)";

// The batched UI: images, sliced panels and text of a whole canvas in as few draws as possible.
// Each vertex names one of eight texture units and what its texel means, so quads with different
// pictures and glyphs share a draw call. ES 3.00 indexes sampler arrays only with constants,
// hence the chain of branches; textureGrad with derivatives taken outside them keeps the
// sampling well defined in the non-uniform branches.
constexpr std::string_view kUiBatchVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec2 a_slot_kind;
uniform mat4 u_view_projection;
out vec2 v_uv;
out vec4 v_color;
flat out int v_slot;
flat out int v_kind;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_slot = int(a_slot_kind.x * 255.0 + 0.5);
  v_kind = int(a_slot_kind.y * 255.0 + 0.5);
  gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";

// The source with `name` defined (after the version line, which must come first).
std::string WithDefine(std::string_view source, std::string_view name) {
  const size_t line = source.find('\n') + 1;
  return std::string(source.substr(0, line)) + "#define " + std::string(name) + "\n" + std::string(source.substr(line));
}

// The chain has only as many links as the batch has textures: a SIMD rasteriser (llvmpipe, and
// many a tablet's GPU with it) runs every branch of it for every pixel, so eight links would cost
// eight texture fetches per pixel of a panel that uses one picture.
std::string UiBatchFragment(int slots) {
  std::string s =
      "#version 300 es\n"
      "precision mediump float;\n"
      "in vec2 v_uv;\n"
      "in vec4 v_color;\n"
      "flat in int v_slot;\n"
      "flat in int v_kind;\n";
  for (int i = 0; i < slots; ++i) s += "uniform sampler2D u_tex" + std::to_string(i) + ";\n";
  s += "layout(location = 0) out vec4 o_color;\n"
       "void main() {\n"
       "  vec2 dx = dFdx(v_uv), dy = dFdy(v_uv);\n"
       "  vec4 t;\n";
  for (int i = 0; i < slots; ++i) {
    const std::string n = std::to_string(i);
    s += i == 0 ? "  " : "  else ";
    if (i + 1 < slots) s += "if (v_slot == " + n + ") ";
    s += "t = textureGrad(u_tex" + n + ", v_uv, dx, dy);\n";
  }
  s += "  if (v_kind == 1) {\n"
       "    o_color = vec4(v_color.rgb, v_color.a * t.a);\n"
       "  } else if (v_kind == 2) {\n"
       "    o_color = vec4(t.rgb / max(t.a, 1.0 / 255.0), t.a * v_color.a);\n"
       "  } else {\n"
       "    o_color = t * v_color;\n"
       "  }\n"
       "}\n";
  return s;
}

std::string_view ToonVertex() {
  static const std::string vertex = WithDefine(kMeshVertex, "TOON");
  return vertex;
}

}  // namespace

const ShaderSource& ToonLitShader() {
  static const std::string fragment = WithDefine(kToonLitFragment, "TEXTURED");
  static const ShaderSource s{"ToonLit", ToonVertex(), fragment};
  return s;
}
const ShaderSource& ToonLitUntexturedShader() {
  static const ShaderSource s{"ToonLitUntextured", ToonVertex(), kToonLitFragment};
  return s;
}
const ShaderSource& UnlitShader() {
  static const std::string fragment = WithDefine(kUnlitFragment, "TEXTURED");
  static const ShaderSource s{"Unlit", kMeshVertex, fragment};
  return s;
}
const ShaderSource& UnlitUntexturedShader() {
  static const ShaderSource s{"UnlitUntextured", kMeshVertex, kUnlitFragment};
  return s;
}
const ShaderSource& TintedTransparentShader() {
  static const ShaderSource s{"TintedTransparent", kMeshVertex, kTintedFragment};
  return s;
}
const ShaderSource& AdditiveShader() {
  static const ShaderSource s{"Additive", kMeshVertex, kTintedFragment};
  return s;
}
const ShaderSource& ParticlesShader() {
  static const ShaderSource s{"Particles", kParticlesVertex, kParticlesFragment};
  return s;
}
const ShaderSource& UiShader() {
  static const ShaderSource s{"Ui", kUiVertex, kUiFragment};
  return s;
}
const ShaderSource& UiBatchShader(int slots) {
  static const auto sources = [] {
    struct Built {
      std::string name, fragment;
    };
    std::array<Built, kUiBatchTextureSlots> built;
    for (int i = 0; i < kUiBatchTextureSlots; ++i) {
      Built& b = built[static_cast<size_t>(i)];
      b.name = "UiBatch" + std::to_string(i + 1);
      b.fragment = UiBatchFragment(i + 1);
    }
    return built;
  }();
  static const auto views = [] {
    std::array<ShaderSource, kUiBatchTextureSlots> v;
    for (size_t i = 0; i < v.size(); ++i) v[i] = {sources[i].name, kUiBatchVertex, sources[i].fragment};
    return v;
  }();
  return views[static_cast<size_t>(std::clamp(slots, 1, kUiBatchTextureSlots) - 1)];
}
const ShaderSource& TextShader() {
  static const ShaderSource s{"Text", kTextVertex, kTextFragment};
  return s;
}

}  // namespace gz::gl
