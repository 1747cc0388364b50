#pragma once
// Where the game's files live on this machine.
//
// The game names its files the way a phone does: its own data folder, and the shared storage
// under "/storage/emulated/0/" where the gallery folder is. On the desktop the shared storage is a
// real folder (the pictures folder by default), so pictures the game saves can be looked at.
//
//   data folder      $GRIMZEL_DATA_DIR, else $XDG_DATA_HOME/grimzel, else ~/.local/share/grimzel
//   external root    $GRIMZEL_EXTERNAL_DIR, else the XDG pictures folder ($XDG_PICTURES_DIR,
//                    then ~/.config/user-dirs.dirs), else ~/Pictures
//
// Everything is read from the environment at each call, so tests can point it elsewhere.

#include <string>
#include <string_view>

namespace gz {

// The phone path that the external storage root stands for.
inline constexpr std::string_view kExternalStoragePrefix = "/storage/emulated/0";

// ---- Folders ----------------------------------------------------------------------------
// The persistent data folder, without a trailing slash; created if it does not exist.
std::string DataFolder();
// The folder that "/storage/emulated/0/" maps to, without a trailing slash (not created).
std::string ExternalStorageRoot();

// ---- Mapping ----------------------------------------------------------------------------
// The real path for a path the game uses. "/storage/emulated/0/..." goes below the external
// root; any other path is returned unchanged. A path that climbs out of the root with ".." is
// refused: the error is logged and "" comes back, which every file helper treats as a failure.
std::string ResolveGamePath(std::string_view game_path);

}  // namespace gz
