#include "engine/image/png.h"

#include <gtest/gtest.h>
#include <spng.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "engine/core/log.h"
#include "tests/engine/image/pattern.h"

namespace gz {
namespace {

namespace fs = std::filesystem;

using test::Pattern;

class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("gz_png_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::vector<uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path dir_;
};

struct FormatCase {
  PixelFormat format;
  PngEncodeOptions options;
};

class PngRoundTrip : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PngRoundTrip, DecodeGivesBackTheSamePixels) {
  const Image src = Pattern(37, 23, GetParam().format);
  const std::vector<uint8_t> png = EncodePng(src, GetParam().options);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(DecodePng(png), src);
}

TEST_P(PngRoundTrip, AnIndependentDecoderSeesTheSamePictureTopDown) {
  const Image src = Pattern(31, 17, GetParam().format);
  const std::vector<uint8_t> png = EncodePng(src, GetParam().options);
  int w = 0, h = 0, channels = 0;
  unsigned char* px = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 0);
  ASSERT_NE(px, nullptr) << stbi_failure_reason();
  ASSERT_EQ(w, src.Width());
  ASSERT_EQ(h, src.Height());
  ASSERT_EQ(channels, src.BytesPerPixel());
  // stb's first row is the top of the picture: our last row.
  const size_t row = src.RowBytes();
  bool same = true;
  for (int y = 0; y < h; ++y) same &= std::equal(px + y * row, px + (y + 1) * row, src.Row(h - 1 - y));
  stbi_image_free(px);
  EXPECT_TRUE(same);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PngRoundTrip,
    ::testing::Values(FormatCase{PixelFormat::RGBA8, {}}, FormatCase{PixelFormat::RGB8, {}},
                      FormatCase{PixelFormat::RGB8, {.compression_level = 9, .adaptive_filter = true}},
                      FormatCase{PixelFormat::RGBA8, {.compression_level = 0}}));

TEST(PngDecode, CorruptDataGivesAnEmptyImageAndALogLine) {
  const std::vector<uint8_t> good = EncodePng(Pattern(16, 16, PixelFormat::RGB8));
  std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
  std::vector<uint8_t> flipped = good;
  flipped[flipped.size() / 2] ^= 0x5A;  // inside the pixel data: its CRC no longer matches
  std::vector<uint8_t> not_png = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0};
  for (const auto* bytes : {&truncated, &flipped, &not_png}) {
    LogCapture log;
    EXPECT_TRUE(DecodePng(*bytes).IsEmpty());
    EXPECT_TRUE(log.HasLevel(LogLevel::Error));
    EXPECT_TRUE(log.Contains("DecodePng")) << log.Text();
  }
}

