#pragma once
// What the game asks about the machine: its memory size and the user's language.
//
// Desktop values, each overridable for tests:
//   memory    GRIMZEL_SYSTEM_MEMORY_MB, else MemTotal from /proc/meminfo
//   language  GRIMZEL_SYSTEM_LANGUAGE ("German", "it", "fr_FR"), else the first of LANGUAGE,
//             LC_ALL, LC_MESSAGES, LANG that is set ("de_DE.UTF-8" is German; "C" is English)

#include <string_view>

namespace gz {

enum class SystemLanguage {
  Unknown, English, Spanish, French, German, Italian, Portuguese, Dutch, Polish, Russian,
  Chinese, Japanese, Korean,
};

// "German" for German; "Unknown" for Unknown.
const char* SystemLanguageName(SystemLanguage language);
// Reads a language name ("German", case-insensitive), an ISO 639-1 code ("de") or a locale
// ("de_DE.UTF-8", "de-AT", "pt_BR@euro"); Unknown when it is none of these.
SystemLanguage ParseSystemLanguage(std::string_view text);

class SystemInfo {
 public:
  virtual ~SystemInfo() = default;
  virtual int SystemMemoryMB() const = 0;  // 0 when unknown
  virtual SystemLanguage Language() const = 0;
};

// Reads the environment and /proc at each call, so a test can change them.
class DesktopSystemInfo final : public SystemInfo {
 public:
  int SystemMemoryMB() const override;
  SystemLanguage Language() const override;
};

}  // namespace gz
