/*
 * Wraps OpenGL ES 3 programs, textures, buffers, vertex arrays and framebuffers in owning values,
 * and sets the state that draws depend on. A creating call makes the GL name, hands it to its
 * owner early, fills it in and then checks for errors, so a failure is logged and ends in an
 * object without a name. Everything here works through the bindings of the current context, and
 * most calls leave what they bound in place. A typical frame binds a framebuffer, clears, sets
 * blend, depth and cull state, sets uniforms and textures, and calls Draw.
 */
#include "engine/backend/gl/gl_device.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace gz::gl {

namespace {

const char* ErrorName(GLenum e) {
  switch (e) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return "unknown GL error";
  }
}

GLenum UsageEnum(BufferUsage u) {
  switch (u) {
    case BufferUsage::Static: return GL_STATIC_DRAW;
    case BufferUsage::Dynamic: return GL_DYNAMIC_DRAW;
    case BufferUsage::Stream: return GL_STREAM_DRAW;
  }
  // Reached only by a value outside the enumerators.
  return GL_STATIC_DRAW;
}

// The compiler's log names lines ("0:12(5): error ..."); quoting the source with line numbers next
// to it turns a shader typo into a one-look fix.
std::string NumberedSource(std::string_view source) {
  std::ostringstream out;
  int line = 1;
  size_t start = 0;
  // The test is <= so that the piece after the last newline is printed too, even when empty: "a\n"
  // gives "1: a" and "2: ". That keeps the numbers in step with the compiler's.
  while (start <= source.size()) {
    const size_t end = source.find('\n', start);
    const std::string_view text = source.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    out << line++ << ": " << text << "\n";
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out.str();
}

// Returns a shader that the caller must delete, or 0 once the failure has been logged and the
// shader object deleted.
GLuint CompileStage(GLenum stage, std::string_view name, std::string_view source) {
  const GLuint shader = glCreateShader(stage);
  const char* src = source.data();
  // The length is passed explicitly because a string_view need not end in a NUL.
  const GLint len = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &src, &len);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint log_len = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &log_len);
  // At least one byte, so that a driver reporting no log still leaves a valid empty string. The
  // c_str() below stops at the first NUL and so leaves the padding out of the message.
  std::string info(static_cast<size_t>(std::max(log_len, 1)), '\0');
  glGetShaderInfoLog(shader, log_len, nullptr, info.data());
  glDeleteShader(shader);
  Log::Error("Shader '" + std::string(name) + "': the " +
             (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader does not compile: " +
             info.c_str() + "\nFix the GLSL ES 3.00 source:\n" + NumberedSource(source));
  return 0;
}

// Works on whichever texture is bound to GL_TEXTURE_2D on the active unit, so the caller has to
// bind first.
void SetTextureParameters(const TextureDef& def) {
  const GLint mag = def.linear ? GL_LINEAR : GL_NEAREST;
  // GL's default minifying filter expects mipmaps. A texture given only level 0 by glTexImage2D
  // would be incomplete under it and could not be sampled properly, so a mipmap filter is chosen
  // only when def.mipmaps promises the levels.
  const GLint min = def.mipmaps ? (def.linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
  const GLint wrap = def.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Any format other than RGBA8 is treated as RGB8, so a new PixelFormat needs its own case here
// before it can be uploaded.
void FormatEnums(PixelFormat f, GLint& internal, GLenum& format) {
  internal = f == PixelFormat::RGBA8 ? GL_RGBA8 : GL_RGB8;
  format = f == PixelFormat::RGBA8 ? GL_RGBA : GL_RGB;
}

// Tightly packed rows: RGB8 rows are rarely a multiple of 4 bytes, GL's default alignment.
void SetPacking(int row_length, int skip_pixels, int skip_rows) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // A row length of 0 means that rows are as wide as the upload itself. These settings belong to
  // the context and last until changed, so each upload with pixel data sets them first.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, row_length);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, skip_pixels);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, skip_rows);
}

}  // namespace

// ---- Program -------------------------------------------------------------------------------

