#include "engine/image/png.h"

#include <spng.h>

#include <algorithm>
#include <memory>

#include "engine/core/log.h"
#include "engine/image/detail/atomic_file.h"

namespace gz {

namespace {

struct CtxDeleter {
  void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};
using Ctx = std::unique_ptr<spng_ctx, CtxDeleter>;

// Bigger than any texture or screen the game makes; a corrupt header cannot make us allocate gigabytes.
constexpr uint32_t kMaxSide = 16384;

int AppendToVector(spng_ctx*, void* user, void* src, size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(user);
  const auto* p = static_cast<const uint8_t*>(src);
  out->insert(out->end(), p, p + length);
  return 0;
}

std::vector<uint8_t> EncodeFailed(const char* step, int err) {
  Log::Error(std::string("EncodePng: ") + step + " failed: " + spng_strerror(err));
  return {};
}

Image DecodeFailed(const char* step, int err) {
  Log::Error(std::string("DecodePng: ") + step + " failed (" + spng_strerror(err) +
             "); the data is not a valid PNG, returning an empty image");
  return {};
}

}  // namespace

std::vector<uint8_t> EncodePng(const Image& image, const PngEncodeOptions& options) {
  if (image.IsEmpty()) {
    Log::Error("EncodePng: the image is empty; nothing to encode");
    return {};
  }
  Ctx ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) {
    Log::Error("EncodePng: out of memory creating the encoder");
    return {};
  }
  std::vector<uint8_t> out;
  // Most of a PNG of a rendered frame is the pixels at a few to one compression; reserving a part
  // of the raw size saves the vector a dozen regrowths on a 6 MB frame.
  out.reserve(image.SizeBytes() / 4 + 1024);
  int err = spng_set_png_stream(ctx.get(), AppendToVector, &out);
  if (err) return EncodeFailed("setting the output", err);

  spng_ihdr ihdr{};
  ihdr.width = static_cast<uint32_t>(image.Width());
  ihdr.height = static_cast<uint32_t>(image.Height());
  ihdr.bit_depth = 8;
  ihdr.color_type = image.Format() == PixelFormat::RGBA8 ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA
                                                         : SPNG_COLOR_TYPE_TRUECOLOR;
  if ((err = spng_set_ihdr(ctx.get(), &ihdr))) return EncodeFailed("writing the header", err);
  spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, std::clamp(options.compression_level, 0, 9));
  spng_set_option(ctx.get(), SPNG_FILTER_CHOICE,
                  options.adaptive_filter ? SPNG_FILTER_CHOICE_ALL : SPNG_DISABLE_FILTERING);

  // Rows go out one at a time from the top, so the bottom-up image is never copied to flip it.
  err = spng_encode_image(ctx.get(), nullptr, 0, SPNG_FMT_PNG,
                          SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
  if (err) return EncodeFailed("starting the image", err);
  const size_t row_bytes = image.RowBytes();
  for (int y = image.Height() - 1; y >= 0; --y) {
    err = spng_encode_row(ctx.get(), image.Row(y), row_bytes);
    if (err == SPNG_EOI) break;
    if (err) return EncodeFailed("writing a row", err);
  }
  return out;
}

bool WritePngAtomic(const std::string& path, const Image& image, const PngEncodeOptions& options) {
  const std::vector<uint8_t> png = EncodePng(image, options);
  if (png.empty()) {
    Log::Error("WritePngAtomic: nothing written to '" + path + "' because encoding failed");
    return false;
  }
  return detail::WriteFileAtomic(path, png, "WritePngAtomic");
}

Image DecodePng(std::span<const uint8_t> png) {
  if (png.empty()) {
    Log::Error("DecodePng: no data; returning an empty image");
    return {};
  }
  Ctx ctx(spng_ctx_new(0));
  if (!ctx) {
    Log::Error("DecodePng: out of memory creating the decoder");
    return {};
  }
  spng_set_image_limits(ctx.get(), kMaxSide, kMaxSide);
  int err = spng_set_png_buffer(ctx.get(), png.data(), png.size());
  if (err) return DecodeFailed("reading the data", err);

  spng_ihdr ihdr{};
  if ((err = spng_get_ihdr(ctx.get(), &ihdr))) return DecodeFailed("reading the header", err);
  spng_trns trns{};
  const bool has_alpha = ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ||
                         ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ||
                         spng_get_trns(ctx.get(), &trns) == 0;
  const PixelFormat format = has_alpha ? PixelFormat::RGBA8 : PixelFormat::RGB8;
  const int fmt = has_alpha ? SPNG_FMT_RGBA8 : SPNG_FMT_RGB8;

  size_t size = 0;
  if ((err = spng_decoded_image_size(ctx.get(), fmt, &size))) return DecodeFailed("sizing the image", err);
  const int w = static_cast<int>(ihdr.width), h = static_cast<int>(ihdr.height);
  if (size != static_cast<size_t>(w) * h * BytesPerPixel(format)) {
    Log::Error("DecodePng: unexpected decoded size; returning an empty image");
    return {};
  }
  Image image(w, h, format);
  if ((err = spng_decode_image(ctx.get(), image.Data(), size, fmt, SPNG_DECODE_TRNS)))
    return DecodeFailed("decoding the pixels", err);
  // Whole-image decoding handles interlaced files for us; flipping afterwards is one pass of memcpy.
  image.FlipVertically();
  return image;
}

Image ReadPng(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!detail::ReadWholeFile(path, bytes, "ReadPng")) return {};
  Image image = DecodePng(bytes);
  if (image.IsEmpty()) Log::Error("ReadPng: '" + path + "' is not a readable PNG");
  return image;
}

}  // namespace gz
