// The PNG decoder on any bytes: a damaged or hostile file gives an empty image, never a crash or
// an allocation the file could not fill.

#include <cstdint>
#include <span>

#include "engine/image/png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const gz::Image image = gz::DecodePng(std::span<const uint8_t>(data, size));
  if (image.IsEmpty()) return 0;
  // A decoded picture is whole: every row is there.
  if (image.SizeBytes() != static_cast<size_t>(image.RowBytes()) * static_cast<size_t>(image.Height()))
    __builtin_trap();
  return 0;
}
