#pragma once
// A thin layer over OpenGL ES 3.0: programs, textures, buffers, vertex arrays, framebuffers and the
// handful of state switches a renderer needs. Objects are move-only owners of their GL names and
// free them when they go; they must die while their context is current. Every call works on the
// context current on this thread.
//
// Images go up and come back bottom-up (row 0 is the bottom), which is also GL's order: no flips.
//
// Errors log (gz::Log::Error) with what failed and how to fix it, and return an invalid object
// (Valid() false) or false; drawing with an invalid object does nothing.

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/image/image.h"
#include "engine/math/color.h"
#include "engine/math/mat4.h"
#include "engine/math/vec.h"

namespace gz::gl {

// Owns one GL name; `Deleter` frees it. Moving hands the name over.
template <typename Deleter>
class GlName {
 public:
  GlName() = default;
  explicit GlName(GLuint id) : id_(id) {}
  GlName(GlName&& o) noexcept : id_(o.id_) { o.id_ = 0; }
  GlName& operator=(GlName&& o) noexcept {
    if (this != &o) {
      Reset();
      id_ = o.id_;
      o.id_ = 0;
    }
    return *this;
  }
  GlName(const GlName&) = delete;
  GlName& operator=(const GlName&) = delete;
  ~GlName() { Reset(); }
  void Reset() {
    if (id_) Deleter{}(id_);
    id_ = 0;
  }
  // Forgets the name without freeing it: for a lost context, whose names are already gone.
  void Abandon() { id_ = 0; }
  GLuint Id() const { return id_; }

 private:
  GLuint id_ = 0;
};

struct ProgramDeleter { void operator()(GLuint id) const { glDeleteProgram(id); } };
struct TextureDeleter { void operator()(GLuint id) const { glDeleteTextures(1, &id); } };
struct BufferDeleter { void operator()(GLuint id) const { glDeleteBuffers(1, &id); } };
struct VertexArrayDeleter { void operator()(GLuint id) const { glDeleteVertexArrays(1, &id); } };
struct FramebufferDeleter { void operator()(GLuint id) const { glDeleteFramebuffers(1, &id); } };
struct RenderbufferDeleter { void operator()(GLuint id) const { glDeleteRenderbuffers(1, &id); } };

// ---- Programs -----------------------------------------------------------------------------
class Program {
 public:
  bool Valid() const { return name_.Id() != 0; }
  GLuint Id() const { return name_.Id(); }
  const std::string& Name() const { return label_; }
  // Forgets the GL name without freeing it (its context is gone).
  void Abandon() {
    name_.Abandon();
    locations_.clear();
    types_.clear();
  }
  // The uniform's location (-1 when the program has none of that name; cached).
  GLint Location(std::string_view uniform) const;
  bool HasUniform(std::string_view uniform) const { return Location(uniform) >= 0; }
  // The uniform's GL type (GL_FLOAT_VEC3, GL_SAMPLER_2D...), or 0 when the program has none.
  GLenum UniformType(std::string_view uniform) const;
  // Setters bind the program first; a missing uniform is silently skipped, since the GLSL compiler
  // drops uniforms a shader does not use and materials carry properties for several shaders.
  void SetInt(std::string_view uniform, int v) const;
  void SetFloat(std::string_view uniform, float v) const;
  void SetVec2(std::string_view uniform, Vec2 v) const;
  void SetVec3(std::string_view uniform, Vec3 v) const;
  void SetVec4(std::string_view uniform, Vec4 v) const;
  // A vec4 uniform takes all four channels, a vec3 one the colour without alpha.
  void SetColor(std::string_view uniform, Color c) const;
  void SetMat4(std::string_view uniform, const Mat4& m) const;
  void SetMat3(std::string_view uniform, const float* column_major9) const;

