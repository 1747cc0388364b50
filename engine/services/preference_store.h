#pragma once
// The key-value preference store: small values that outlive a scene and the app (the remembered
// grimace, pose records, the share counter). One shared instance for the whole game, one file
// in the data folder.
//
// When it is written: the frame loop calls SaveIfDirty() at the end of every frame and Save() when
// the app pauses or quits, so a change reaches the disk at the end of the frame that made it.
// Each save replaces the file atomically, so a crash leaves the old or the new store, never a mix.
// A damaged file is moved aside to "<file>.corrupt", logged as a warning, and the store starts
// empty. Main thread only.
//
// File layout (little-endian): "GZPF", u32 format version, u32 entry count, entries, u32 CRC-32
// of everything before it. An entry: u8 type (1 int, 2 float, 3 string), u32 key length, key
// bytes, then an i32, the f32 bits, or a u32 length and the string bytes.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/services/failure_notice.h"

namespace gz {

using PreferenceValue = std::variant<int32_t, float, std::string>;

class PreferenceStore {
 public:
  static constexpr const char* kFileName = "prefs.bin";
  static constexpr uint32_t kFormatVersion = 1;

  // A store backed by this file; empty until Load().
  explicit PreferenceStore(std::string file_path);

  // ---- The game's store -------------------------------------------------------------------
  // The shared instance: "prefs.bin" in the data folder, loaded at first use.
  static PreferenceStore& Shared();

  // ---- Reading ----------------------------------------------------------------------------
  bool HasKey(std::string_view key) const;
  // The stored value, or `fallback` when the key is absent or holds another type.
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  const std::map<std::string, PreferenceValue, std::less<>>& Entries() const { return entries_; }

  // ---- Writing (a set replaces the key's value and type) ----------------------------------
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // ---- Persistence ------------------------------------------------------------------------
  // Writes the store now. False (logged) if the file could not be replaced; the old file stays.
  bool Save();
  // Saves only when something changed since the last save. After a failed save it retries only
  // once something changes again, so a full disk does not flood the log every frame.
  bool SaveIfDirty();
  // Replaces the entries with the file's. True when the file was read or is absent (a first
  // start); false when it was damaged and has been moved aside.
  bool Load();
  // Clears the store and backs it with another file, then loads it (tests point the shared
  // store at their own folder with this).
  bool Reopen(std::string file_path);
  bool IsDirty() const { return dirty_; }
  const std::string& FilePath() const { return path_; }

  // ---- Counters ---------------------------------------------------------------------------
  // What saving has cost the disk so far: files written, and the fsyncs they asked for (a save
  // syncs the new file and then its folder, so the rename survives a power cut).
  struct SaveCounters {
    uint64_t saves = 0;
    uint64_t fsyncs = 0;
  };
  const SaveCounters& saveCounters() const { return save_counters_; }

  // The bytes Save() writes, and their inverse (false with a reason when the bytes are damaged).
  std::string Serialize() const;
  static bool Deserialize(std::string_view bytes,
                          std::map<std::string, PreferenceValue, std::less<>>& out,
                          std::string& reason);

 private:
  void Put(std::string_view key, PreferenceValue value);
  void MarkChanged();

  std::string path_;
  std::map<std::string, PreferenceValue, std::less<>> entries_;
  bool dirty_ = false;
  uint64_t change_count_ = 0;        // bumped by every change
  uint64_t failed_at_change_ = ~0ull; // change_count_ at the last failed save
  SaveCounters save_counters_;
  FailureNotice save_notice_;          // a save failing the same way logs once
};

}  // namespace gz
