/*
 * Keeps typed values in a sorted map and moves them to and from one checksummed file. Setters go
 * through Put(), which counts a change only when the stored value differs; deletions count one
 * only when something was removed. Serialize() and Deserialize() must agree byte for byte on the
 * layout, and Save() and Load() apply them to the file at path_. SaveIfDirty() rests on two
 * members: dirty_ says that something is unsaved, change_count_ whether anything changed since a
 * failed attempt.
 */
#include "engine/services/preference_store.h"

#include <sys/stat.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/printable_text.h"
#include "engine/services/files.h"
#include "engine/services/paths.h"

namespace gz {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[4] = {'G', 'Z', 'P', 'F'};
enum : uint8_t { kTypeInt = 1, kTypeFloat = 2, kTypeString = 3 };

// Reflected CRC-32 taken one byte at a time; the static table is built on the first call. The
// well-known check input "123456789" gives 0xCBF43926.
uint32_t Crc32(std::string_view bytes) {
  static const auto table = [] {
    std::unique_ptr<uint32_t[]> t(new uint32_t[256]);
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Low byte first whatever the machine's own order: 0x01020304 is written as 04 03 02 01.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A bounds-checked reader. Each read tests Left() before it advances, so `at` stays within bytes
// and the subtraction in Left() cannot wrap, as long as the cursor starts inside. When Text()
// fails after reading its length, the four length bytes stay consumed, so a failed cursor is not
// fit for another try.
struct Cursor {
  std::string_view bytes;
  size_t at = 0;
  size_t Left() const { return bytes.size() - at; }
  bool U8(uint8_t& v) {
    if (Left() < 1) return false;
    v = static_cast<uint8_t>(bytes[at++]);
    return true;
  }
  bool U32(uint32_t& v) {
    if (Left() < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    at += 4;
    return true;
  }
  bool Text(std::string& v) {
    uint32_t n = 0;
    // The length is compared with what is left before the text is copied, so a garbled length of
    // 0xFFFFFFFF in a short file fails here.
    if (!U32(n) || Left() < n) return false;
    v.assign(bytes.substr(at, n));
    at += n;
    return true;
  }
};

}  // namespace

PreferenceStore::PreferenceStore(std::string file_path) : path_(std::move(file_path)) {}

PreferenceStore& PreferenceStore::Shared() {
  static PreferenceStore* store = [] {
    auto* s = new PreferenceStore(DataFolder() + "/" + kFileName);  // lives to the very end
    // The result is ignored: after a failed load the store is empty and still usable.
    s->Load();
    return s;
  }();
  return *store;
}

// ---- Reading ----------------------------------------------------------------------------

bool PreferenceStore::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

int32_t PreferenceStore::GetInt(std::string_view key, int32_t fallback) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return fallback;
  const int32_t* v = std::get_if<int32_t>(&it->second);
  return v ? *v : fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return fallback;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::string(fallback);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(fallback);
}

// ---- Writing ----------------------------------------------------------------------------

void PreferenceStore::MarkChanged() {
  dirty_ = true;
  ++change_count_;
}

void PreferenceStore::Put(std::string_view key, PreferenceValue value) {
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    entries_.emplace(std::string(key), std::move(value));
  } else {
    // The game writes the same 28 grimace entries on every finger release; an unchanged value
    // must not cost a disk write. Floats compare by bits so that NaN is not "always changed".
    bool same = it->second.index() == value.index();
    // The index is the type: an int 1 replaced by a float 1.0 is a change. Equal indexes also mean
    // that the std::get below cannot throw.
    if (same) {
      if (auto* f = std::get_if<float>(&value)) {
        // By bits, 0.0 and -0.0 count as different although == calls them equal.
        same = std::bit_cast<uint32_t>(std::get<float>(it->second)) == std::bit_cast<uint32_t>(*f);
      } else {
        same = it->second == value;
      }
    }
    if (same) return;
    it->second = std::move(value);
  }
  MarkChanged();
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) { Put(key, value); }
void PreferenceStore::SetFloat(std::string_view key, float value) {
  // The file would keep a NaN for good, and every later launch would read it back.
  if (!std::isfinite(value)) {
    Log::Warning("PreferenceStore: the value for '" + std::string(key) +
                 "' is not a finite number; the key keeps its stored value");
    return;
  }
  Put(key, value);
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  Put(key, std::string(value));
}

void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return;
  entries_.erase(it);
  MarkChanged();
}

