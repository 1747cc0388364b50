#include "engine/image/png.h"

#include <spng.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <memory>

#include "engine/core/log.h"
#include "engine/services/files.h"

namespace gz {

namespace {

struct CtxDeleter {
  void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};
using Ctx = std::unique_ptr<spng_ctx, CtxDeleter>;

// Bigger than any texture or screen the game makes; a corrupt header cannot make us allocate gigabytes.
constexpr uint32_t kMaxSide = 16384;
// 32 Mpixels (128 MiB as RGBA): four times a 4K frame, far beyond any picture the game makes or
// reads, and still an allocation a phone survives.
constexpr uint64_t kMaxPixels = uint64_t{1} << 25;
// Deflate cannot inflate more than about 1032 bytes from one (a run of 258 bytes per code of a
// bit or so), so a file of n bytes never holds more than that many bytes of rows.
constexpr uint64_t kMaxDeflateRatio = 1032;
// Ancillary chunks (text, colour profiles) are skipped anyway; this stops a chunk length in a
// damaged file from reserving memory for it.
constexpr size_t kMaxChunkBytes = size_t{1} << 24;

// The bytes of filtered rows the header's size needs: a filter byte and the packed samples per
// row. Interlacing adds a filter byte per row of each pass, which the bound allows for.
uint64_t RawRowBytes(const spng_ihdr& ihdr) {
  int channels = 1;
  switch (ihdr.color_type) {
    case SPNG_COLOR_TYPE_TRUECOLOR: channels = 3; break;
    case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA: channels = 2; break;
    case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA: channels = 4; break;
    default: break;
  }
  const uint64_t bits = uint64_t{ihdr.width} * channels * ihdr.bit_depth;
  return uint64_t{ihdr.height} * (1 + (bits + 7) / 8);
}

// Why a header's size cannot be decoded from `file_bytes` bytes, or "" when it can.
std::string SizeProblem(const spng_ihdr& ihdr, size_t file_bytes) {
  const uint64_t raw = RawRowBytes(ihdr);
  // A filter byte per pass row on top, at most twice the rows over the seven passes.
  const uint64_t slack = ihdr.interlace_method ? 2 * uint64_t{ihdr.height} + 7 : 0;
  if (raw > file_bytes * kMaxDeflateRatio + slack) {
    return "the picture claims " + std::to_string(ihdr.width) + " x " + std::to_string(ihdr.height) +
           " pixels, more than " + std::to_string(file_bytes) + " bytes of PNG can hold (truncated "
           "or damaged)";
  }
  const uint64_t pixels = uint64_t{ihdr.width} * ihdr.height;
  if (pixels > kMaxPixels) {
    return "the picture claims " + std::to_string(ihdr.width) + " x " + std::to_string(ihdr.height) +
           " pixels, more than the " + std::to_string(kMaxPixels) + " this game reads";
  }
  return {};
}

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

bool WritePngAtomic(const std::string& path, const Image& image, const PngEncodeOptions& options,
                    std::string* reason) {
  const std::vector<uint8_t> png = EncodePng(image, options);
  if (png.empty()) {
    Log::Error("WritePngAtomic: nothing written to '" + path + "' because encoding failed");
    if (reason) *reason = "encoding failed";
    return false;
  }
  return Files::WriteAtomic(path, std::span<const uint8_t>(png), reason);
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
  spng_set_chunk_limits(ctx.get(), kMaxChunkBytes, kMaxChunkBytes);
  int err = spng_set_png_buffer(ctx.get(), png.data(), png.size());
  if (err) return DecodeFailed("reading the data", err);

  spng_ihdr ihdr{};
  if ((err = spng_get_ihdr(ctx.get(), &ihdr))) return DecodeFailed("reading the header", err);
  // Checked before the pixels are allocated: the header alone must not decide how much memory
  // a 68-byte file gets.
  if (const std::string problem = SizeProblem(ihdr, png.size()); !problem.empty()) {
    Log::Error("DecodePng: " + problem + "; returning an empty image");
    return {};
  }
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
  const std::optional<std::vector<uint8_t>> bytes = Files::ReadBytes(path);
  if (!bytes) {
    Log::Error("ReadPng: cannot read '" + path + "': " + std::strerror(errno));
    return {};
  }
  Image image = DecodePng(*bytes);
  if (image.IsEmpty()) Log::Error("ReadPng: '" + path + "' is not a readable PNG");
  return image;
}

}  // namespace gz
