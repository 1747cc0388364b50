#pragma once
// The renderer's GL programs and streams, made lazily with the context and dropped with it.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/gl/detail/ui_batches.h"
#include "engine/backend/gl/gl_device.h"
#include "engine/backend/gl/shaders.h"
#include "engine/core/log.h"
#include "engine/media/material.h"

namespace gz::gl::detail {

struct ParticleVertex {
  float position[3];
  float size_rotation[3];  // the shader's "normal": size, rotation, unused
  float corner[2];         // the shader's uv
  uint8_t color[4];
};

struct RendererPrograms {
  enum Id {
    kToon,
    kUnlit,
    kTinted,
    kParticles,
    kToonUntextured,
    kUnlitUntextured,
    kUi,
    kCount = kUi + kUiBatchTextureSlots
  };

  // Each program is built the first time something is drawn with it: a frame uses only some of
  // them, and a software rasteriser spends milliseconds compiling each. One that fails to build
  // stays invalid, so what it would draw is skipped.
  const Program& Get(int id) {
    if (!built_[id]) {
      built_[id] = true;
      programs_[id] = Build(id);
    }
    return programs_[id];
  }
  // Builds one program nothing has drawn with yet; false when every one is built.
  bool BuildNext() {
    for (int id = 0; id < kCount; ++id) {
      if (built_[id]) continue;
      Get(id);
      return true;
    }
    return false;
  }
  // Programs built so far (a program that failed to build counts: it is not tried again).
  int builds() const {
    return static_cast<int>(std::count(std::begin(built_), std::end(built_), true));
  }
  // The UI program with as many texture slots as the batch has textures.
  const Program& UiFor(int textures) {
    return Get(kUi + std::clamp(textures, 1, kUiBatchTextureSlots) - 1);
  }
  // The program that draws a material of this kind on a mesh, with or without its texture.
  int MeshProgram(ShaderKind kind, bool textured) const {
    switch (kind) {
      case ShaderKind::ToonLit:
        return textured ? kToon : kToonUntextured;
      case ShaderKind::TintedTransparent:
      case ShaderKind::Additive:
      case ShaderKind::Particle:
        return kTinted;
      case ShaderKind::Unlit:
      case ShaderKind::UI:
      case ShaderKind::Text:
        return textured ? kUnlit : kUnlitUntextured;
    }
    return kUnlit;
  }
  static bool SamplesTexture(int id) { return id != kToonUntextured && id != kUnlitUntextured; }

  Device* device = nullptr;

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

  void Abandon() {
    for (Program& p : programs_) p.Abandon();
    for (Buffer* b : {&ui_vertices, &ui_indices, &particle_vertices, &particle_indices}) b->Abandon();
    ui_va.Abandon();
    particle_va.Abandon();
  }

 private:
  Program Build(int id) {
    const ShaderSource& s = id >= kUi ? UiBatchShader(id - kUi + 1) : Source(id);
    Program program = device->CreateProgram(s.name, s.vertex, s.fragment);
    if (!program.Valid()) {
      Log::Warning("SceneRenderer: the shader '" + std::string(s.name) +
                   "' failed to build (see the error above); what it draws is skipped");
      return program;
    }
    if (id >= kUi) {
      static const char* const kSlots[] = {"u_tex0", "u_tex1", "u_tex2", "u_tex3",
                                           "u_tex4", "u_tex5", "u_tex6", "u_tex7"};
      static_assert(std::size(kSlots) >= kUiBatchTextureSlots);
      for (int i = 0; i <= id - kUi; ++i) program.SetInt(kSlots[i], i);
    } else if (SamplesTexture(id)) {
      program.SetInt(kPropMainTex, 0);
    }
    return program;
  }
  static const ShaderSource& Source(int id) {
    switch (id) {
      case kToon:
        return ToonLitShader();
      case kUnlit:
        return UnlitShader();
      case kTinted:
        return TintedTransparentShader();
      case kParticles:
        return ParticlesShader();
      case kToonUntextured:
        return ToonLitUntexturedShader();
      default:
        return UnlitUntexturedShader();
    }
  }

  Program programs_[kCount];
  bool built_[kCount] = {};
};

}  // namespace gz::gl::detail
