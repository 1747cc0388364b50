#pragma once
// Small UI pictures (icons, discs, swatches) packed into shared pages, so a screen of icons is
// drawn with one or two textures instead of a batch of eight slots for every eight icons. A
// software rasteriser runs every fetch of the UI shader's slot chain for every pixel, so fewer
// slots per batch is what makes the UI cheap.
//
// Each picture sits in its page with a border that repeats its edge texels, so bilinear samples
// inside the picture's own [0, 1] square read exactly what its own clamped texture would. Only
// pictures that sample that way can share a page: bilinear, clamped, RGBA8 and at most
// kMaxSide a side; the caller keeps the rest (and any use outside the unit square) on their own
// textures. A picture whose pixels change is uploaded again into its place; one that changes
// size leaves its page. When the pages are full of pictures that are gone, they are packed anew
// at the next frame's start, never in the middle of a frame whose batches hold their places.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/backend/gl/gl_device.h"
#include "engine/image/image.h"
#include "engine/math/vec.h"
#include "engine/media/texture.h"

namespace gz::gl::detail {

// Where a picture lies in its page: uv' = offset + uv * scale.
struct IconPlace {
  GLuint page = 0;
  Vec2 offset{0, 0};
  Vec2 scale{1, 1};
};

class IconAtlas {
 public:
  static constexpr int kPageSize = 1024;
  static constexpr int kMaxSide = 256;
  static constexpr int kBorder = 2;

  explicit IconAtlas(Device& device) : device_(device) {}

  // Packs anew if the last frame ran out of room while some packed pictures were gone.
  void BeginFrame();
  // The picture's place, packing or re-uploading it first; false when it cannot share a page.
  bool Place(const std::shared_ptr<gz::Texture>& texture, IconPlace& out, int* uploads,
             int64_t* upload_bytes);
  // Forgets every GL name; `context_lost`: they died with the context.
  void Release(bool context_lost);
  int PageCount() const { return static_cast<int>(pages_.size()); }

  static bool CanShare(const gz::Texture& t);

 private:
  static constexpr int kNoRoom = -1;      // tried again until there is room
  static constexpr int kOwnTexture = -2;  // changed size or failed: keeps a texture of its own
  struct Entry {
    std::weak_ptr<gz::Texture> source;
    uint64_t version = 0;
    int page = kNoRoom;
    int x = 0, y = 0, width = 0, height = 0;
  };
  struct Page {
    gl::Texture gl;
    int shelf_y = 0, shelf_height = 0, cursor_x = 0;  // shelf packing, bottom up
  };
  bool Allocate(int width, int height, Entry& e);
  bool Upload(const gz::Texture& t, const Entry& e);

  Device& device_;
  std::unordered_map<const gz::Texture*, Entry> entries_;
  std::vector<Page> pages_;
  Image padded_;  // the picture with its border, reused between uploads
  bool repack_ = false;
};

}  // namespace gz::gl::detail
