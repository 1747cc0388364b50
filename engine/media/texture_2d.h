#pragma once
// Texture2D: a texture whose pixels game code reads and writes. Writes collect in a pending
// rectangle; Apply() publishes them to the renderer in one go.
//
//   auto tex = std::make_shared<gz::Texture2D>(256, 256, gz::PixelFormat::RGBA8, gz::Color::White());
//   tex->SetPixel(10, 20, gz::Color::Red());
//   tex->Apply();  // uploads the 1 × 1 rectangle at (10, 20)

#include <memory>
#include <string>

#include "engine/media/texture.h"
#include "engine/math/vec.h"

namespace gz {

class Texture2D : public Texture {
 public:
  Texture2D(int width, int height, PixelFormat format = PixelFormat::RGBA8,
            Color fill = Color::Clear(), std::string name = "Texture2D");
  explicit Texture2D(Image image, std::string name = "Texture2D");

  // ---- Reading -------------------------------------------------------------------------
  // The pixel at (x, y) from the bottom-left; outside: transparent black.
  Color GetPixel(int x, int y) const { return image().GetPixel(x, y); }
  // Bilinear sample at a texture coordinate in [0, 1] (clamped, or wrapped by the wrap mode).
  Color GetPixelBilinear(Vec2 uv) const;

  // ---- Writing (visible after Apply) ---------------------------------------------------
  void SetPixel(int x, int y, Color c);
  void Fill(Color c);
  void FillRect(const PixelRect& r, Color c);
  // Copies `src` with its bottom-left at (x, y), clipped; converts formats.
  void SetPixels(const Image& src, int x, int y);
  // Copies the rectangle `r` of `src` to the same place here: how a paint canvas hands over the
  // part a stroke changed. `src` must have this texture's size (else logged, nothing copied).
  void CopyRect(const Image& src, const PixelRect& r);
  // A new picture (size and format may change), published at once: all of it is uploaded.
  void SetImage(Image image);
  // Direct access for bulk writes; follow it with MarkChanged for the rectangle written.
  Image& EditImage() { return mutable_image(); }
  void MarkChanged(const PixelRect& r);
  // Publishes everything written since the last Apply.
  void Apply();
  bool HasPendingChanges() const { return !pending_.IsEmpty(); }

 private:
  PixelRect pending_;  // written since the last Apply
};

}  // namespace gz
