#pragma once
// A platform with no window and no drawing: for tests and tools that only step the world.

#include <chrono>

#include "engine/app/platform.h"

namespace gz {

class HeadlessPlatform : public Platform {
 public:
  bool Open(World& world, int width, int height) override;
  void Poll(int64_t, std::vector<InputEvent>&) override {}
  void Present(World&) override {}
  bool QuitRequested() const override { return false; }
  std::optional<Image> ReadFrame() override { return std::nullopt; }
  float FrameSeconds() override;
  const char* Name() const override { return "headless"; }

 private:
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace gz