GLint Program::Location(std::string_view uniform) const {
  // Returns -1 for an invalid program, the same value GL gives for a name it does not know. The
  // setters below take both as nothing to do.
  if (!Valid()) return -1;
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  // Built only on the first request for a name, since the lookup above works on the view; GL needs
  // the terminating NUL. A location of -1 is cached as well, so a missing uniform is asked for
  // once.
  std::string key(uniform);
  const GLint loc = glGetUniformLocation(Id(), key.c_str());
  locations_.emplace(std::move(key), loc);
  return loc;
}

// Gives the GL type of an active uniform, or 0 when the program is invalid or has no such name.
// The first call reads the whole table from GL, and later ones only search it.
GLenum Program::UniformType(std::string_view uniform) const {
  if (!Valid()) return 0;
  if (types_.empty()) {
    GLint count = 0, max_len = 0;
    glGetProgramiv(Id(), GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(Id(), GL_ACTIVE_UNIFORM_MAX_LENGTH, &max_len);
    std::string name(static_cast<size_t>(std::max(max_len, 1)), '\0');
    for (GLint i = 0; i < count; ++i) {
      GLsizei len = 0;
      GLint size = 0;
      GLenum type = 0;
      // GL reports an array under its first element, so `weights` declared as an array is found
      // here as "weights[0]" and not as "weights".
      glGetActiveUniform(Id(), static_cast<GLuint>(i), max_len, &len, &size, &type, name.data());
      // The length GL returns leaves out the terminating NUL, and the buffer is reused for each
      // name, so exactly that many characters are copied.
      types_.emplace(std::string(name.data(), static_cast<size_t>(len)), type);
    }
    types_.emplace("", 0);  // marks the table as filled even for a program without uniforms
  }
  auto it = types_.find(uniform);
  return it == types_.end() ? 0 : it->second;
}

// Alpha is dropped when the uniform is a vec3. A name the program lacks has type 0, goes on to
// SetVec4 and is ignored there because its location is -1.
void Program::SetColor(std::string_view u, Color c) const {
  // A colour property often feeds a vec3 (a shadow tint); sending four floats to it is an error.
  if (UniformType(u) == GL_FLOAT_VEC3) SetVec3(u, {c.r, c.g, c.b});
  else SetVec4(u, c.ToVec4());
}

// Like the setters after it, this makes the program current first, because glUniform writes to the
// program in use, and leaves it current. A uniform the program lacks is skipped without an error.
// For a sampler, the value is the texture unit, not the texture's name.
void Program::SetInt(std::string_view u, int v) const {
  if (const GLint l = Location(u); l >= 0) { glUseProgram(Id()); glUniform1i(l, v); }
}
void Program::SetFloat(std::string_view u, float v) const {
  if (const GLint l = Location(u); l >= 0) { glUseProgram(Id()); glUniform1f(l, v); }
}
void Program::SetVec2(std::string_view u, Vec2 v) const {
  if (const GLint l = Location(u); l >= 0) { glUseProgram(Id()); glUniform2f(l, v.x, v.y); }
}
void Program::SetVec3(std::string_view u, Vec3 v) const {
  if (const GLint l = Location(u); l >= 0) { glUseProgram(Id()); glUniform3f(l, v.x, v.y, v.z); }
}
void Program::SetVec4(std::string_view u, Vec4 v) const {
  if (const GLint l = Location(u); l >= 0) { glUseProgram(Id()); glUniform4f(l, v.x, v.y, v.z, v.w); }
}
// GL_FALSE means that the 16 floats are read column by column, so a translation sits in elements
// 12 to 14.
void Program::SetMat4(std::string_view u, const Mat4& m) const {
  if (const GLint l = Location(u); l >= 0) { glUseProgram(Id()); glUniformMatrix4fv(l, 1, GL_FALSE, m.Data()); }
}
// Reads nine packed floats from `m`, column by column; the caller guarantees that they are there.
void Program::SetMat3(std::string_view u, const float* m) const {
  if (const GLint l = Location(u); l >= 0) { glUseProgram(Id()); glUniformMatrix3fv(l, 1, GL_FALSE, m); }
}

// ---- Device: programs -------------------------------------------------------------------------

Program Device::CreateProgram(std::string_view name, std::string_view vertex_source,
                              std::string_view fragment_source) {
  Program program;
  program.label_ = std::string(name);
  const GLuint vs = CompileStage(GL_VERTEX_SHADER, name, vertex_source);
  // The fragment stage is compiled only if the vertex stage succeeded. On failure there is thus at
  // most one shader to delete, the vertex one.
  const GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, name, fragment_source) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return program;
  }
  const GLuint id = glCreateProgram();
  glAttachShader(id, vs);
  glAttachShader(id, fs);
  glLinkProgram(id);
  glDeleteShader(vs);  // flagged; freed with the program
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint log_len = 0;
    glGetProgramiv(id, GL_INFO_LOG_LENGTH, &log_len);
    std::string info(static_cast<size_t>(std::max(log_len, 1)), '\0');
    // The log has to be read before the program is deleted, since it goes with it.
    glGetProgramInfoLog(id, log_len, nullptr, info.data());
    glDeleteProgram(id);
    Log::Error("Shader '" + std::string(name) + "': the program does not link: " + info.c_str() +
               " (check that the vertex outputs match the fragment inputs by name and type)");
    return program;
  }
  // Ownership is taken only after a successful link. On the failure paths above the caller gets a
  // program with its label but without a GL name.
  program.name_ = GlName<ProgramDeleter>(id);
  return program;
}

