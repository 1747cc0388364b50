#pragma once
// Handing files and links to the system: the media scanner (so the gallery lists a new
// picture), the share sheet and the URL opener. The desktop versions open things with the
// desktop's default handler (xdg-open), started directly — never through a shell — and without
// waiting for it.

#include <string>
#include <string_view>

namespace gz {

// ---- Media scanner ------------------------------------------------------------------------
class MediaScanner {
 public:
  virtual ~MediaScanner() = default;
  // Tells the gallery that a file appeared or changed (a game path; see ResolveGamePath).
  virtual void ScanFile(std::string_view path) = 0;
};

// A desktop file manager sees new files by itself; this only logs the path.
class DesktopMediaScanner final : public MediaScanner {
 public:
  void ScanFile(std::string_view path) override;
};

// ---- Share sheet --------------------------------------------------------------------------
struct ShareRequest {
  std::string path;       // the picture, a game path
  std::string mime_type;  // "" lets the system guess ("image/png")
  std::string subject;    // optional
  std::string text;       // optional
};

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  // Opens the system's share dialog with the file. False when it could not be opened.
  virtual bool SharePicture(const ShareRequest& request) = 0;
};

// Which program opens files and links on the desktop.
struct DesktopOpenerDef {
  std::string program = "xdg-open";  // looked up on $PATH unless it holds a '/'
};

// The desktop has no share sheet; opening the picture in the default viewer is the nearest
// thing, and from there the user can send it on. Subject and text are logged, not passed on.
class DesktopShareSheet final : public ShareSheet {
 public:
  explicit DesktopShareSheet(DesktopOpenerDef def = {}) : def_(std::move(def)) {}
  bool SharePicture(const ShareRequest& request) override;

 private:
  DesktopOpenerDef def_;
};

// ---- URL opener ---------------------------------------------------------------------------
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Opens a web page (the store page). False when refused or when no browser could be started.
  virtual bool OpenUrl(std::string_view url) = 0;
};

// Opens http and https links only: anything else (file:, javascript:, a bare word that xdg-open
// would take for a file) is logged and refused.
class DesktopUrlOpener final : public UrlOpener {
 public:
  explicit DesktopUrlOpener(DesktopOpenerDef def = {}) : def_(std::move(def)) {}
  bool OpenUrl(std::string_view url) override;

 private:
  DesktopOpenerDef def_;
};

}  // namespace gz
