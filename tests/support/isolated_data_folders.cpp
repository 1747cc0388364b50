// Linked into every test executable (not into the support library, where an unreferenced object
// would be dropped). Before any test runs, the game's data folder and external storage root point
// at a fresh folder of this process, so a test that never asked for its own folder still leaves
// the user's home untouched; a test that sets its own (TempDataFolder, ScopedEnv) still wins.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class IsolatedDataFolders {
 public:
  IsolatedDataFolders() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "grimzel-test-home-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    root_ = pattern;
    Point("GRIMZEL_DATA_DIR", "data");
    Point("GRIMZEL_EXTERNAL_DIR", "external");
  }
  ~IsolatedDataFolders() {
    // Only the process that made the folder removes it: a forked child (kill tests) must not.
    if (root_.empty() || ::getpid() != owner_) return;
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

 private:
  void Point(const char* variable, const char* sub) {
    if (std::getenv(variable) != nullptr) return;  // the caller chose on purpose
    const std::filesystem::path dir = root_ / sub;
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    ::setenv(variable, dir.c_str(), 1);
  }

  std::filesystem::path root_;
  pid_t owner_ = ::getpid();
};

const IsolatedDataFolders kIsolated;

}  // namespace
