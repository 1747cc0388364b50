#pragma once
// UTF-8 to code points and back. Text in the engine is UTF-8 std::string; layout works on code points.

#include <string>
#include <string_view>

namespace gz {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// ---- Decoding -----------------------------------------------------------------------------
// Every malformed, overlong, surrogate or out-of-range sequence becomes one U+FFFD, and decoding
// goes on with the next byte, so bad input still lays out (with a visible box) instead of vanishing.
std::u32string DecodeUtf8(std::string_view utf8);
// Decodes one code point at `pos` and moves `pos` past it; `pos` must be inside the string.
char32_t DecodeUtf8At(std::string_view utf8, size_t& pos);

// ---- Encoding -----------------------------------------------------------------------------
// A code point as UTF-8 (invalid ones as U+FFFD); appended to `out`.
void AppendUtf8(std::string& out, char32_t cp);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace gz