void PreferenceStore::DeleteAll() {
  if (entries_.empty()) return;
  entries_.clear();
  MarkChanged();
}

// ---- Persistence ------------------------------------------------------------------------

std::string PreferenceStore::Serialize() const {
  std::string out;
  // The 16 bytes are the magic, version, count and checksum; 40 per entry is only an estimate.
  out.reserve(16 + entries_.size() * 40);
  out.append(kMagic, sizeof kMagic);
  PutU32(out, kFormatVersion);
  PutU32(out, static_cast<uint32_t>(entries_.size()));
  // The map iterates in key order, so equal contents give equal bytes whatever order they were set
  // in.
  for (const auto& [key, value] : entries_) {
    // The index follows the order of types in PreferenceValue; reordering that variant would put
    // wrong type bytes in the file.
    out.push_back(static_cast<char>(value.index() == 0 ? kTypeInt
                                    : value.index() == 1 ? kTypeFloat
                                                         : kTypeString));
    PutU32(out, static_cast<uint32_t>(key.size()));
    out += key;
    if (auto* i = std::get_if<int32_t>(&value)) {
      // The cast keeps the bit pattern: -1 is stored as FF FF FF FF and Deserialize() casts it
      // back.
      PutU32(out, static_cast<uint32_t>(*i));
    } else if (auto* f = std::get_if<float>(&value)) {
      uint32_t bits;
      std::memcpy(&bits, f, sizeof bits);
      PutU32(out, bits);
    } else {
      const auto& s = std::get<std::string>(value);
      PutU32(out, static_cast<uint32_t>(s.size()));
      out += s;
    }
  }
  // The checksum is computed before PutU32() appends to out, so it covers all bytes but its own
  // four.
  PutU32(out, Crc32(out));
  return out;
}

// Checks run from coarse to fine: size, magic, version, checksum, then entry by entry. After a
// failure out may hold the entries read so far, so a caller that goes on using it has to clear it,
// as Load() does.
bool PreferenceStore::Deserialize(std::string_view bytes,
                                  std::map<std::string, PreferenceValue, std::less<>>& out,
                                  std::string& reason) {
  out.clear();
  if (bytes.empty()) {
    reason = "the file is empty";
    return false;
  }
  if (bytes.size() < 16) {
    reason = "the file is truncated (" + std::to_string(bytes.size()) + " bytes)";
    return false;
  }
  if (bytes.substr(0, 4) != std::string_view(kMagic, 4)) {
    reason = "it is not a preference file (unknown header)";
    return false;
  }
  Cursor c{bytes, 4};
  uint32_t version = 0, count = 0;
  c.U32(version);
  // Tested ahead of the checksum, so a file with another version number is reported as that and
  // not as damaged.
  if (version != kFormatVersion) {
    reason = "unknown format version " + std::to_string(version) + " (this build reads " +
             std::to_string(kFormatVersion) + ")";
    return false;
  }
  Cursor tail{bytes, bytes.size() - 4};
  uint32_t stored_crc = 0;
  tail.U32(stored_crc);
  if (Crc32(bytes.substr(0, bytes.size() - 4)) != stored_crc) {
    reason = "the checksum does not match (the file is truncated or garbled)";
    return false;
  }
  c.U32(count);
  // The body stops short of the checksum, so an entry with a wrong length cannot read into it. It
  // starts at byte 12, after the magic, version and count.
  Cursor body{bytes.substr(0, bytes.size() - 4), c.at};
  int not_numbers = 0;
  // A count that is too high ends in "cut short", one that is too low leaves stray bytes behind;
  // both are refused.
  for (uint32_t n = 0; n < count; ++n) {
    uint8_t type = 0;
    std::string key;
    uint32_t raw = 0;
    if (!body.U8(type) || !body.Text(key)) {
      reason = "entry " + std::to_string(n) + " is cut short";
      return false;
    }
    bool ok = false;
    switch (type) {
      case kTypeInt:
        ok = body.U32(raw);
        if (ok) out[key] = static_cast<int32_t>(raw);
        break;
      case kTypeFloat:
        ok = body.U32(raw);
        if (ok) {
          float f;
          std::memcpy(&f, &raw, sizeof f);
          // A build that let NaN through may have stored one; it would spread into the face it
          // shapes. Left out, the key reads as unset and its owner takes its default.
          if (std::isfinite(f))
            out[key] = f;
          else
            ++not_numbers;
        }
        break;
      case kTypeString: {
        std::string s;
        ok = body.Text(s);
        if (ok) out[key] = std::move(s);
        break;
      }
      default:
        reason = "entry \"" + PrintableText(key) + "\" has an unknown type " + std::to_string(type);
        return false;
    }
    if (!ok) {
      reason = "entry \"" + PrintableText(key) + "\" is cut short";
      return false;
    }
  }
  if (body.Left() != 0) {
    reason = std::to_string(body.Left()) + " stray bytes after the last entry";
    return false;
  }
  if (not_numbers > 0)
    Log::Warning("Preferences: " + std::to_string(not_numbers) +
                 " stored value(s) were not numbers and were left out; they read as unset.");
  return true;
}

