#pragma once
// LibraryWarmup: fills the sticker library's kept pictures while a scene waits anyway (the
// loading scene), one folder a frame, so the first workshop the child opens does not draw them
// all in the frame it starts.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace grimzel {

class LibraryWarmup : public gz::Behaviour {
  GZ_COMPONENT(LibraryWarmup)
  LibraryWarmup() = default;
  LibraryWarmup(const LibraryWarmup&) = default;

  std::vector<std::string> Paths;  // sticker folders' resource paths, warmed in this order
  GZ_FIELDS(Paths)

  void Update() override;

 private:
  size_t next_ = 0;
};

}  // namespace grimzel
