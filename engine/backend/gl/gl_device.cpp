#include "engine/backend/gl/gl_device.h"

#include <algorithm>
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
  return GL_STATIC_DRAW;
}

// The compiler's log names lines ("0:12(5): error ..."); quoting the source with line numbers next
// to it turns a shader typo into a one-look fix.
std::string NumberedSource(std::string_view source) {
  std::ostringstream out;
  int line = 1;
  size_t start = 0;
  while (start <= source.size()) {
    const size_t end = source.find('\n', start);
    const std::string_view text = source.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    out << line++ << ": " << text << "\n";
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out.str();
}

GLuint CompileStage(GLenum stage, std::string_view name, std::string_view source) {
  const GLuint shader = glCreateShader(stage);
  const char* src = source.data();
  const GLint len = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &src, &len);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint log_len = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &log_len);
  std::string info(static_cast<size_t>(std::max(log_len, 1)), '\0');
  glGetShaderInfoLog(shader, log_len, nullptr, info.data());
  glDeleteShader(shader);
  Log::Error("Shader '" + std::string(name) + "': the " +
             (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader does not compile: " +
             info.c_str() + "\nFix the GLSL ES 3.00 source:\n" + NumberedSource(source));
  return 0;
}

void SetTextureParameters(const TextureDef& def) {
  const GLint mag = def.linear ? GL_LINEAR : GL_NEAREST;
  const GLint min = def.mipmaps ? (def.linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
  const GLint wrap = def.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void FormatEnums(PixelFormat f, GLint& internal, GLenum& format) {
  internal = f == PixelFormat::RGBA8 ? GL_RGBA8 : GL_RGB8;
  format = f == PixelFormat::RGBA8 ? GL_RGBA : GL_RGB;
}

// Tightly packed rows: RGB8 rows are rarely a multiple of 4 bytes, GL's default alignment.
void SetPacking(int row_length, int skip_pixels, int skip_rows) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, row_length);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, skip_pixels);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, skip_rows);
}

}  // namespace

// ---- Program -------------------------------------------------------------------------------

GLint Program::Location(std::string_view uniform) const {
  if (!Valid()) return -1;
  const std::string key(uniform);
  auto it = locations_.find(key);
  if (it != locations_.end()) return it->second;
  const GLint loc = glGetUniformLocation(Id(), key.c_str());
  locations_.emplace(key, loc);
  return loc;
}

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
void Program::SetMat4(std::string_view u, const Mat4& m) const {
  if (const GLint l = Location(u); l >= 0) { glUseProgram(Id()); glUniformMatrix4fv(l, 1, GL_FALSE, m.Data()); }
}
void Program::SetMat3(std::string_view u, const float* m) const {
  if (const GLint l = Location(u); l >= 0) { glUseProgram(Id()); glUniformMatrix3fv(l, 1, GL_FALSE, m); }
}

// ---- Device: programs -------------------------------------------------------------------------

Program Device::CreateProgram(std::string_view name, std::string_view vertex_source,
                              std::string_view fragment_source) {
  Program program;
  program.label_ = std::string(name);
  const GLuint vs = CompileStage(GL_VERTEX_SHADER, name, vertex_source);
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
    glGetProgramInfoLog(id, log_len, nullptr, info.data());
    glDeleteProgram(id);
    Log::Error("Shader '" + std::string(name) + "': the program does not link: " + info.c_str() +
               " (check that the vertex outputs match the fragment inputs by name and type)");
    return program;
  }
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
  tex.def_ = def;
  glBindTexture(GL_TEXTURE_2D, id);
  SetTextureParameters(def);
  if (!ReplaceTexture(tex, image)) return Texture();
  return tex;
}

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

bool Device::UpdateTexture(Texture& texture, const Image& image, const PixelRect& rect) {
  if (!texture.Valid()) return false;
  if (image.Width() != texture.width_ || image.Height() != texture.height_ || image.Format() != texture.format_) {
    Log::Warning("gl::Device::UpdateTexture: the image no longer matches the texture's size or format; "
                 "uploading all of it");
    return ReplaceTexture(texture, image);
  }
  const PixelRect r = PixelRect::Intersection(rect, image.Bounds());
  if (r.IsEmpty()) return true;
  GLint internal;
  GLenum format;
  FormatEnums(image.Format(), internal, format);
  glBindTexture(GL_TEXTURE_2D, texture.Id());
  // Upload straight from the full CPU copy: row length and skips pick the rectangle out of it.
  SetPacking(image.Width(), r.x, r.y);
  glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, format, GL_UNSIGNED_BYTE, image.Data());
  SetPacking(0, 0, 0);
  if (texture.def_.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  return CheckErrors("gl::Device::UpdateTexture");
}

void Device::BindTexture(const Texture& texture, int unit) { BindTexture(texture.Id(), unit); }

void Device::BindTexture(GLuint texture, int unit) {
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, texture);
}

// ---- Device: buffers --------------------------------------------------------------------------

namespace {

Buffer MakeBuffer(GLenum target, const void* data, size_t size, GLenum usage, GLuint& id) {
  (void)target;
  (void)data;
  (void)size;
  (void)usage;
  glGenBuffers(1, &id);
  return {};
}

}  // namespace

Buffer Device::CreateVertexBuffer(std::span<const std::byte> bytes, BufferUsage usage) {
  Buffer b;
  GLuint id = 0;
  glGenBuffers(1, &id);
  b.name_ = GlName<BufferDeleter>(id);
  b.target_ = GL_ARRAY_BUFFER;
  b.usage_ = UsageEnum(usage);
  b.size_ = bytes.size();
  glBindBuffer(GL_ARRAY_BUFFER, id);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes.size()), bytes.empty() ? nullptr : bytes.data(), b.usage_);
  if (!CheckErrors("gl::Device::CreateVertexBuffer")) return Buffer();
  return b;
}

static Buffer CreateIndexBufferBytes(const void* data, size_t size, BufferUsage usage) {
  Buffer b;
  (void)MakeBuffer;
  return b;
}

Buffer Device::CreateIndexBuffer(std::span<const uint16_t> indices, BufferUsage usage) {
  Buffer b;
  return b;
}
