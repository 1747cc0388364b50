#include "engine/services/json_text.h"

#include <cstdio>

namespace gz {

namespace {
// The length of the well-formed UTF-8 sequence starting at s[i], or 0 when it is malformed
// (a stray continuation byte, an overlong form, a surrogate, past U+10FFFF, or cut short).
size_t Utf8SequenceLength(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  if (c < 0xC2 || c > 0xF4) return 0;
  const size_t n = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  // The second byte's range shuts out overlong forms, surrogates and code points past U+10FFFF.
  unsigned char lo = 0x80, hi = 0xBF;
  if (c == 0xE0) lo = 0xA0;
  if (c == 0xED) hi = 0x9F;
  if (c == 0xF0) lo = 0x90;
  if (c == 0xF4) hi = 0x8F;
  if (i + n > s.size() || b(i + 1) < lo || b(i + 1) > hi) return 0;
  for (size_t k = 2; k < n; ++k)
    if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
  return n;
}
}  // namespace

std::string JsonEscape(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else if (c < 0x80) {
          out += static_cast<char>(c);
        } else if (const size_t n = Utf8SequenceLength(s, i)) {
          out.append(s.substr(i, n));  // well-formed UTF-8 passes through
          i += n - 1;
        } else {
          // A byte that is not UTF-8 (a Latin-1 name, a cut string) would make the whole file
          // unreadable to a strict parser: it becomes the replacement character.
          out += "\\ufffd";
        }
    }
  }
  return out;
}

std::string JsonQuote(std::string_view s) { return '"' + JsonEscape(s) + '"'; }

}  // namespace gz
