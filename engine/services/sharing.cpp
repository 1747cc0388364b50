#include "engine/services/sharing.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/services/detail/spawn.h"
#include "engine/services/paths.h"

namespace gz {
namespace {

bool OpenWith(const DesktopOpenerDef& def, const std::string& target, const char* what) {
  std::string error;
  if (!detail::SpawnDetached({def.program, target}, error)) {
    // A desktop without a viewer is how the machine is set up, not a fault of the game: what
    // was to be opened is kept (the picture stays in the gallery), so a warning says how to
    // get the viewer.
    Log::Warning(std::string("Cannot open the ") + what + " " + target + ": " + error +
               ". Install xdg-utils (or set another opener) to open it from the game.");
    return false;
  }
  return true;
}

}  // namespace

void DesktopMediaScanner::ScanFile(std::string_view path) {
  Log::Info("Media scanner: " + ResolveGamePath(path));
}

bool DesktopShareSheet::SharePicture(const ShareRequest& request) {
  if (request.path.empty()) {
    Log::Error("Cannot share a picture: no file was given.");
    return false;
  }
  std::string real = ResolveGamePath(request.path);
  if (real.empty()) return false;  // refused, and logged, by the mapping
  std::error_code ec;
  // An absolute path also keeps a name like "-x.png" from being read as an option.
  real = std::filesystem::absolute(real, ec).lexically_normal().string();
  if (ec || !std::filesystem::is_regular_file(real, ec)) {
    Log::Error("Cannot share " + request.path + ": there is no such file.");
    return false;
  }
  Log::Info("Share picture " + real + (request.mime_type.empty() ? "" : " (" + request.mime_type + ")") +
            (request.subject.empty() ? "" : ", subject \"" + request.subject + "\"") +
            (request.text.empty() ? "" : ", text \"" + request.text + "\"") +
            ": opening it with the desktop's viewer.");
  return OpenWith(def_, real, "picture");
}

bool DesktopUrlOpener::OpenUrl(std::string_view url) {
  std::string lower;
  for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  bool web = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
  bool clean = true;
  for (unsigned char c : url) clean = clean && c > 0x20 && c != 0x7f;
  if (!web || !clean) {
    Log::Warning("Refused to open \"" + std::string(url) +
                 "\": only http and https links without spaces or control characters are opened.");
    return false;
  }
  Log::Info("Open URL " + std::string(url));
  return OpenWith(def_, std::string(url), "link");
}

}  // namespace gz