// A PNG made by hand: the signature, a header claiming `width` x `height` RGBA8, an optional
// private chunk of `padding` zero bytes, one tiny IDAT and the end.
std::vector<uint8_t> ClaimingPng(uint32_t width, uint32_t height, size_t padding = 0) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto chunk = [&](const char* type, std::vector<uint8_t> data) {
    auto be32 = [&](uint32_t v) {
      for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
    };
    be32(static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    be32(static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
  };
  std::vector<uint8_t> ihdr;
  for (uint32_t v : {width, height})
    for (int s = 24; s >= 0; s -= 8) ihdr.push_back(static_cast<uint8_t>(v >> s));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
  chunk("IHDR", ihdr);
  if (padding) chunk("prVt", std::vector<uint8_t>(padding, 0));
  chunk("IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});  // an empty zlib stream
  chunk("IEND", {});
  return out;
}

// A header decides nothing alone: a size the file's bytes cannot inflate to, or one past the
// pixel cap, is refused before any pixel is allocated.
TEST(PngDecode, AClaimedSizeTheDataCannotHoldIsRefusedBeforeAllocating) {
  const std::vector<uint8_t> tiny = ClaimingPng(16384, 16384);  // 1 GiB of RGBA in 65 bytes
  const std::vector<uint8_t> huge = ClaimingPng(8192, 8192, 300 * 1024);  // enough bytes, too big
  {
    LogCapture log;
    EXPECT_TRUE(DecodePng(tiny).IsEmpty());
    EXPECT_TRUE(log.Contains("more than " + std::to_string(tiny.size()) + " bytes of PNG can hold"))
        << log.Text();
  }
  {
    LogCapture log;
    EXPECT_TRUE(DecodePng(huge).IsEmpty());
    EXPECT_TRUE(log.Contains("8192 x 8192 pixels, more than the")) << log.Text();
  }
#if !defined(__SANITIZE_ADDRESS__)  // the sanitiser's shadow memory needs more address space
  // In a child held to 256 MiB of address space, decoding must neither throw bad_alloc nor die.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    rlimit limit{.rlim_cur = 256u << 20, .rlim_max = 256u << 20};
    setrlimit(RLIMIT_AS, &limit);
    Log::SetEchoEnabled(false);
    try {
      const bool empty = DecodePng(tiny).IsEmpty() && DecodePng(huge).IsEmpty();
      _exit(empty ? 0 : 1);
    } catch (...) {
      _exit(2);  // the allocation failed: the header was believed
    }
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
#endif
}

// The bound is deflate's own ratio, so the most compressible real picture still reads.
TEST(PngDecode, APictureOfOneColourStillDecodes) {
  Image flat(1024, 1024, PixelFormat::RGBA8);
  const std::vector<uint8_t> png = EncodePng(flat, {.compression_level = 9});
  ASSERT_FALSE(png.empty());
  EXPECT_EQ(DecodePng(png), flat) << png.size() << " bytes";
}

TEST(PngDecode, GreyPicturesComeBackAsRgb) {
  // Written straight with the library: the engine itself only writes RGB and RGBA.
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{.width = 3, .height = 2, .bit_depth = 8, .color_type = SPNG_COLOR_TYPE_GRAYSCALE};
  spng_set_ihdr(ctx, &ihdr);
  const uint8_t grey[6] = {10, 20, 30, 40, 50, 60};  // top row first
  ASSERT_EQ(spng_encode_image(ctx, grey, sizeof grey, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE), 0);
  size_t len = 0;
  int err = 0;
  auto* buf = static_cast<uint8_t*>(spng_get_png_buffer(ctx, &len, &err));
  spng_ctx_free(ctx);
  ASSERT_NE(buf, nullptr);
  const Image img = DecodePng({buf, len});
  std::free(buf);
  ASSERT_EQ(img.Format(), PixelFormat::RGB8);
  EXPECT_EQ(img.GetPixel(0, 1), Color::Bytes(10, 10, 10));
  EXPECT_EQ(img.GetPixel(2, 0), Color::Bytes(60, 60, 60));
}

using PngFiles = TempDir;

TEST_F(PngFiles, WriteAtomicReplacesTheFileAndLeavesNoTemporaries) {
  const fs::path path = dir_ / "Screenshot1.png";
  ASSERT_TRUE(WritePngAtomic(path.string(), Pattern(10, 10, PixelFormat::RGB8)));
  const Image second = Pattern(12, 5, PixelFormat::RGBA8);
  ASSERT_TRUE(WritePngAtomic(path.string(), second));
  EXPECT_EQ(ReadPng(path.string()), second);
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir_)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(PngFiles, AFailedWriteLogsAndKeepsTheOldFile) {
  const fs::path path = dir_ / "keep.png";
  ASSERT_TRUE(WritePngAtomic(path.string(), Pattern(8, 8, PixelFormat::RGB8)));
  const std::vector<uint8_t> before = ReadBytes(path);
  {
    LogCapture log;
    EXPECT_FALSE(WritePngAtomic(path.string(), Image()));
    EXPECT_TRUE(log.Contains("WritePngAtomic"));
  }
  EXPECT_EQ(ReadBytes(path), before);
  LogCapture log;
  EXPECT_FALSE(WritePngAtomic((dir_ / "no_such_folder" / "x.png").string(), Pattern(2, 2, PixelFormat::RGB8)));
  EXPECT_TRUE(log.Contains("no_such_folder")) << log.Text();
  EXPECT_TRUE(ReadPng((dir_ / "missing.png").string()).IsEmpty());
}

}  // namespace
}  // namespace gz
