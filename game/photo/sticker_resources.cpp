#include "game/photo/sticker_resources.h"

#include <map>
#include <optional>
#include <utility>

#include "engine/media/texture_2d.h"
#include "engine/text/emoji_image.h"

namespace grimzel {

namespace {

struct Folder {
  std::vector<std::u32string> emoji;
  int pixel_size = 0;
  std::optional<std::vector<std::shared_ptr<gz::Sprite>>> sprites;  // drawn at the first load
};

std::map<std::string, Folder, std::less<>>& Folders() {
  static std::map<std::string, Folder, std::less<>> folders;
  return folders;
}

}  // namespace

void RegisterStickerFolder(std::string path, std::vector<std::u32string> emoji, int pixel_size) {
  Folders()[std::move(path)] = Folder{.emoji = std::move(emoji), .pixel_size = pixel_size, .sprites = {}};
}

const std::vector<std::shared_ptr<gz::Sprite>>& LoadAllStickerSprites(std::string_view path) {
  static const std::vector<std::shared_ptr<gz::Sprite>> none;
  auto it = Folders().find(path);
  if (it == Folders().end()) return none;
  Folder& folder = it->second;
  if (!folder.sprites) {
    folder.sprites.emplace();
    for (const std::u32string& emoji : folder.emoji) {
      gz::Image picture = gz::RenderEmojiImage(std::u32string_view(emoji), folder.pixel_size);
      if (picture.IsEmpty()) continue;
      folder.sprites->push_back(
          gz::Sprite::Create(std::make_shared<gz::Texture2D>(std::move(picture), std::string(path))));
    }
  }
  return *folder.sprites;
}

void ForgetStickerSprites() {
  for (auto& [path, folder] : Folders()) folder.sprites.reset();
}

}  // namespace grimzel