void Device::UseProgram(const Program& p) { glUseProgram(p.Id()); }

// ---- Device: textures -------------------------------------------------------------------------

Texture Device::CreateTexture(const Image& image, const TextureDef& def) {
  Texture tex;
  if (image.IsEmpty()) {
    Log::Error("gl::Device::CreateTexture: the image is empty; no texture made");
    return tex;
  }
  GLuint id = 0;
  glGenTextures(1, &id);
  tex.name_ = GlName<TextureDeleter>(id);
  // Must be set before ReplaceTexture, which reads it to decide whether to build mipmaps.
  tex.def_ = def;
  glBindTexture(GL_TEXTURE_2D, id);
  SetTextureParameters(def);
  if (!ReplaceTexture(tex, image)) return Texture();
  return tex;
}

// Makes a texture to be filled piece by piece, for example with UpdateTextureAt. Width and height
// must both be at least 1.
Texture Device::CreateBlankTexture(int width, int height, PixelFormat format, const TextureDef& def) {
  if (width <= 0 || height <= 0) {
    Log::Error("gl::Device::CreateBlankTexture: the size is not positive; no texture made");
    return {};
  }
  GLuint id = 0;
  glGenTextures(1, &id);
  Texture tex;
  tex.name_ = GlName<TextureDeleter>(id);
  tex.def_ = def;
  glBindTexture(GL_TEXTURE_2D, id);
  SetTextureParameters(def);
  GLint internal;
  GLenum gl_format;
  FormatEnums(format, internal, gl_format);
  // A null pointer reserves the storage without filling it, so the texels are undefined until
  // something is uploaded. Only level 0 is made here; the upload calls build the others.
  glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, gl_format, GL_UNSIGNED_BYTE, nullptr);
  tex.width_ = width;
  tex.height_ = height;
  tex.format_ = format;
  if (!CheckErrors("gl::Device::CreateBlankTexture")) return {};
  return tex;
}

