/*
 * Answers questions about memory and language from environment variables and /proc/meminfo,
 * keeping nothing between calls. An override variable is looked at first, then the system's own
 * source. Language strings from both go through ParseSystemLanguage(), which matches them against
 * the table that SystemLanguageName() reads the other way.
 */
#include "engine/services/system_info.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/core/log.h"

namespace gz {
namespace {

struct LanguageNames {
  SystemLanguage language;
  const char* name;
  const char* code;
};

// Codes must be lower case here: they are compared as they stand with lowered text, while names
// are lowered first.
constexpr LanguageNames kLanguages[] = {
    {SystemLanguage::English, "English", "en"},       {SystemLanguage::Spanish, "Spanish", "es"},
    {SystemLanguage::French, "French", "fr"},         {SystemLanguage::German, "German", "de"},
    {SystemLanguage::Italian, "Italian", "it"},       {SystemLanguage::Portuguese, "Portuguese", "pt"},
    {SystemLanguage::Dutch, "Dutch", "nl"},           {SystemLanguage::Polish, "Polish", "pl"},
    {SystemLanguage::Russian, "Russian", "ru"},       {SystemLanguage::Chinese, "Chinese", "zh"},
    {SystemLanguage::Japanese, "Japanese", "ja"},     {SystemLanguage::Korean, "Korean", "ko"},
};

std::string Lower(std::string_view s) {
  std::string out(s);
  // std::tolower is undefined for negative values, which UTF-8 bytes are where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

const char* SystemLanguageName(SystemLanguage language) {
  for (const auto& l : kLanguages)
    if (l.language == language) return l.name;
  return "Unknown";
}

SystemLanguage ParseSystemLanguage(std::string_view text) {
  std::string t = Lower(text);
  // LANGUAGE may hold a list ("de:en"); the first entry is the preferred one.
  while (!t.empty() && t.front() == ':') t.erase(0, 1);
  if (size_t colon = t.find(':'); colon != std::string::npos) t.resize(colon);
  // Tested before the table, which has no "c" entry and would give Unknown.
  if (t == "c" || t == "posix" || t.rfind("c.", 0) == 0) return SystemLanguage::English;
  for (const auto& l : kLanguages)
    if (t == Lower(l.name)) return l.language;
  // "pt_BR@euro" is cut to "pt". A bare code has no separator, so end is npos and substr keeps it
  // whole.
  size_t end = t.find_first_of("_-.@");
  std::string code = t.substr(0, end);
  for (const auto& l : kLanguages)
    if (code == l.code) return l.language;
  return SystemLanguage::Unknown;
}

int DesktopSystemInfo::SystemMemoryMB() const {
  if (const char* v = std::getenv("GRIMZEL_SYSTEM_MEMORY_MB"); v && *v) {
    int mb = 0;
    auto [end, ec] = std::from_chars(v, v + std::char_traits<char>::length(v), mb);
    // The whole text must be a number: "4096MB" stops at the M and falls through to the real size,
    // as do overflow and negatives. Zero is accepted.
    if (ec == std::errc() && *end == '\0' && mb >= 0) return mb;
    Log::Warning(std::string("GRIMZEL_SYSTEM_MEMORY_MB=\"") + v +
                 "\" is not a number of megabytes; using the real memory size.");
  }
  std::ifstream in("/proc/meminfo");
  std::string key;
  long long kb = 0;
  std::string unit;
  // Reads key, number and unit as a triple, so "MemTotal: 16384000 kB" gives 16000. A line without
  // a unit would upset the triples after it, but MemTotal stands at the top.
  while (in >> key >> kb >> unit) {
    if (key == "MemTotal:") return static_cast<int>(kb / 1024);
  }
  Log::Warning("The memory size is unknown (/proc/meminfo has no MemTotal); reporting 0 MB.");
  return 0;
}

SystemLanguage DesktopSystemInfo::Language() const {
  if (const char* v = std::getenv("GRIMZEL_SYSTEM_LANGUAGE"); v && *v) {
    SystemLanguage l = ParseSystemLanguage(v);
    if (l == SystemLanguage::Unknown)
      Log::Warning(std::string("GRIMZEL_SYSTEM_LANGUAGE=\"") + v + "\" names no known language.");
    // Unlike the memory override, an unreadable language is returned as Unknown, without trying
    // the locale variables.
    return l;
  }
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    // The first non-empty variable decides, even when it parses to Unknown.
    if (v && *v) return ParseSystemLanguage(v);
  }
  return SystemLanguage::Unknown;
}

}  // namespace gz
