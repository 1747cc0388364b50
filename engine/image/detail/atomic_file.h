#pragma once
// Whole-file writes that never leave a half-written file behind (temporary file, fsync, rename).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace gz::detail {

// Writes `bytes` to `path` atomically; on failure logs "<who>: ..." and leaves any old file intact.
bool WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes, const char* who);
// The whole file, or false (and a logged error) when it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, const char* who);

}  // namespace gz::detail