// Allocates level 0 anew, so the size and format may change while the GL name stays the same, and
// code that holds the id can go on using it.
bool Device::ReplaceTexture(Texture& texture, const Image& image) {
  if (!texture.Valid() || image.IsEmpty()) {
    Log::Error("gl::Device::ReplaceTexture: invalid texture or empty image; nothing uploaded");
    return false;
  }
  GLint internal;
  GLenum format;
  FormatEnums(image.Format(), internal, format);
  glBindTexture(GL_TEXTURE_2D, texture.Id());
  SetPacking(0, 0, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, internal, image.Width(), image.Height(), 0, format, GL_UNSIGNED_BYTE,
               image.Data());
  if (texture.def_.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  texture.width_ = image.Width();
  texture.height_ = image.Height();
  texture.format_ = image.Format();
  return CheckErrors("gl::Device::ReplaceTexture");
}

// `image` is the whole picture and `rect` the part of it that changed, in the same coordinates for
// both image and texture. Compare UpdateTextureAt, whose image is only the piece to be placed.
bool Device::UpdateTexture(Texture& texture, const Image& image, const PixelRect& rect) {
  if (!texture.Valid()) return false;
  if (image.Width() != texture.width_ || image.Height() != texture.height_ || image.Format() != texture.format_) {
    Log::Warning("gl::Device::UpdateTexture: the image no longer matches the texture's size or format; "
                 "uploading all of it");
    return ReplaceTexture(texture, image);
  }
  const PixelRect r = PixelRect::Intersection(rect, image.Bounds());
  // A rectangle that lies outside the image leaves nothing to upload, which counts as success.
  if (r.IsEmpty()) return true;
  GLint internal;
  GLenum format;
  FormatEnums(image.Format(), internal, format);
  glBindTexture(GL_TEXTURE_2D, texture.Id());
  // Upload straight from the full CPU copy: row length and skips pick the rectangle out of it.
  SetPacking(image.Width(), r.x, r.y);
  // With an image 256 wide and a rectangle of 30x40 at (10, 20), GL skips 20 rows and 10 pixels,
  // then reads 30 pixels from each of 40 rows, stepping 256 pixels from row to row. In RGB8 the
  // first byte read is (20 * 256 + 10) * 3 = 15390.
  glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, format, GL_UNSIGNED_BYTE, image.Data());
  // Back to plain rows, so that an upload which does not set the packing itself is not read with
  // this image's row length and skips.
  SetPacking(0, 0, 0);
  if (texture.def_.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  return CheckErrors("gl::Device::UpdateTexture");
}

// Copies a small picture to (x, y) without scaling or clipping. In a texture 256 wide, a picture
// 64 wide fits at x = 192, where it ends exactly at the edge, and is refused at x = 200. The
// formats must be equal, as nothing is converted.
bool Device::UpdateTextureAt(Texture& texture, const Image& image, int x, int y) {
  if (!texture.Valid() || image.Format() != texture.format_ || x < 0 || y < 0 ||
      x + image.Width() > texture.width_ || y + image.Height() > texture.height_) {
    Log::Warning(
        "gl::Device::UpdateTextureAt: the picture does not fit the texture there; not uploaded");
    return false;
  }
  GLint internal;
  GLenum format;
  FormatEnums(image.Format(), internal, format);
  glBindTexture(GL_TEXTURE_2D, texture.Id());
  SetPacking(0, 0, 0);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, image.Width(), image.Height(), format, GL_UNSIGNED_BYTE,
                  image.Data());
  if (texture.def_.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  return CheckErrors("gl::Device::UpdateTextureAt");
}

void Device::BindTexture(const Texture& texture, int unit) { BindTexture(texture.Id(), unit); }

// The unit stays active afterwards. The creating and uploading calls bind to the active unit, so
// they replace what was bound there, and textures for a draw should be bound after any uploads. A
// name of 0 unbinds the unit.
void Device::BindTexture(GLuint texture, int unit) {
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, texture);
}

// ---- Device: buffers --------------------------------------------------------------------------

Buffer Device::MakeBuffer(GLenum target, const void* data, size_t size, BufferUsage usage) {
  Buffer b;
  GLuint id = 0;
  glGenBuffers(1, &id);
  b.name_ = GlName<BufferDeleter>(id);
  b.target_ = target;
  // Kept with the size because UpdateBuffer needs both to re-allocate the buffer when it grows.
  b.usage_ = UsageEnum(usage);
  b.size_ = size;
  // Index buffers bind to the vertex array that is current: unbind it so none picks this one up.
  if (target == GL_ELEMENT_ARRAY_BUFFER) glBindVertexArray(0);
  glBindBuffer(target, id);
  glBufferData(target, static_cast<GLsizeiptr>(size), size ? data : nullptr, b.usage_);
  if (!CheckErrors("gl::Device: creating a buffer")) return Buffer();
  return b;
}

