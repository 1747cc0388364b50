/*
 * Walks the text once by recursive descent and builds no values. FirstFault puts a cursor on the
 * first byte; Value picks a reader by the byte it finds there, and Object and Array call back into
 * Value for what they hold. The readers share that cursor and return false at the first mismatch
 * without rewinding it, so the place where it stopped is the reported offset.
 */
#pragma once
// A strict JSON checker (RFC 8259): what a careful reader of our JSON lines and dumps accepts.
// Strings must be valid UTF-8 with no raw control characters. Returns the offset of the first
// fault, or nothing when the whole text is one valid JSON value.

#include <cstddef>
#include <optional>
#include <string_view>

namespace grimzel::fuzz {

class JsonCheck {
 public:
  static std::optional<size_t> FirstFault(std::string_view text) {
    JsonCheck c(text);
    c.SkipSpace();
    // For [1,] the cursor stops on the bracket after the comma, giving 3; an empty text gives 0.
    if (!c.Value(0)) return c.at_;
    c.SkipSpace();
    if (c.at_ != text.size()) return c.at_;
    return std::nullopt;
  }

 private:
  explicit JsonCheck(std::string_view t) : t_(t) {}

  bool Peek(char c) const { return at_ < t_.size() && t_[at_] == c; }
  bool Eat(char c) {
    if (!Peek(c)) return false;
    ++at_;
    return true;
  }
  void SkipSpace() {
    while (at_ < t_.size() && (t_[at_] == ' ' || t_[at_] == '\n' || t_[at_] == '\r' || t_[at_] == '\t')) ++at_;
  }
  bool Literal(std::string_view word) {
    // substr clips at the end of the text, so a word cut short simply fails to match.
    if (t_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }
  bool Value(int depth) {
    // The limit bounds the recursion, so deep nesting cannot exhaust the stack: 201 nested arrays
    // pass if the innermost, at depth 200, is empty, and any value inside it fails.
    if (depth > 200 || at_ >= t_.size()) return false;
    switch (t_[at_]) {
      case '{': return Object(depth);
      case '[': return Array(depth);
      case '"': return String();
      case 't': return Literal("true");
      case 'f': return Literal("false");
      case 'n': return Literal("null");
      default: return Number();
    }
  }
  bool Object(int depth) {
    ++at_;
    SkipSpace();
    if (Eat('}')) return true;
    for (;;) {
      SkipSpace();
      // String steps over its first byte unchecked, so the quote must be confirmed here. Repeated
      // keys are accepted.
      if (!Peek('"') || !String()) return false;
      SkipSpace();
      if (!Eat(':')) return false;
      SkipSpace();
      if (!Value(depth + 1)) return false;
      SkipSpace();
      if (Eat('}')) return true;
      // After a comma the loop demands another key, which is what refuses a trailing comma.
      if (!Eat(',')) return false;
    }
  }
  bool Array(int depth) {
    ++at_;
    SkipSpace();
    if (Eat(']')) return true;
    for (;;) {
      SkipSpace();
      if (!Value(depth + 1)) return false;
      SkipSpace();
      if (Eat(']')) return true;
      if (!Eat(',')) return false;
    }
  }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  bool Digits() {
    const size_t start = at_;
    while (at_ < t_.size() && IsDigit(t_[at_])) ++at_;
    return at_ > start;
  }
  bool Number() {
    Eat('-');
    if (Eat('0')) {
      // A leading zero must be the whole integer part: 01 fails at offset 1, while 0.1 goes on.
      if (at_ < t_.size() && IsDigit(t_[at_])) return false;
    } else if (!Digits()) {
      return false;
    }
    if (Eat('.') && !Digits()) return false;
    if (Peek('e') || Peek('E')) {
      ++at_;
      if (!Eat('+')) Eat('-');
      if (!Digits()) return false;
    }
    return true;
  }
  static bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
  bool String() {
    ++at_;
    while (at_ < t_.size()) {
      // Unsigned, because where char is signed the bytes from 0x80 up would be negative and fail
      // the control character test below.
      const auto c = static_cast<unsigned char>(t_[at_]);
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        ++at_;
        if (at_ >= t_.size()) return false;
        const char e = t_[at_++];
        if (e == 'u') {
          for (int i = 0; i < 4; ++i)
            if (at_ >= t_.size() || !IsHex(t_[at_++])) return false;
        } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
          return false;
        }
        continue;
      }
      if (!Utf8Char()) return false;
    }
    return false;
  }
  // One well-formed UTF-8 character (no overlongs, no surrogates, at most U+10FFFF).
  bool Utf8Char() {
    const auto b0 = static_cast<unsigned char>(t_[at_]);
    if (b0 < 0x80) {
      ++at_;
      return true;
    }
    int n = 0;
    // These bounds apply to the second byte only. Raising lo after E0 or F0 shuts out overlong
    // forms; lowering hi after ED shuts out surrogates, and after F4 anything above U+10FFFF.
    unsigned lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) n = 1;
    else if (b0 == 0xE0) n = 2, lo = 0xA0;
    else if (b0 >= 0xE1 && b0 <= 0xEC) n = 2;
    else if (b0 == 0xED) n = 2, hi = 0x9F;
    else if (b0 >= 0xEE && b0 <= 0xEF) n = 2;
    else if (b0 == 0xF0) n = 3, lo = 0x90;
    else if (b0 >= 0xF1 && b0 <= 0xF3) n = 3;
    else if (b0 == 0xF4) n = 3, hi = 0x8F;
    else return false;
    if (at_ + n >= t_.size()) return false;  // the string's closing quote must still follow
    for (int i = 1; i <= n; ++i) {
      const auto b = static_cast<unsigned char>(t_[at_ + i]);
      if (b < (i == 1 ? lo : 0x80) || b > (i == 1 ? hi : 0xBF)) return false;
    }
    at_ += n + 1;
    return true;
  }

  std::string_view t_;
  size_t at_ = 0;
};

}  // namespace grimzel::fuzz
