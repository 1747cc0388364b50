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
// The one rule for every whole-file write of the game (saves, pictures, dumps, recordings):
//   a regular file or a new name   a temporary file beside it is written, synced and renamed
//                                  over it, and the folder is synced: after a crash or a power
//                                  loss the file holds the old bytes or the new ones
//   a symbolic link (or a chain)   the file it ends at is written that way; the link stays
//   a FIFO, a device, a terminal   written directly, since a rename would replace the node
//   a folder                       refused
// On failure the old file is left as it was. Without `reason` the failure is logged; with it,
// nothing is logged and `reason` says what went wrong, for callers that report it themselves.
bool WriteAtomic(std::string_view path, std::span<const uint8_t> bytes, std::string* reason = nullptr);
bool WriteAtomic(std::string_view path, std::string_view text, std::string* reason = nullptr);
// Removes what writes to `path` cut short by a crash left behind (its temporary files), so
// they do not pile up; a file that loads at start calls this first. Returns how many went.
int RemoveStaleTemporaries(std::string_view path);

// ---- Reading ----------------------------------------------------------------------------
std::optional<std::vector<uint8_t>> ReadBytes(std::string_view path);
std::optional<std::string> ReadText(std::string_view path);

// ---- Folders and entries ----------------------------------------------------------------
bool Exists(std::string_view path);                  // a file or folder is there
bool Delete(std::string_view path);                  // a file; true when it is gone afterwards
// Renames a damaged file to "<path><suffix>" so that nothing is lost; false with the reason.
bool MoveAside(std::string_view path, std::string_view suffix, std::string& reason);
bool MakeFolders(std::string_view path);             // with parents; true if it exists afterwards
// Renames, or copies and deletes when the two are on different file systems (the data folder
// and the pictures folder often are). An existing target is replaced by the write rule above:
// through its links, and a pipe, device or folder there is written to or refused, not renamed over.
bool Move(std::string_view from, std::string_view to);

}  // namespace gz::Files