Buffer Device::CreateVertexBuffer(std::span<const std::byte> bytes, BufferUsage usage) {
  return MakeBuffer(GL_ARRAY_BUFFER, bytes.data(), bytes.size(), usage);
}

// The buffer does not record how wide its indices are. The index_type given to CreateVertexArray
// has to match: GL_UNSIGNED_SHORT for this overload and GL_UNSIGNED_INT for the next.
Buffer Device::CreateIndexBuffer(std::span<const uint16_t> indices, BufferUsage usage) {
  return MakeBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.data(), indices.size_bytes(), usage);
}

Buffer Device::CreateIndexBuffer(std::span<const uint32_t> indices, BufferUsage usage) {
  return MakeBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.data(), indices.size_bytes(), usage);
}

bool Device::UpdateBuffer(Buffer& buffer, std::span<const std::byte> bytes, size_t offset) {
  if (!buffer.Valid()) return false;
  // As in MakeBuffer, this keeps the current vertex array's index binding from being changed. No
  // vertex array is bound afterwards; Draw binds its own.
  if (buffer.target_ == GL_ELEMENT_ARRAY_BUFFER) glBindVertexArray(0);
  glBindBuffer(buffer.target_, buffer.Id());
  // With a size of 100, 40 bytes at offset 80 need 120, so the store is made anew at 120 and bytes
  // 0 to 79 become undefined; a caller that grows a buffer through a partial update has to send
  // the rest again. The buffer's name does not change, so vertex arrays that refer to it stay
  // usable. A buffer never shrinks here.
  if (offset + bytes.size() > buffer.size_) {
    // Growing re-allocates; a renderer that streams vertices each frame re-sends everything anyway.
    buffer.size_ = offset + bytes.size();
    glBufferData(buffer.target_, static_cast<GLsizeiptr>(buffer.size_), nullptr, buffer.usage_);
  }
  if (!bytes.empty())
    glBufferSubData(buffer.target_, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes.size()), bytes.data());
  return CheckErrors("gl::Device::UpdateBuffer");
}

VertexArray Device::CreateVertexArray(const Buffer& vertices, const VertexLayout& layout, const Buffer* indices,
                                      GLenum index_type) {
  // The stream only points at `vertices`, which is enough because it is used just for the length
  // of this call.
  const VertexStream stream{&vertices, layout};
  return CreateVertexArray(std::span<const VertexStream>(&stream, 1), indices, index_type);
}

VertexArray Device::CreateVertexArray(std::span<const VertexStream> streams, const Buffer* indices,
                                      GLenum index_type) {
  VertexArray va;
  // All streams are checked before any GL object is made, so a bad one leaves nothing half set up.
  for (const VertexStream& s : streams) {
    if (!s.buffer || !s.buffer->Valid() || s.layout.stride == 0) {
      Log::Error("gl::Device::CreateVertexArray: needs a valid vertex buffer and a non-zero stride");
      return va;
    }
  }
  GLuint id = 0;
  glGenVertexArrays(1, &id);
  va.name_ = GlName<VertexArrayDeleter>(id);
  glBindVertexArray(id);
  for (const VertexStream& s : streams) {
    // glVertexAttribPointer records the buffer bound at the time of the call, so each stream's
    // buffer must be bound before its attributes are described.
    glBindBuffer(GL_ARRAY_BUFFER, s.buffer->Id());
    for (const VertexAttribute& a : s.layout.attributes) {
      glEnableVertexAttribArray(a.location);
      // Types other than float are normalised: an unsigned byte of 255 reaches the shader as 1.0
      // and one of 3 as 3/255, so a shader that wants the whole number has to scale it back. The
      // last argument is a byte offset into the buffer, passed as a pointer as the GL interface
      // asks.
      glVertexAttribPointer(a.location, a.components, a.type, a.type == GL_FLOAT ? GL_FALSE : GL_TRUE,
                            static_cast<GLsizei>(s.layout.stride), reinterpret_cast<const void*>(a.offset));
    }
  }
  // The index binding is part of the vertex array, so this must happen while the array is bound.
  // The type is kept for Draw, which works out the byte offset from it.
  if (indices && indices->Valid()) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices->Id());
    va.index_type_ = index_type;
  }
  // Unbound so that a later index-buffer binding cannot slip into this array.
  glBindVertexArray(0);
  if (!CheckErrors("gl::Device::CreateVertexArray")) return VertexArray();
  return va;
}

