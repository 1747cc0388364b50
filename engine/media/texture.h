#pragma once
// Texture: a picture the renderer samples, kept on the CPU as a gz::Image (RGBA8 or RGB8, rows
// bottom-up) so game code can read and change it.
//
// Upload protocol (what the renderer does each frame it draws with the texture):
//   if (tex.version() != uploaded_version) {
//     upload tex.dirtyRect() of tex.image() (all of it on first sight or after a resize);
//     tex.ClearDirty(); uploaded_version = tex.version();
//   }
// Changes become visible through Publish (Texture2D::Apply): the version moves and the changed
// rectangle joins the dirty rectangle, so a brush stroke uploads only what it touched.

#include <cstdint>
#include <string>

#include "engine/image/image.h"

namespace gz {

enum class FilterMode : uint8_t { Point, Bilinear };
enum class WrapMode : uint8_t { Clamp, Repeat };

class Texture {
 public:
  explicit Texture(Image image, std::string name = "Texture");
  virtual ~Texture() = default;
  Texture(const Texture&) = default;
  Texture& operator=(const Texture&) = default;

  std::string name;

  // ---- Shape ---------------------------------------------------------------------------
  int width() const { return image_.Width(); }
  int height() const { return image_.Height(); }
  PixelFormat format() const { return image_.Format(); }
  // What the renderer uploads.
  const Image& image() const { return image_; }

  // ---- Sampling ------------------------------------------------------------------------
  FilterMode filterMode() const { return filter_; }
  WrapMode wrapMode() const { return wrap_; }
  void SetFilterMode(FilterMode f);
  void SetWrapMode(WrapMode w);

  // ---- Upload --------------------------------------------------------------------------
  // Bumped by every published change (pixels, size or sampling).
  uint64_t version() const { return version_; }
  // The part changed since the uploader last cleared it; the whole picture when new.
  PixelRect dirtyRect() const { return dirty_; }
  bool IsDirty() const { return !dirty_.IsEmpty(); }
  void ClearDirty() { dirty_ = {}; }

 protected:
  Image& mutable_image() { return image_; }
  // Makes a changed rectangle visible to the uploader (clipped to the picture).
  void Publish(const PixelRect& changed);
  // A new picture, maybe of another size: everything is dirty.
  void ReplaceImage(Image image);

 private:
  Image image_;
  PixelRect dirty_;
  FilterMode filter_ = FilterMode::Bilinear;
  WrapMode wrap_ = WrapMode::Clamp;
  uint64_t version_ = 1;
};

}  // namespace gz
