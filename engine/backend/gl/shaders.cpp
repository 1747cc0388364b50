#include "engine/backend/gl/shaders.h"

namespace gz::gl {

namespace {

// Meshes: position, normal, uv, colour; lit and unlit surfaces share it.
constexpr std::string_view kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_view_projection;
uniform mat3 u_normal_matrix;
uniform vec4 _MainTex_ST;  // texture placement: xy scale, zw offset
out vec3 v_world_position;
out vec3 v_world_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_world_position = world.xyz;
  v_world_normal = u_normal_matrix * a_normal;
  v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
  v_color = a_color;
  gl_Position = u_view_projection * world;
}
)";

// Two soft bands (lit and shadow, the shadow tinted rather than darkened to grey) read as a drawn
// cartoon; the rim on the silhouette keeps a skin-coloured head from melting into the backdrop.
constexpr std::string_view kToonLitFragment = R"(#version 300 es
precision mediump float;
in vec3 v_world_position;
in vec3 v_world_normal;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec3 _ShadowColor;
uniform float _ToonThreshold;
uniform float _ToonSoftness;
uniform vec4 _RimColor;
uniform float _RimWidth;
uniform vec3 u_light_direction;
uniform vec3 u_light_color;
uniform vec3 u_ambient_color;
uniform vec3 u_camera_position;
layout(location = 0) out vec4 o_color;
void main() {
  vec4 albedo = _Color * texture(_MainTex, v_uv) * v_color;
  vec3 n = normalize(v_world_normal);
  vec3 to_light = normalize(-u_light_direction);
  vec3 to_eye = normalize(u_camera_position - v_world_position);
  float ndl = dot(n, to_light);
  float soft = max(_ToonSoftness, 0.001);
  float lit = smoothstep(_ToonThreshold - soft, _ToonThreshold + soft, ndl);
  vec3 band = mix(_ShadowColor, vec3(1.0), lit);
  vec3 color = albedo.rgb * (u_ambient_color + u_light_color * band);
  float facing = 1.0 - max(dot(n, to_eye), 0.0);
  float rim = smoothstep(1.0 - max(_RimWidth, 0.001), 1.0, facing);
  // The rim is stronger on the lit side, as a back light catching the edge would be.
  color += _RimColor.rgb * (_RimColor.a * rim * (0.4 + 0.6 * lit));
  o_color = vec4(color, albedo.a);
}
)";

constexpr std::string_view kUnlitFragment = R"(#version 300 es
precision mediump float;
in vec3 v_world_position;
in vec3 v_world_normal;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
layout(location = 0) out vec4 o_color;
void main() {
  o_color = _Color * texture(_MainTex, v_uv) * v_color;
}
)";

// Tinted transparent and additive compute the same colour; the blend state makes the difference.
constexpr std::string_view kTintedFragment = R"(#version 300 es
precision mediump float;
in vec3 v_world_position;
in vec3 v_world_normal;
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

constexpr std::string_view kUiBatchFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
flat in int v_slot;
flat in int v_kind;
uniform sampler2D u_tex0;
uniform sampler2D u_tex1;
uniform sampler2D u_tex2;
uniform sampler2D u_tex3;
uniform sampler2D u_tex4;
uniform sampler2D u_tex5;
uniform sampler2D u_tex6;
uniform sampler2D u_tex7;
layout(location = 0) out vec4 o_color;
void main() {
  vec2 dx = dFdx(v_uv), dy = dFdy(v_uv);
  vec4 t;
  if (v_slot == 0) t = textureGrad(u_tex0, v_uv, dx, dy);
  else if (v_slot == 1) t = textureGrad(u_tex1, v_uv, dx, dy);
  else if (v_slot == 2) t = textureGrad(u_tex2, v_uv, dx, dy);
  else if (v_slot == 3) t = textureGrad(u_tex3, v_uv, dx, dy);
  else if (v_slot == 4) t = textureGrad(u_tex4, v_uv, dx, dy);
  else if (v_slot == 5) t = textureGrad(u_tex5, v_uv, dx, dy);
  else if (v_slot == 6) t = textureGrad(u_tex6, v_uv, dx, dy);
  else t = textureGrad(u_tex7, v_uv, dx, dy);
  if (v_kind == 1) {
    o_color = vec4(v_color.rgb, v_color.a * t.a);
  } else if (v_kind == 2) {
    o_color = vec4(t.rgb / max(t.a, 1.0 / 255.0), t.a * v_color.a);
  } else {
    o_color = t * v_color;
  }
}
)";

}  // namespace

const ShaderSource& ToonLitShader() {
  static const ShaderSource s{"ToonLit", kMeshVertex, kToonLitFragment};
  return s;
}
const ShaderSource& UnlitShader() {
  static const ShaderSource s{"Unlit", kMeshVertex, kUnlitFragment};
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
const ShaderSource& UiBatchShader() {
  static const ShaderSource s{"UiBatch", kUiBatchVertex, kUiBatchFragment};
  return s;
}
const ShaderSource& TextShader() {
  static const ShaderSource s{"Text", kTextVertex, kTextFragment};
  return s;
}

}  // namespace gz::gl