// ---- Device: framebuffers ---------------------------------------------------------------------

Framebuffer Device::CreateFramebuffer(const FramebufferDef& def) {
  Framebuffer fb;
  if (def.width < 1 || def.height < 1) {
    Log::Error("gl::Device::CreateFramebuffer: the size must be at least 1x1, got " +
               std::to_string(def.width) + "x" + std::to_string(def.height));
    return fb;
  }
  GLint max_size = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &max_size);
  if (def.width > max_size || def.height > max_size) {
    Log::Error("gl::Device::CreateFramebuffer: " + std::to_string(def.width) + "x" + std::to_string(def.height) +
               " exceeds this GL's limit of " + std::to_string(max_size) + " pixels a side");
    return fb;
  }
  GLuint id = 0;
  glGenFramebuffers(1, &id);
  // Each GL name goes to `fb` as soon as it exists, so the early return below gives up the
  // attachments together with the framebuffer.
  fb.name_ = GlName<FramebufferDeleter>(id);
  fb.width_ = def.width;
  fb.height_ = def.height;
  glBindFramebuffer(GL_FRAMEBUFFER, id);
  if (def.color_texture) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    fb.color_texture_ = GlName<TextureDeleter>(tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Storage made this way is fixed in size and has a single level; another size takes a new
    // framebuffer, as OffscreenContext::Resize does.
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, def.width, def.height);
    SetTextureParameters({.linear = true});
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
  } else {
    // A renderbuffer cannot be sampled by a shader. It serves when the result is only read back;
    // color_texture is for drawing with it afterwards.
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    fb.color_rb_ = GlName<RenderbufferDeleter>(rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, def.width, def.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
  }
  if (def.depth) {
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    fb.depth_rb_ = GlName<RenderbufferDeleter>(rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    // One packed buffer holds both depth and stencil, hence the combined attachment point below.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, def.width, def.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb);
  }
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("gl::Device::CreateFramebuffer: the framebuffer is incomplete (status 0x" +
               [&] { char b[16]; std::snprintf(b, sizeof b, "%04X", status); return std::string(b); }() +
               "); this GL cannot render to RGBA8 with depth at that size");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return Framebuffer();
  }
  // On success the new framebuffer stays bound with a viewport that covers it, so a caller that
  // was drawing elsewhere has to bind its own target again.
  glViewport(0, 0, def.width, def.height);
  CheckErrors("gl::Device::CreateFramebuffer");
  return fb;
}

// Null selects the default framebuffer, whose size is not known here, so the viewport is left as
// it was and the caller sets it with SetViewport.
void Device::BindFramebuffer(const Framebuffer* fb) {
  glBindFramebuffer(GL_FRAMEBUFFER, fb ? fb->Id() : 0);
  if (fb) glViewport(0, 0, fb->Width(), fb->Height());
}

// Reads from the framebuffer bound at the time, and the call returns only after GL has finished
// the drawing it depends on. An empty rectangle or a GL error gives an empty image.
Image Device::ReadPixelsRgba(const PixelRect& rect) {
  if (rect.IsEmpty()) return {};
  Image out(rect.width, rect.height, PixelFormat::RGBA8);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // GL returns the bottom row first, which is the engine's own row order.
  glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_RGBA, GL_UNSIGNED_BYTE, out.Data());
  if (!CheckErrors("gl::Device::ReadPixels")) return {};
  return out;
}

Image Device::ReadPixelsRgb(const PixelRect& rect) {
  // GL_RGBA with GL_UNSIGNED_BYTE is the one read format every ES 3 implementation must support.
  return ReadPixelsRgba(rect).Converted(PixelFormat::RGB8);
}