 private:
  friend class Device;
  GlName<ProgramDeleter> name_;
  std::string label_;
  // Looked up by string_view without making a string: the renderer asks for every uniform it
  // sends, every frame.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  template <class V>
  using NameMap = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;
  mutable NameMap<GLint> locations_;
  mutable NameMap<GLenum> types_;  // filled on the first type query
};

// ---- Textures -----------------------------------------------------------------------------
struct TextureDef {
  bool linear = true;    // bilinear filtering; false for nearest (pixel art, exact tests)
  bool mipmaps = false;  // trilinear mip chain, rebuilt by every full upload
  bool repeat = false;   // wrap instead of clamping at the edges
};

class Texture {
 public:
  bool Valid() const { return name_.Id() != 0; }
  GLuint Id() const { return name_.Id(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  PixelFormat Format() const { return format_; }
  void Abandon() { name_.Abandon(); }

 private:
  friend class Device;
  GlName<TextureDeleter> name_;
  int width_ = 0, height_ = 0;
  PixelFormat format_ = PixelFormat::RGBA8;
  TextureDef def_;
};

// ---- Buffers and vertex layouts ------------------------------------------------------------
enum class BufferUsage { Static, Dynamic, Stream };

class Buffer {
 public:
  bool Valid() const { return name_.Id() != 0; }
  GLuint Id() const { return name_.Id(); }
  GLenum Target() const { return target_; }
  size_t SizeBytes() const { return size_; }
  void Abandon() { name_.Abandon(); size_ = 0; }

 private:
  friend class Device;
  GlName<BufferDeleter> name_;
  GLenum target_ = GL_ARRAY_BUFFER;
  GLenum usage_ = GL_STATIC_DRAW;
  size_t size_ = 0;
};

struct VertexAttribute {
  GLuint location = 0;        // the shaders' fixed locations, see shaders.h
  int components = 3;         // 1–4
  GLenum type = GL_FLOAT;     // GL_FLOAT or GL_UNSIGNED_BYTE (then normalised to 0–1)
  size_t offset = 0;          // bytes from the start of a vertex
};

struct VertexLayout {
  size_t stride = 0;          // bytes per vertex
  std::span<const VertexAttribute> attributes;
};

// One buffer's part of a vertex array whose attributes come from several buffers (a skinned
// mesh: positions and normals re-sent each pose, texture coordinates and colours sent once).
struct VertexStream {
  const Buffer* buffer = nullptr;
  VertexLayout layout;
};

class VertexArray {
 public:
  bool Valid() const { return name_.Id() != 0; }
  GLuint Id() const { return name_.Id(); }
  bool Indexed() const { return index_type_ != 0; }
  GLenum IndexType() const { return index_type_; }
  void Abandon() { name_.Abandon(); }

 private:
  friend class Device;
  GlName<VertexArrayDeleter> name_;
  GLenum index_type_ = 0;
};

// ---- Framebuffers -------------------------------------------------------------------------
class Framebuffer {
 public:
  bool Valid() const { return name_.Id() != 0; }
  GLuint Id() const { return name_.Id(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The colour attachment as a texture (to draw a captured frame as a sprite), when one was asked for.
  GLuint ColorTexture() const { return color_texture_.Id(); }
  void Abandon() {
    name_.Abandon();
    color_rb_.Abandon();
    depth_rb_.Abandon();
    color_texture_.Abandon();
  }

 private:
  friend class Device;
  GlName<FramebufferDeleter> name_;
  GlName<RenderbufferDeleter> color_rb_, depth_rb_;
  GlName<TextureDeleter> color_texture_;
  int width_ = 0, height_ = 0;
};

struct FramebufferDef {
  int width = 0;
  int height = 0;
  bool depth = true;           // a 24-bit depth + 8-bit stencil attachment
  bool color_texture = false;  // colour as a sampleable texture instead of a renderbuffer
};

// ---- Fixed-function state -------------------------------------------------------------------
enum class BlendMode {
  Opaque,         // no blending
  Alpha,          // straight alpha: src·a + dst·(1 − a)
  Premultiplied,  // src + dst·(1 − a)
  Additive,       // src·a + dst
};

enum class CullMode { None, Back, Front };

enum class PrimitiveType { Triangles = GL_TRIANGLES, Lines = GL_LINES, TriangleStrip = GL_TRIANGLE_STRIP };

class Device {
 public:
  // ---- Programs ------------------------------------------------------------------------
  // Compiles and links; on failure logs the stage, the compiler's message and the offending source
  // lines, and returns an invalid program.
  Program CreateProgram(std::string_view name, std::string_view vertex_source, std::string_view fragment_source);
  void UseProgram(const Program& p);

  // ---- Textures ------------------------------------------------------------------------
  Texture CreateTexture(const Image& image, const TextureDef& def = {});
  // A texture of that size whose texels are left undefined: a page that pictures are packed into
  // later, without a CPU picture of its size to fill first.
  Texture CreateBlankTexture(int width, int height, PixelFormat format, const TextureDef& def = {});
  // Uploads `rect` of `image` (the texture's full CPU copy, the same size) into the texture.
  bool UpdateTexture(Texture& texture, const Image& image, const PixelRect& rect);
  // Uploads all of `image` into the texture with its corner at (x, y): a picture packed into a
  // shared page. False when it does not fit or the formats differ.
  bool UpdateTextureAt(Texture& texture, const Image& image, int x, int y);
  // Uploads all of `image`, re-allocating when its size or format changed (a glyph atlas that grew).
  bool ReplaceTexture(Texture& texture, const Image& image);
  void BindTexture(const Texture& texture, int unit);
  void BindTexture(GLuint texture, int unit);

  // ---- Buffers -------------------------------------------------------------------------
  Buffer CreateVertexBuffer(std::span<const std::byte> bytes, BufferUsage usage = BufferUsage::Static);
  Buffer CreateIndexBuffer(std::span<const uint16_t> indices, BufferUsage usage = BufferUsage::Static);
  Buffer CreateIndexBuffer(std::span<const uint32_t> indices, BufferUsage usage = BufferUsage::Static);
  // Replaces the contents from `offset`; grows the buffer (dropping the old contents) if needed.
  bool UpdateBuffer(Buffer& buffer, std::span<const std::byte> bytes, size_t offset = 0);
  // Vertices from `vertices` laid out by `layout`, optionally indexed (16- or 32-bit, as given).
  VertexArray CreateVertexArray(const Buffer& vertices, const VertexLayout& layout,
                                const Buffer* indices = nullptr, GLenum index_type = GL_UNSIGNED_SHORT);
  // The same with attributes spread over several buffers.
  VertexArray CreateVertexArray(std::span<const VertexStream> streams, const Buffer* indices = nullptr,
                                GLenum index_type = GL_UNSIGNED_SHORT);

  // ---- Framebuffers --------------------------------------------------------------------
  Framebuffer CreateFramebuffer(const FramebufferDef& def);
  // Draws into `fb` (nullptr: the default framebuffer) and sets the viewport to all of it.
  void BindFramebuffer(const Framebuffer* fb);
  // The pixels of `rect` of the bound framebuffer as RGB8, bottom row first (origin bottom-left).
  Image ReadPixelsRgb(const PixelRect& rect);
  Image ReadPixelsRgba(const PixelRect& rect);

  // ---- Drawing -------------------------------------------------------------------------
  void SetViewport(const PixelRect& r);
  void Clear(Color color, bool clear_depth = true);
  void SetBlendMode(BlendMode mode);
  void SetDepth(bool test, bool write);
  void SetCullMode(CullMode mode);
  // Draws `count` vertices (or indices) from `first`.
  void Draw(const VertexArray& va, int first, int count, PrimitiveType type = PrimitiveType::Triangles);

  // ---- Diagnostics ---------------------------------------------------------------------
  // Logs and clears pending GL errors; true when there were none. `where` names the caller.
  static bool CheckErrors(std::string_view where);
  static std::string RendererName();  // e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"
  static std::string VersionString();
  // Calls to Draw since the last ResetCounters(): what the batching benchmarks count.
  int DrawCalls() const { return draw_calls_; }
  void ResetCounters() { draw_calls_ = 0; }

 private:
  static Buffer MakeBuffer(GLenum target, const void* data, size_t size, BufferUsage usage);
  int draw_calls_ = 0;
};

}  // namespace gz::gl
