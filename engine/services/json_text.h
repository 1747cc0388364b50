#pragma once
// JSON strings for any bytes, shared by everything the game writes as JSON (analytics lines,
// the scene dump): a strict parser must read them whatever a name or a text holds.

#include <string>
#include <string_view>

namespace gz {

// The body of a JSON string: quotes, backslashes and control characters (and DEL) escaped;
// well-formed UTF-8 kept as it is, and any byte that is not part of it replaced by U+FFFD.
std::string JsonEscape(std::string_view s);

// The same, in quotes: a whole JSON string literal.
std::string JsonQuote(std::string_view s);

}  // namespace gz
