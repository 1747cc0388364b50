#pragma once
// PNG files for gz::Image, through libspng. PNG rows run top-down; the engine's images run
// bottom-up, so every read and write flips — callers never see the difference.
//
// Failures log an error that names the cause and return an empty result (an empty image, an empty
// byte vector, false); nothing throws.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/image/image.h"

namespace gz {

struct PngEncodeOptions {
  // zlib level 0–9. 1 is the default because the game saves full-screen captures (1080 × 1920)
  // on cheap tablets, where a higher level costs far more time than it saves in bytes.
  int compression_level = 1;
  // Per-row filtering: off writes rows as they are (the fastest); on lets the encoder pick the best
  // filter for each row — smaller files of photos and gradients, at several times the cost.
  bool adaptive_filter = false;
};

// ---- Encoding ---------------------------------------------------------------------------
// The PNG bytes of an RGBA8 (colour type 6) or RGB8 (colour type 2) image; empty on failure.
std::vector<uint8_t> EncodePng(const Image& image, const PngEncodeOptions& options = {});
// Encodes and writes by the game's one file rule (Files::WriteAtomic): a crash or a full disk
// leaves the old file whole, a symlink is written through. False on failure; with `reason`, a
// failed write is not logged and `reason` says why.
bool WritePngAtomic(const std::string& path, const Image& image, const PngEncodeOptions& options = {},
                    std::string* reason = nullptr);

// ---- Decoding ---------------------------------------------------------------------------
// Any PNG (grey, palette, 16-bit, interlaced): pictures with alpha or a transparent colour come
// back as RGBA8, others as RGB8. Corrupt or truncated data gives an empty image and an error line.
Image DecodePng(std::span<const uint8_t> png);
Image ReadPng(const std::string& path);

}  // namespace gz
