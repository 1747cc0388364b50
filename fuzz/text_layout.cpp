// UTF-8 decoding and text layout on any bytes: malformed UTF-8 decodes to replacement
// characters, never past the end; well-formed text survives a round trip; any text in any
// style lays out into finite quads.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/text/font_set.h"
#include "engine/text/utf8.h"
#include "fuzz/support/fuzz_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  grimzel::fuzz::FuzzBytes in(data, size);
  gz::TextStyle style;
  style.size = in.TakeFloat(1, 160);
  style.style = (in.TakeByte() & 1) ? gz::FontStyle::Bold : gz::FontStyle::Regular;
  style.align = static_cast<gz::TextAlign>(in.TakeByte() % 3);
  style.wrap_width = in.TakeFloat(0, 800);
  style.line_spacing = in.TakeFloat(0.5f, 3);
  const std::string_view text = in.Rest();

  const std::u32string decoded = gz::DecodeUtf8(text);
  if (decoded.size() > text.size()) __builtin_trap();
  if (gz::DecodeUtf8(gz::EncodeUtf8(decoded)) != decoded) __builtin_trap();

  static std::unique_ptr<gz::FontSet> fonts = gz::FontSet::Load();
  if (!fonts) return 0;
  const gz::TextLayout layout = fonts->Layout(text.substr(0, 512), gz::Rect{0, 0, 640, 480}, style);
  for (const gz::GlyphQuad& q : layout.quads)
    if (!std::isfinite(q.screen.x) || !std::isfinite(q.screen.y) || !std::isfinite(q.screen.width))
      __builtin_trap();
  return 0;
}
