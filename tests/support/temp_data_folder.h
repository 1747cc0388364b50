#pragma once
// Points the game's persistent data folder at a fresh temporary folder while it lives, so a test
// reads and writes its own settings and preferences and leaves the user's alone.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace grimzel::test {

class TempDataFolder {
 public:
  explicit TempDataFolder(const char* prefix = "grimzel-test") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    path_ = ::mkdtemp(pattern.data());
    if (const char* old = std::getenv("GRIMZEL_DATA_DIR")) previous_ = old;
    ::setenv("GRIMZEL_DATA_DIR", path_.c_str(), 1);
  }
  ~TempDataFolder() {
    if (previous_)
      ::setenv("GRIMZEL_DATA_DIR", previous_->c_str(), 1);
    else
      ::unsetenv("GRIMZEL_DATA_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string settings() const { return path_ + "/Saves/BramkoGrimzelSave.binary"; }
  std::string legacy() const { return path_ + "/Saves/CSsave.binary"; }

 private:
  std::string path_;
  std::optional<std::string> previous_;
};

}  // namespace grimzel::test
