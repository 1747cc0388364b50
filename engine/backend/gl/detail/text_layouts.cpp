/*
 * Looks up laid-out text under a byte key made of the text, the style fields and the box size, and
 * lays out again only on a miss or when the font atlas has changed generation.
 */
#include "engine/backend/gl/detail/text_layouts.h"

#include <cstring>

namespace gz::gl::detail {

namespace {
template <class T>
void AppendBytes(std::string& key, const T& value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  key.append(bytes, sizeof(T));
}
}  // namespace

const TextLayout& TextLayoutCache::Get(std::string_view text, Vec2 box_size, const TextStyle& style) {
  key_.assign(text);
  key_.push_back('\0');
  AppendBytes(key_, style.size);
  AppendBytes(key_, style.style);
  AppendBytes(key_, style.align);
  AppendBytes(key_, style.vertical_align);
  AppendBytes(key_, style.wrap_width);
  AppendBytes(key_, style.line_spacing);
  AppendBytes(key_, box_size.x);
  AppendBytes(key_, box_size.y);
  auto [it, inserted] = entries_.try_emplace(key_);
  Entry& e = it->second;
  e.used = true;
  if (inserted || e.layout.atlas_generation != fonts_.Atlas().Generation()) {
    e.layout = fonts_.Layout(text, Rect(0, 0, box_size.x, box_size.y), style);
    ++layouts_made_;
  }
  return e.layout;
}

void TextLayoutCache::EndFrame() {
  // Unused entries must go before the flags are reset; in the other order every entry would be
  // dropped.
  std::erase_if(entries_, [](const auto& kv) { return !kv.second.used; });
  for (auto& [k, e] : entries_) e.used = false;
}

}  // namespace gz::gl::detail
