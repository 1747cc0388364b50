/*
 * Keeps one table of sticker folders by path and takes each folder through three steps:
 * registered, given blank sprites, drawn. Loading makes the sprites and drawing fills their
 * existing textures, so whoever already holds a sprite gets the picture too. Drawing does nothing
 * for a folder that has not been loaded. The table is shared by all the functions here and has no
 * lock.
 */
#include "game/photo/sticker_resources.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "engine/media/texture_2d.h"
#include "engine/text/emoji_image.h"

namespace grimzel {

namespace {

// An unset sprites means not loaded yet, while an empty list means loaded with nothing to show.
// sprites and shown run in step, but emoji can be longer than both.
struct Folder {
  std::vector<std::u32string> emoji;
  int pixel_size = 0;
  std::optional<std::vector<std::shared_ptr<gz::Sprite>>> sprites;  // made at the first load
  std::vector<std::u32string> shown;                                // the emoji behind each sprite
  bool drawn = false;
};

// Built at the first call, so a registration made during static initialisation finds it ready. The
// transparent comparison allows lookups by string_view without building a string.
std::map<std::string, Folder, std::less<>>& Folders() {
  static std::map<std::string, Folder, std::less<>> folders;
  return folders;
}

void MakeSprites(const std::string& path, Folder& folder) {
  folder.sprites.emplace();
  folder.shown.clear();
  folder.drawn = false;
  const float side = static_cast<float>(folder.pixel_size);
  for (const std::u32string& emoji : folder.emoji) {
    // Skipped in both lists: of three emoji with no image for the second, two sprites remain and
    // shown holds the first and third.
    if (!gz::HasEmojiImage(emoji)) continue;
    // One clear pixel stands in until the picture is drawn; the sprite already has the
    // picture's size, so layouts and aspect ratios never change when it arrives.
    auto blank = std::make_shared<gz::Texture2D>(1, 1, gz::PixelFormat::RGBA8, gz::Color::Clear(), path);
    folder.sprites->push_back(gz::Sprite::Create(std::move(blank), {.rect = {0, 0, side, side}}));
    folder.shown.push_back(emoji);
  }
}

void Draw(Folder& folder) {
  if (folder.drawn || !folder.sprites) return;
  // Set before the loop, so a picture that comes back empty is not tried again at every later
  // call.
  folder.drawn = true;
  for (size_t i = 0; i < folder.sprites->size(); ++i) {
    gz::Image picture = gz::RenderEmojiImage(std::u32string_view(folder.shown[i]), folder.pixel_size);
    if (picture.IsEmpty()) continue;  // the font's warning says why; the sticker stays clear
    // The cast relies on MakeSprites having given each sprite a Texture2D.
    auto& texture = static_cast<gz::Texture2D&>(*(*folder.sprites)[i]->texture());
    texture.SetImage(std::move(picture));
  }
}

}  // namespace

void RegisterStickerFolder(std::string path, std::vector<std::u32string> emoji, int pixel_size) {
  // Replaces the whole entry, so sprites made under the old registration leave the table. A size
  // of 0 or below becomes 1.
  Folders()[std::move(path)] = Folder{.emoji = std::move(emoji), .pixel_size = std::max(1, pixel_size)};
}

// The reference holds only until the path is registered again or ForgetStickerSprites runs, so
// callers should copy the shared pointers they want to keep.
const std::vector<std::shared_ptr<gz::Sprite>>& LoadAllStickerSprites(std::string_view path) {
  static const std::vector<std::shared_ptr<gz::Sprite>> none;
  auto it = Folders().find(path);
  if (it == Folders().end()) return none;
  if (!it->second.sprites) MakeSprites(it->first, it->second);
  return *it->second.sprites;
}

void DrawStickerFolder(std::string_view path) {
  auto it = Folders().find(path);
  if (it != Folders().end()) Draw(it->second);
}

void DrawStickerFolderOf(const gz::Sprite* sprite) {
  if (!sprite) return;
  for (auto& [path, folder] : Folders()) {
    if (!folder.sprites) continue;
    const auto& sprites = *folder.sprites;
    // Matches by address, so a sprite still held after its folder was forgotten or replaced is no
    // longer found.
    if (std::any_of(sprites.begin(), sprites.end(), [&](const auto& s) { return s.get() == sprite; })) {
      Draw(folder);
      return;
    }
  }
}

void ForgetStickerSprites() {
  for (auto& [path, folder] : Folders()) {
    folder.sprites.reset();
    folder.shown.clear();
    folder.drawn = false;
  }
}

}  // namespace grimzel
