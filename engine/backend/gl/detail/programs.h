#pragma once
// The renderer's GL programs and streams, made lazily with the context and dropped with it.

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/backend/gl/detail/ui_batches.h"
#include "engine/backend/gl/gl_device.h"
#include "engine/backend/gl/shaders.h"
#include "engine/media/material.h"

namespace gz::gl::detail {

struct ParticleVertex {
  float position[3];
  float size_rotation[3];  // the shader's "normal": size, rotation, unused
  float corner[2];         // the shader's uv
  uint8_t color[4];
};

struct RendererPrograms {
  Program toon, unlit, tinted, particles;
  Program toon_untextured, unlit_untextured;  // for materials without a _MainTex
  Program ui[kUiBatchTextureSlots];  // UI batches of 1 to 8 textures (shaders.h: UiBatchShader)

  // What each program last received, so an unchanged material or pass is not sent again.
  struct Sent {
    const Material* material = nullptr;
    uint64_t material_version = 0;
    uint64_t pass = 0;
  };
  std::unordered_map<GLuint, Sent> sent;

  // UI and text vertices of the frame (one upload each frame).
  Buffer ui_vertices, ui_indices;
  VertexArray ui_va;
  std::vector<UiBatchVertex> ui_sent_vertices;  // what the buffers hold
  std::vector<uint32_t> ui_sent_indices;
  // Particles of a camera pass: four vertices a particle, quads indexed from a fixed pattern.
  Buffer particle_vertices, particle_indices;
  VertexArray particle_va;
  uint32_t particle_quad_capacity = 0;
  std::vector<ParticleVertex> particle_scratch;

  // What draws when a renderer has no material.
  Material default_mesh{ShaderKind::ToonLit, "Default"};
  Material default_particles{ShaderKind::Particle, "Default-Particle"};

  RendererPrograms() { default_particles.SetColor("_TintColor", Color::White()); }

  bool Valid() const {
    for (const Program& p : ui)
      if (!p.Valid()) return false;
    return toon.Valid() && unlit.Valid() && tinted.Valid() && particles.Valid() && toon_untextured.Valid() &&
           unlit_untextured.Valid();
  }
  // The UI program with as many texture slots as the batch has textures.
  const Program& UiFor(int textures) const { return ui[std::clamp(textures, 1, kUiBatchTextureSlots) - 1]; }
  // The program that draws a material of this kind on a mesh, with or without its texture.
  const Program& ForMesh(ShaderKind kind, bool textured) const {
    switch (kind) {
      case ShaderKind::ToonLit: return textured ? toon : toon_untextured;
      case ShaderKind::TintedTransparent:
      case ShaderKind::Additive:
      case ShaderKind::Particle: return tinted;
      case ShaderKind::Unlit:
      case ShaderKind::UI:
      case ShaderKind::Text: return textured ? unlit : unlit_untextured;
    }
    return unlit;
  }
  void Abandon() {
    for (Program* p : {&toon, &unlit, &tinted, &particles, &toon_untextured, &unlit_untextured}) p->Abandon();
    for (Program& p : ui) p.Abandon();
    for (Buffer* b : {&ui_vertices, &ui_indices, &particle_vertices, &particle_indices}) b->Abandon();
    ui_va.Abandon();
    particle_va.Abandon();
  }
};

}  // namespace gz::gl::detail
