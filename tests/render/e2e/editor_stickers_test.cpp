// End to end, in the game binary: a child takes a picture, opens two sticker folders, places
// three stickers, drags one, pinches and turns another, drops the third in the bin, writes a
// label, colours it blue, moves it and shares (editor_stickers.txt). The shared picture must show
// what the editor showed, without any of the editor's controls.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "engine/image/image.h"
#include "engine/image/png.h"
#include "tests/render/e2e/script_run.h"

namespace gz {
namespace {

class EditorStickers : public test::ScriptRun {
 protected:
  // The last frame and the final state, 1/30 s frames at 720 x 1280.
  void Run(int frames) { Play("editor_stickers.txt", frames, {.screenshot = true}); }

  int Count(const std::string& path_pattern) const { return ScriptRun::Count("\"path\":\\s*\"" + path_pattern + "\""); }
  // The colour and text of the label's shown text: [1..3] red, green, blue, [4] the text.
  std::smatch Label() {
    const size_t at = json_.find("\"Canvas/EditScreenshotPanel/TextLabel/BtnTxt\"");
    EXPECT_NE(at, std::string::npos) << "no label in the dump";
    label_ = json_.substr(at == std::string::npos ? 0 : at, 800);
    const std::regex re("\"type\":\\s*\"Text\"[^}]*?\"color\":\\s*\\[([-0-9.e]+),\\s*([-0-9.e]+),\\s*([-0-9.e]+)"
                        "[^}]*?\"text\":\\s*\"([^\"]*)\"");
    std::smatch m;
    EXPECT_TRUE(std::regex_search(label_, m, re)) << label_;
    return m;
  }

  std::string label_;
};

// The mean colour of a 16 x 16 patch centred on a screen point (origin bottom-left).
Color Patch(const Image& image, int cx, int cy) {
  Color sum(0, 0, 0, 0);
  for (int y = cy - 8; y < cy + 8; ++y)
    for (int x = cx - 8; x < cx + 8; ++x) sum = sum + image.GetPixel(x, y);
  return sum * (1.0f / 256.0f);
}

float Difference(Color a, Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

TEST_F(EditorStickers, TwoStickersAndABlueLabelAreSharedWithoutTheEditorsControls) {
  Run(365);  // 15 frames after the share
  // Two stickers are left, the bear bigger and turned; the third went in the bin.
  EXPECT_EQ(Count("Canvas/EditScreenshotPanel/StickerLayer/Sticker"), 2);
  const std::regex sticker("\"path\":\\s*\"Canvas/EditScreenshotPanel/StickerLayer/Sticker\"[^}]*?\"localEulerAngles\":\\s*"
                           "\\[[-0-9.e]+,\\s*[-0-9.e]+,\\s*([-0-9.e]+)\\],\\s*\"localScale\":\\s*\\[([-0-9.e]+)");
  int turned = 0;
  for (auto it = std::sregex_iterator(json_.begin(), json_.end(), sticker); it != std::sregex_iterator(); ++it)
    if (std::stof((*it)[1]) > 1 && std::stof((*it)[2]) > 5.5f) ++turned;
  EXPECT_EQ(turned, 1);
  const std::smatch label = Label();
  ASSERT_EQ(label.size(), 5u);
  EXPECT_EQ(label[4], "Bramko!");
  EXPECT_GT(std::stof(label[3]), 0.9f);  // blue
  EXPECT_LT(std::stof(label[1]), 0.2f);

  const std::filesystem::path shared = dir_ / "external" / "PXQ" / "Screenshot0.png";
  ASSERT_TRUE(std::filesystem::exists(shared));
  const Image picture = ReadPng(shared.string());
  const Image& screen = shot_;  // the editor with its controls still away
  ASSERT_EQ(picture.Width(), 720);
  ASSERT_EQ(picture.Height(), 1280);
  // The dragged sticker, the bear and the label's row look as on the screen; the sticker's forehead
  // is yellow.
  for (const auto [x, y] : {std::pair{180, 900}, std::pair{360, 600}, std::pair{330, 460}})
    EXPECT_LT(Difference(Patch(picture, x, y), Patch(screen, x, y)), 0.08f) << x << ", " << y;
  EXPECT_GT(Patch(picture, 180, 985).r, 0.8f);
  EXPECT_LT(Patch(picture, 180, 985).b, 0.4f);
  // Where the sticker, share and pencil buttons stand, their colours are not in the picture.
  const std::pair<std::pair<int, int>, Color> buttons[] = {{{113 + 45, 133}, Color::Hex(0xFF8FB1)},
                                                           {{360 + 55, 133}, Color::Hex(0xFF9F43)},
                                                           {{607 + 45, 133}, Color::Hex(0x6FC3FF)}};
  for (const auto& [at, colour] : buttons)
    EXPECT_GT(Difference(Patch(picture, at.first, at.second), colour), 0.3f) << at.first;
}

}  // namespace
}  // namespace gz
