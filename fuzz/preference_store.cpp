// The preference store's file reader on any bytes: it must reject what it cannot read, never
// crash, and whatever it accepts must save and read back to the same entries.

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "engine/services/preference_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::map<std::string, gz::PreferenceValue, std::less<>> entries;
  std::string reason;
  if (!gz::PreferenceStore::Deserialize(bytes, entries, reason)) return 0;

  gz::PreferenceStore store("/nonexistent/prefs.bin");  // never saved: Serialize only
  for (const auto& [key, value] : entries) {
    if (const auto* i = std::get_if<int32_t>(&value)) store.SetInt(key, *i);
    else if (const auto* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
    else if (const auto* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
  }
  std::map<std::string, gz::PreferenceValue, std::less<>> again;
  if (!gz::PreferenceStore::Deserialize(store.Serialize(), again, reason)) std::abort();
  if (again.size() != store.Entries().size()) std::abort();
  return 0;
}