// ---- Device: drawing ---------------------------------------------------------------------------

void Device::SetViewport(const PixelRect& r) { glViewport(r.x, r.y, r.width, r.height); }

// With clear_depth, depth writes stay on afterwards, so SetDepth belongs after the clear and not
// before it. Stencil is cleared along with depth. A scissor test, if enabled, limits what is
// cleared.
void Device::Clear(Color color, bool clear_depth) {
  glClearColor(color.r, color.g, color.b, color.a);
  GLbitfield bits = GL_COLOR_BUFFER_BIT;
  if (clear_depth) {
    glDepthMask(GL_TRUE);  // a masked depth buffer would not clear
    bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  }
  glClear(bits);
}

void Device::SetBlendMode(BlendMode mode) {
  if (mode == BlendMode::Opaque) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  switch (mode) {
    // Drawing alpha 0.5 over a stored 0.5 leaves 0.5 + 0.5 * (1 - 0.5) = 0.75. Using the colour
    // factors for alpha as well would give 0.25 + 0.25 = 0.5.
    case BlendMode::Alpha:
      // The destination's alpha accumulates coverage, so a captured frame is opaque where drawn.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    // The source colour has already been multiplied by its alpha, so it is added as it is.
    case BlendMode::Premultiplied: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    // Adds light in proportion to the source's alpha and keeps the destination's alpha unchanged.
    case BlendMode::Additive: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE); break;
    // Already handled by the return above; listed so that the switch names every mode.
    case BlendMode::Opaque: break;
  }
}

// GL writes no depth while the test is off, so `write` has an effect only together with `test`.
// With GL_LEQUAL a surface at the same depth as an earlier one passes and is drawn over it.
void Device::SetDepth(bool test, bool write) {
  if (test) glEnable(GL_DEPTH_TEST);
  else glDisable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(write ? GL_TRUE : GL_FALSE);
}

// Which winding counts as the front is set by glFrontFace, which this function leaves alone.
void Device::SetCullMode(CullMode mode) {
  if (mode == CullMode::None) {
    glDisable(GL_CULL_FACE);
    return;
  }
  glEnable(GL_CULL_FACE);
  glCullFace(mode == CullMode::Back ? GL_BACK : GL_FRONT);
}

// `first` and `count` are in indices for an indexed array and in vertices otherwise. An invalid
// array or a count of 0 or less draws nothing and is not counted in draw_calls_.
void Device::Draw(const VertexArray& va, int first, int count, PrimitiveType type) {
  if (!va.Valid() || count <= 0) return;
  glBindVertexArray(va.Id());
  if (va.Indexed()) {
    // GL wants the start in bytes: first = 6 becomes 24 with 32-bit indices and 12 with 16-bit
    // ones. Any type other than GL_UNSIGNED_INT is taken to be two bytes wide.
    const size_t index_size = va.IndexType() == GL_UNSIGNED_INT ? 4 : 2;
    glDrawElements(static_cast<GLenum>(type), count, va.IndexType(),
                   reinterpret_cast<const void*>(static_cast<size_t>(first) * index_size));
  } else {
    glDrawArrays(static_cast<GLenum>(type), first, count);
  }
  ++draw_calls_;
}

// ---- Diagnostics -------------------------------------------------------------------------------

bool Device::CheckErrors(std::string_view where) {
  bool clean = true;
  // A lost context reports errors forever; a few lines say enough.
  for (int i = 0; i < 8; ++i) {
    // Reading an error also clears it. GL keeps errors until they are read, so one raised by an
    // earlier, unchecked call is logged under this `where`; when a message makes no sense, look at
    // the calls before it.
    const GLenum e = glGetError();
    if (e == GL_NO_ERROR) break;
    clean = false;
    Log::Error(std::string(where) + ": " + ErrorName(e));
  }
  return clean;
}

// GL returns null when no context is current, which becomes an empty string here, as in
// VersionString.
std::string Device::RendererName() {
  const auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return s ? s : "";
}

std::string Device::VersionString() {
  const auto* s = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return s ? s : "";
}

}  // namespace gz::gl
