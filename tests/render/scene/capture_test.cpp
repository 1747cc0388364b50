// Label render: the game's capture — a routine that waits for the end of the frame reads the drawn
// screen into a 24-bit texture — its PNG round trip through an independent decoder, and the game
// binary run as a whole program (screenshot, replayed touches, scene dump).

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "engine/core/routine.h"
#include "engine/image/png.h"
#include "engine/media/screen_capture.h"
#include "tests/render/scene/render_fixture.h"

namespace gz::test {
namespace {

// The photo: at the end of the frame it was asked in, the screen becomes a texture and a sprite.
class Photographer : public Component {
  GZ_COMPONENT(Photographer)
 public:
  std::shared_ptr<Texture2D> shot;
  std::shared_ptr<Sprite> sprite;
  int64_t taken_in_frame = -1;

  void TakePhoto() { StartCoroutine(Take(), "TakePhoto"); }

 private:
  Routine Take() {
    co_await WaitForEndOfFrame{};
    shot = ScreenCapture::ReadScreen(world());
    sprite = shot ? Sprite::Create(shot) : nullptr;
    taken_in_frame = time().frameCount;
  }
};

// An image decoded by stb_image (rows top-down) as an engine image (rows bottom-up).
Image DecodeWithStb(const std::vector<uint8_t>& png) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 3);
  if (!data) return {};
  Image img = Image::FromPixels(w, h, PixelFormat::RGB8, {data, static_cast<size_t>(w * h * 3)});
  stbi_image_free(data);
  img.FlipVertically();
  return img;
}

using Capture = RenderFixture;

TEST_F(Capture, AtTheEndOfTheFrameTheScreenBecomesAnRgbTextureAndItsPngDecodesToTheSameFrame) {
  Photographer* photographer = nullptr;
  harness().Build([&](Scene& s) {
    AddCamera(s, {.fieldOfView = 40, .backgroundColor = Color::Bytes(40, 90, 200)});
    AddSphere(s, "Head", Toon(Color(0.9f, 0.7f, 0.55f)), {0, 0.3f, 0});
    photographer = &s.CreateObject("Photographer").AddComponent<Photographer>();
  });
  harness().Step();
  photographer->TakePhoto();
  harness().Step();
  ASSERT_NE(photographer->shot, nullptr);
  EXPECT_EQ(photographer->taken_in_frame, 1) << "read in the frame it was asked in, after drawing";
  const Image& shot = photographer->shot->image();
  EXPECT_EQ(shot.Format(), PixelFormat::RGB8);
  EXPECT_EQ(shot.Width(), kWidth);
  EXPECT_EQ(shot.Height(), kHeight);
  // Bottom-left origin: the head, raised, is higher than it is low.
  EXPECT_EQ(shot.GetPixel(kWidth / 2, kHeight / 2 + 60) == Color::Bytes(40, 90, 200), false);
  EXPECT_EQ(shot.GetPixel(kWidth / 2, 20), Color::Bytes(40, 90, 200));
  EXPECT_EQ(shot, Frame()) << "the capture is the frame as drawn";
  ASSERT_NE(photographer->sprite, nullptr);
  EXPECT_EQ(photographer->sprite->pixelSize(), Vec2(kWidth, kHeight));

  const std::vector<uint8_t> png = EncodePng(shot);
  ASSERT_FALSE(png.empty());
  EXPECT_EQ(DecodeWithStb(png), shot);
}

TEST(CaptureHeadless, AWorldThatDrawsNothingHasNothingToCapture) {
  Harness h;
  h.Build([](Scene&) {});
  EXPECT_EQ(ScreenCapture::ReadScreen(h.world()), nullptr);
  EXPECT_TRUE(h.log().Contains("no renderer"));
}

// ---- The game binary ------------------------------------------------------------------------

std::string GameBinary() {
#ifdef GRIMZEL_BINARY
  return GRIMZEL_BINARY;
#else
  // Built beside the tests: <build>/tests/<this> and <build>/apps/grimzel.
  return (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "apps" / "grimzel").string();
#endif
}

// Runs the binary with arguments; returns its exit status (-1 when it did not run).
int RunGame(const std::string& args, std::string* output = nullptr) {
  const std::filesystem::path log = std::filesystem::temp_directory_path() / ("grimzel_test_" + std::to_string(getpid()) + ".log");
  const std::string command = GameBinary() + " " + args + " > " + log.string() + " 2>&1";
  const int status = std::system(command.c_str());
  if (output) {
    std::ifstream in(log);
    *output = std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::remove(log);
  return status == -1 ? -1 : WEXITSTATUS(status);
}

class GameBinaryRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(GameBinary())) GTEST_SKIP() << "the game binary is not built: " << GameBinary();
    dir_ = std::filesystem::temp_directory_path() / ("grimzel_run_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    // The game's data and pictures stay out of the user's folders.
    setenv("GRIMZEL_DATA_DIR", (dir_ / "data").c_str(), 1);
    setenv("GRIMZEL_EXTERNAL_DIR", (dir_ / "external").c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(GameBinaryRun, OffscreenFramesWithAScreenshotWriteAValidPng) {
  const std::string png = (dir_ / "shot.png").string();
  std::string output;
  ASSERT_EQ(RunGame("--offscreen --size 180x320 --frames 3 --screenshot " + png, &output), 0) << output;
  std::ifstream in(png, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  const Image img = DecodeWithStb(bytes);
  ASSERT_EQ(img.Width(), 180) << "stb_image cannot read it";
  EXPECT_EQ(img.Height(), 320);
  // Something was drawn: more than a handful of colours.
  std::set<uint32_t> colours;
  for (int y = 0; y < img.Height(); y += 4)
    for (int x = 0; x < img.Width(); x += 4) colours.insert(img.GetPixel(x, y).ToRGBA8());
  EXPECT_GT(colours.size(), 20u);
}

TEST_F(GameBinaryRun, AReplayedTouchMovesTheFingerAndTheDumpShowsIt) {
  const std::filesystem::path script = dir_ / "touch.txt";
  std::ofstream(script) << "# a finger lands, drags, stays down\n"
                           "1 touch 0 began 40 100\n"
                           "2 touch 0 moved 70 140\n"
                           "3 touch 0 moved 110 210\n";
  const std::string dump = (dir_ / "dump.json").string();
  std::string output;
  ASSERT_EQ(RunGame("--offscreen --size 180x320 --scene Demo --fixed-dt 0.0166667 --frames 5 --replay " +
                        script.string() + " --dump-scene " + dump,
                    &output),
            0)
      << output;
  std::ifstream in(dump);
  const std::string json((std::istreambuf_iterator<char>(in)), {});
  // The finger's object stands under the last touch, as the main camera sees it.
  const std::regex finger("\"path\":\\s*\"Finger\"[^}]*?\"screenPoint\":\\s*\\[\\s*([-0-9.e]+),\\s*([-0-9.e]+)");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(json, m, finger)) << json.substr(0, 2000);
  EXPECT_NEAR(std::stof(m[1]), 110.0f, 0.5f);
  EXPECT_NEAR(std::stof(m[2]), 210.0f, 0.5f);
}

}  // namespace
}  // namespace gz::test
