#pragma once
// Text that came from outside (a command line, an input script, a file name) and is echoed in a
// message. A control byte would drive the terminal and a NUL would cut the line short, so only
// printable UTF-8 passes as it is.

#include <string>
#include <string_view>

namespace gz {

// Well-formed, printable UTF-8 kept as it is; every other byte (C0 and C1 controls, DEL, a byte
// of no valid sequence) written as \xNN and a backslash as \\, so the shown text reads back to
// the same bytes.
std::string PrintableText(std::string_view bytes);

}  // namespace gz
