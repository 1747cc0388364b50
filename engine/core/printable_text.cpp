#include "engine/core/printable_text.h"

#include <cstdint>
#include <cstdio>

namespace gz {

namespace {

// Length of the well-formed UTF-8 sequence at `s[i]` (overlong forms, surrogates and code
// points past U+10FFFF refused), 0 when there is none.
size_t SequenceLength(std::string_view s, size_t i, char32_t& cp) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t b = byte(i);
  if (b < 0x80) {
    cp = b;
    return 1;
  }
  // 0x80-0xC1 never lead (a continuation, or an overlong two-byte form); past 0xF4 lies beyond
  // U+10FFFF.
  if (b < 0xC2 || b > 0xF4) return 0;
  const size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
  cp = b & (0x7Fu >> n);
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0u) != 0x80u) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3Fu);
  }
  const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
  const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
  if (overlong || surrogate || cp > 0x10FFFF) return 0;
  return n;
}

bool Printable(char32_t cp) { return cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp <= 0x9F); }

void AppendHex(std::string& out, uint8_t b) {
  char hex[5];
  std::snprintf(hex, sizeof hex, "\\x%02X", b);
  out += hex;
}

}  // namespace

std::string PrintableText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    char32_t cp = 0;
    const size_t n = SequenceLength(bytes, i, cp);
    if (n > 0 && cp == '\\') {
      out += "\\\\";
    } else if (n > 0 && Printable(cp)) {
      out.append(bytes.substr(i, n));
    } else {
      // A C1 control is escaped byte by byte, as an invalid sequence is.
      for (size_t k = 0; k < (n > 0 ? n : 1); ++k)
        AppendHex(out, static_cast<uint8_t>(bytes[i + k]));
    }
    i += n > 0 ? n : 1;
  }
  return out;
}

}  // namespace gz
