#pragma once
// Small file helpers for the game's saves and pictures. Every path goes through
// ResolveGamePath() first, so "/storage/emulated/0/..." works everywhere; a refused path fails.
// Failures are logged and come back as false or an empty optional — never an exception.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gz::Files {

// ---- Writing ----------------------------------------------------------------------------
// Replaces the file so that it holds either the old or the new bytes after a crash or power
// loss: a temporary file in the same folder is written, synced, renamed over the target, and
// the folder is synced. On failure the old file is left as it was.
bool WriteAtomic(std::string_view path, std::span<const uint8_t> bytes);
bool WriteAtomic(std::string_view path, std::string_view text);

// ---- Reading ----------------------------------------------------------------------------
std::optional<std::vector<uint8_t>> ReadBytes(std::string_view path);
std::optional<std::string> ReadText(std::string_view path);

// ---- Folders and entries ----------------------------------------------------------------
bool Exists(std::string_view path);                  // a file or folder is there
bool Delete(std::string_view path);                  // a file; true when it is gone afterwards
bool MakeFolders(std::string_view path);             // with parents; true if it exists afterwards
// Renames, or copies and deletes when the two are on different file systems (the data folder
// and the pictures folder often are). An existing target is replaced.
bool Move(std::string_view from, std::string_view to);

}  // namespace gz::Files