bool PreferenceStore::Save() {
  fs::path parent = fs::path(path_).parent_path();
  std::error_code ec;
  // Quietly: when the folder cannot be made, the write below says why, once.
  if (!parent.empty()) fs::create_directories(ResolveGamePath(parent.string()), ec);
  std::string why;
  if (!Files::WriteAtomic(path_, std::string_view(Serialize()), &why)) {
    save_notice_.Failed(why, "Preferences were not saved to " + path_ + ": " + why +
                                 ". They stay in memory and the next change tries again.");
    failed_at_change_ = change_count_;
    return false;
  }
  save_notice_.Recovered("Preferences are saved to " + path_ + " again.");
  dirty_ = false;
  failed_at_change_ = ~0ull;
  ++save_counters_.saves;
  save_counters_.fsyncs += 2;  // the file, then its folder
  return true;
}

// True means that no save failed in this call, not that the store is on disk: after a failure at
// change 7 it returns true without trying until change 8. Calling Save() directly skips this hold.
bool PreferenceStore::SaveIfDirty() {
  if (!dirty_ || failed_at_change_ == change_count_) return true;
  return Save();
}

bool PreferenceStore::Load() {
  entries_.clear();
  dirty_ = false;
  failed_at_change_ = ~0ull;
  // The store's own file operations below use the real path, like every Files helper does.
  const std::string real = ResolveGamePath(path_);
  if (real.empty()) {
    Log::Warning("The preference file " + path_ + " is outside the storage folders; the "
                 "preferences start empty and cannot be saved there.");
    return false;
  }
  Files::RemoveStaleTemporaries(path_);

  struct stat st {};
  // lstat does not follow a link, so a dangling link is not mistaken for a first start. Errors
  // other than the two below fall through to the read attempt.
  if (::lstat(real.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;  // first start
    if (errno == ENOTDIR) {
      const std::string folder = fs::path(path_).parent_path().string();
      Log::Warning("The data folder " + folder + " is a file, not a folder: the preferences start "
                   "empty and cannot be saved. Move that file away, or set GRIMZEL_DATA_DIR to a "
                   "writable folder.");
      return false;
    }
  }

  // What is wrong with the file, as "is damaged: ..." or "cannot be read (...)".
  std::string problem;
  auto bytes = Files::ReadBytes(path_);
  std::string reason;
  if (!bytes) {
    problem = std::string("cannot be read (") + std::strerror(errno) + ")";
  } else if (Deserialize(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                         entries_, reason)) {
    return true;
  } else {
    problem = "is damaged: " + reason;
  }
  // Deserialize() may have filled in some entries before it failed; a partial store must not
  // survive.
  entries_.clear();
  const std::string aside = path_ + ".corrupt";
  std::string why;
  if (Files::MoveAside(path_, ".corrupt", why)) {
    Log::Warning("The preference file " + path_ + " " + problem + ". It was moved to " + aside +
                 " and the preferences start empty.");
  } else {
    Log::Warning("The preference file " + path_ + " " + problem + ". Moving it aside failed (" +
                 why + "); the preferences start empty and the next save replaces it.");
  }
  return false;
}

// The new path goes in first because Load() reads path_. Changes not yet saved to the old file are
// lost, and the save counters carry on.
bool PreferenceStore::Reopen(std::string file_path) {
  path_ = std::move(file_path);
  return Load();
}

}  // namespace gz
