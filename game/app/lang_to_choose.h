#pragma once
// The language index every text lookup goes by. Stored as a plain 32-bit value in the settings
// file, so a file from a later release may hold a value outside the four named ones; every
// reader treats such a value as English.

#include <cstdint>

namespace grimzel {

enum class LangToChoose : int32_t {
  English = 0,
  Spanish = 1,
  French = 2,
  German = 3,
};

}  // namespace grimzel
