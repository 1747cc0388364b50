#include "engine/services/json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace gz {
namespace {

// Every JSON the game writes must parse whatever a name or a text holds: a Latin-1 file name, a
// string cut in the middle of a character, a control character typed into a label.
TEST(JsonText, ControlCharactersAreEscapedAndOnlyWellFormedUtf8PassesThrough) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"quote and backslash", "a\"b\\c", "a\\\"b\\\\c"},
      {"named controls", "\b\f\n\r\t", "\\b\\f\\n\\r\\t"},
      {"other controls and DEL", std::string("\x00\x01\x1f\x7f", 4), "\\u0000\\u0001\\u001f\\u007f"},
      {"accents and emoji", "Grüße Français €😀", "Grüße Français €😀"},
      {"Latin-1 bytes", "\xE9t\xE9", "\\ufffdt\\ufffd"},
      {"never a UTF-8 byte", "\xff", "\\ufffd"},
      {"cut sequence", "ok\xE2\x82", "ok\\ufffd\\ufffd"},
      {"lead byte without its continuation", "\xc3(", "\\ufffd("},
      {"stray continuation byte", "\x80x", "\\ufffdx"},
      {"overlong slash", "\xC0\xAF", "\\ufffd\\ufffd"},
      {"surrogate", "\xED\xA0\x80", "\\ufffd\\ufffd\\ufffd"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "\\ufffd\\ufffd\\ufffd\\ufffd"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JsonEscape(c.in), c.out) << c.name;
    EXPECT_EQ(JsonQuote(c.in), '"' + c.out + '"') << c.name;
  }
}

}  // namespace
}  // namespace gz
