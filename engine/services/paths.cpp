/*
 * Turns environment variables, the user database and the user-dirs.dirs file into the folders the
 * game reads and writes. DataFolder() and ExternalStorageRoot() each try their sources in a fixed
 * order and take the first usable one, so callers can append "/" and a name to the result.
 * ResolveGamePath() builds on ExternalStorageRoot() to map phone paths. The folders are worked out
 * afresh on each call; the one thing remembered is the last folder error reported.
 */
#include "engine/services/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

#include "engine/core/log.h"

namespace gz {
namespace {

namespace fs = std::filesystem;

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// A lone "/" stays, since the loop stops at one character: "/data//" gives "/data" and "//" gives
// "/".
std::string StripTrailingSlashes(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

std::string HomeFolder() {
  std::string home = Env("HOME");
  if (!home.empty()) return StripTrailingSlashes(home);
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  // No home at all (a stripped-down service account): fall back to the working folder rather
  // than writing below "/".
  return fs::current_path().string();
}

// XDG_PICTURES_DIR="$HOME/Pictures" from user-dirs.dirs; "" when absent or disabled.
std::string PicturesFromUserDirs(const std::string& home) {
  std::string config = Env("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is treated like an unset one.
  if (config.empty() || config[0] != '/') config = home + "/.config";
  std::ifstream in(config + "/user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=";
  while (std::getline(in, line)) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    if (line.compare(start, key.size(), key) != 0) continue;
    std::string value = line.substr(start + key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    // "$HOME" is five characters: with the home "/home/a", "$HOME/Pictures" becomes
    // "/home/a/Pictures".
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    // Without this, "$HOME/" would not compare equal to the home folder in the test below.
    value = StripTrailingSlashes(value);
    // The format marks a disabled folder by pointing it at the home folder itself.
    if (value.empty() || value[0] != '/' || value == home) return {};
    return value;
  }
  return {};
}

}  // namespace

std::string DataFolder() {
  std::string folder = Env("GRIMZEL_DATA_DIR");
  if (folder.empty()) {
    std::string xdg = Env("XDG_DATA_HOME");
    // The XDG rules say a relative value is invalid and must be ignored.
    folder = (!xdg.empty() && xdg[0] == '/') ? xdg + "/grimzel"
                                             : HomeFolder() + "/.local/share/grimzel";
  }
  folder = StripTrailingSlashes(folder);
  std::error_code ec;
  // The error_code overload reports a failure in ec instead of throwing; a folder that already
  // exists is no error.
  fs::create_directories(folder, ec);
  if (ec) {
    // Every save asks for the folder again; the player needs to hear of it once per cause.
    static std::mutex mutex;
    static std::string reported;
    const std::string cause = folder + ": " + ec.message();
    std::lock_guard lock(mutex);
    if (cause != reported) {
      reported = cause;
      Log::Error("Cannot create the data folder " + cause +
                 ". Saving will fail; set GRIMZEL_DATA_DIR to a writable folder.");
    }
  }
  return folder;
}

std::string ExternalStorageRoot() {
  std::string root = Env("GRIMZEL_EXTERNAL_DIR");
  if (!root.empty()) return StripTrailingSlashes(root);
  const std::string home = HomeFolder();
  root = Env("XDG_PICTURES_DIR");
  if (!root.empty() && root[0] == '/') return StripTrailingSlashes(root);
  root = PicturesFromUserDirs(home);
  if (!root.empty()) return root;
  return home + "/Pictures";
}

std::string ResolveGamePath(std::string_view game_path) {
  if (game_path.substr(0, kExternalStoragePrefix.size()) != kExternalStoragePrefix)
    return std::string(game_path);
  std::string_view rest = game_path.substr(kExternalStoragePrefix.size());
  if (!rest.empty() && rest.front() != '/') return std::string(game_path);  // "/storage/emulated/01"

  while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  // The leading slashes had to go first: "/../x" would normalise to "/x" and hide the climb.
  // Normalising gathers the ".." parts that remain at the front, so "a/../../b" becomes "../b" and
  // one prefix test finds it.
  fs::path relative = fs::path(rest).lexically_normal();
  std::string normal = relative.string();
  // A bare ".." gets a slash to match that test, while a name such as "..a" still passes.
  if (normal == "..") normal += "/";
  if (normal.rfind("../", 0) == 0) {
    Log::Error("Refused the path " + std::string(game_path) +
               ": it leaves the external storage folder. Use a path inside it.");
    return {};
  }
  std::string root = ExternalStorageRoot();
  if (normal.empty() || normal == "." || normal == "./") return root;
  return root + "/" + normal;
}

}  // namespace gz
