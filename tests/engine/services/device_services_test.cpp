/*
 * Exercises the device-facing services on the desktop: sharing, links, analytics, cameras,
 * permissions, system info and video clips, together with the fakes that replace some of them. The
 * desktop objects are steered from outside, through environment variables held by ScopedEnv, a
 * program passed in as the opener, or a clock the test moves. Results are then read back from the
 * return value, from files in a TempDir or from the captured log. A LogCapture therefore has to
 * exist before the call whose message is checked, and a variable must be set before the call that
 * reads it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <set>
#include <thread>

#include "engine/core/log.h"
#include "engine/services/fake_services.h"
#include "engine/services/files.h"
#include "engine/services/services.h"
#include "engine/services/video_clip.h"
#include "tests/engine/services/services_test_util.h"

namespace gz {
namespace {

using testing_services::ScopedEnv;
using testing_services::TempDir;

// A stand-in for xdg-open that waits for the test's go-ahead, then writes how it was called.
// Waiting proves the game did not wait for it: had it, the script would time out first.
struct RecordingOpener {
  // Stays the first member: the three paths below are built from it, and members are initialised
  // in the order they are declared.
  TempDir dir;
  std::string program = dir / "fake-open";
  std::string out = dir / "args.txt";
  std::string go = dir / "go";

  RecordingOpener() {
    // The script polls for the go file up to 500 times at 0.01 s, so it gives up after roughly 5
    // s. It writes to a .tmp name and renames it at the end, so Calls() cannot read a half-written
    // answer. The stream is a temporary, closed at the end of this statement, so the script is
    // complete before anything runs it.
    std::ofstream(program) << "#!/bin/sh\n"
                           << "i=0\n"
                           << "while [ ! -e '" << go << "' ] && [ $i -lt 500 ]; do sleep 0.01; i=$((i+1)); done\n"
                           << "if [ -e '" << go << "' ]; then state=started; else state=timeout; fi\n"
                           << "printf '%s\\n' \"$state\" \"$#\" \"$@\" > '" << out << ".tmp'\n"
                           << "mv '" << out << ".tmp' '" << out << "'\n";
    // A file made by ofstream has no execute bit, and without one the script could not be started.
    chmod(program.c_str(), 0755);
  }
  // What the opener wrote: "started", the argument count, then each argument.
  std::vector<std::string> Calls() {
    // Gives the go-ahead, so call this only after the service call has returned; "started" then
    // shows that the call came back while the script was still waiting.
    std::ofstream(go) << "go";
    // Waits up to 1000 times 10 ms, about 10 s. That is longer than the script's own limit, so a
    // game that blocked shows up as "timeout" and not as an empty list.
    for (int i = 0; i < 1000 && !Files::Exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<std::string> lines;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

// The picture's name is full of shell syntax: a command substitution, both kinds of quote, a
// semicolon and spaces. Handed over as one argument it arrives unchanged; run through a shell it
// would be split or would create the file "pwned".
TEST(ShareSheet, DesktopOpensThePictureWithoutAShellAndWithoutWaiting) {
  TempDir ext;
  ScopedEnv e("GRIMZEL_EXTERNAL_DIR", ext.path);
  const std::string name = "Shot $(touch pwned) 'a';b\"c\".png";
  // ofstream does not create folders, so PXQ has to exist before the picture is written.
  Files::MakeFolders(ext / "PXQ");
  std::ofstream(ext / ("PXQ/" + name)) << "png";
  RecordingOpener opener;
  DesktopShareSheet sheet({.program = opener.program});

  LogCapture log;
  ASSERT_TRUE(sheet.SharePicture({.path = "/storage/emulated/0/PXQ/" + name, .mime_type = "image/png"}))
      << log.Text();
  // The request used the phone path, but the opener must receive the mapped one below ext. The "1"
  // shows that the spaces did not break it into several arguments.
  const std::vector<std::string> expected = {"started", "1", ext / ("PXQ/" + name)};
  EXPECT_EQ(opener.Calls(), expected);
  // A touch run by a shell would land in the working directory of whichever process ran it, so
  // both the test's own and the picture's folder are checked.
  EXPECT_FALSE(Files::Exists("pwned"));
  EXPECT_FALSE(Files::Exists(ext / "PXQ/pwned"));
}

TEST(ShareSheet, DesktopFailsCleanlyWithoutTheFileOrTheOpener) {
  TempDir dir;
  std::ofstream(dir / "a.png") << "png";
  LogCapture log;
  // The picture exists here, which leaves the opener as the only thing missing.
  DesktopShareSheet no_opener({.program = "grimzel-no-such-opener"});
  EXPECT_FALSE(no_opener.SharePicture({.path = dir / "a.png"}));
  EXPECT_TRUE(log.Contains("grimzel-no-such-opener was not found")) << log.Text();
  EXPECT_FALSE(log.HasLevel(LogLevel::Error)) << "a missing viewer is the desktop's set-up";
  DesktopShareSheet sheet;
  EXPECT_FALSE(sheet.SharePicture({.path = dir / "missing.png"}));
  EXPECT_TRUE(log.Contains("there is no such file"));
}

// ScopedServices swaps the global registry for the fakes and puts the old one back when its block
// ends. The fakes are declared outside that block so that their records can still be read
// afterwards.
TEST(ShareSheet, TheFakeRecordsWhatTheGameAskedThroughTheRegistry) {
  // Remembered to prove below that the original service is back, not just some other one.
  ShareSheet* desktop = Services::Get().share_sheet;
  FakeServices fakes;
  {
    ScopedServices scope(fakes.Registry());
    EXPECT_EQ(Services::Get().share_sheet, &fakes.share_sheet);
    Services::Get().share_sheet->SharePicture({.path = "/storage/emulated/0/PXQ/Screenshot2.png"});
    Services::Get().media_scanner->ScanFile("/storage/emulated/0/PXQ/Screenshot2.png");
  }
  EXPECT_EQ(Services::Get().share_sheet, desktop);
  ASSERT_EQ(fakes.share_sheet.requests.size(), 1u);
  EXPECT_EQ(fakes.share_sheet.requests[0].path, "/storage/emulated/0/PXQ/Screenshot2.png");
  // The fake keeps the request as it was given: a type left out stays empty and is not worked out
  // from ".png".
  EXPECT_EQ(fakes.share_sheet.requests[0].mime_type, "");
  EXPECT_EQ(fakes.media_scanner.scanned, std::vector<std::string>{"/storage/emulated/0/PXQ/Screenshot2.png"});
}

TEST(UrlOpener, DesktopOpensWebLinksOnlyAndPassesThemUntouched) {
  LogCapture log;
  // The opener does not exist, so a link that slipped past the check would show itself by a "not
  // found" line in the log.
  DesktopUrlOpener refusing({.program = "grimzel-no-such-opener"});
  // Seven refusals: two schemes other than the web's, one link without a scheme, one whose leading
  // dash a program could take for an option, one with a space, one with a newline, and the empty
  // string.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "www.example.com",
                          "-https://x", "https://a b", "https://x\n", ""}) {
    EXPECT_FALSE(refusing.OpenUrl(url)) << url;
  }
  EXPECT_EQ(log.Count("Refused to open"), 7);
  EXPECT_FALSE(log.Contains("not found")) << "a refused link must not reach the opener";

  RecordingOpener opener;
  DesktopUrlOpener urls({.program = opener.program});
  // The scheme is matched whatever its case, and the link is passed on as written: "HTTPS" is not
  // lowered, and "&" and "$(x)" keep their characters.
  const std::string store = "HTTPS://example.com/app?id=grimzel&ref=$(x)";
  ASSERT_TRUE(urls.OpenUrl(store));
  const std::vector<std::string> expected = {"started", "1", store};
  EXPECT_EQ(opener.Calls(), expected);
}

TEST(Analytics, EventsAreAppendedAsOneJsonLineEach) {
  TempDir dir;
  DesktopAnalytics analytics(dir / "analytics.jsonl");
  analytics.CustomEvent("RateUs", {{"Stars", 4}});
  // Covers a quote, a backslash, a newline and a control character in the name, plus the largest
  // 32-bit int. The entries are given as b, a but expected as a, b, so the written order follows
  // the key.
  analytics.CustomEvent("odd \"name\"\\\n\x01", {{"b", 2147483647}, {"a", -1}});
  analytics.CustomEvent("Empty", {});

  std::ifstream in(dir / "analytics.jsonl");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u);
  // Anchored at both ends, so an extra field or a stray character fails it; the group captures the
  // time for the next check.
  const std::regex rate(R"(^\{"time":(\d+),"event":"RateUs","entries":\{"Stars":4\}\}$)");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(lines[0], m, rate)) << lines[0];
  // A minute of tolerance allows for a slow run, yet still tells seconds since 1970 from
  // milliseconds.
  EXPECT_NEAR(std::stoll(m[1]), static_cast<long long>(std::time(nullptr)), 60);
  EXPECT_NE(lines[1].find(R"("event":"odd \"name\"\\\n\u0001","entries":{"a":-1,"b":2147483647}})"),
            std::string::npos)
      << lines[1];
  EXPECT_NE(lines[2].find(R"("event":"Empty","entries":{}})"), std::string::npos) << lines[2];

  // Needs GRIMZEL_DATA_DIR to be set for the whole run, because a std::string cannot be built from
  // the null pointer getenv returns for an unset name.
  EXPECT_EQ(DesktopAnalytics().FilePath(), std::string(std::getenv("GRIMZEL_DATA_DIR")) + "/analytics.jsonl");

  // A phone path goes through the mapping like every other file of the game.
  ScopedEnv ext("GRIMZEL_EXTERNAL_DIR", dir.path);
  DesktopAnalytics("/storage/emulated/0/events.jsonl").CustomEvent("RateUs", {});
  // A file that was never written becomes "", so the test fails on the search instead of throwing.
  EXPECT_NE(Files::ReadText(dir / "events.jsonl").value_or("").find(R"("event":"RateUs")"),
            std::string::npos);
}

// The synthetic camera, on a clock the test moves.
class SyntheticCameraTest : public ::testing::Test {
 protected:
  // Declared before the cameras, so the variable is set when they are constructed and is restored
  // only after they are destroyed.
  ScopedEnv fake{"GRIMZEL_FAKE_CAMERA", "1"};
  double now = 100.0;
  // The lambda reads the member through this at each call, so changing now is enough to move the
  // cameras' clock.
  DesktopCameras cameras{[this] { return now; }};
};

TEST_F(SyntheticCameraTest, OneFrontCameraWhoseFramesMoveWithTime) {
  const auto devices = cameras.ListDevices();
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_TRUE(devices[0].is_front_facing);
  // Asks for more than the camera has: the frames below come as 1280x720, so callers must use the
  // feed's size and not the one they requested.
  auto feed = cameras.OpenFeed(devices[0], {.width = 1920, .height = 1080, .fps = 30});
  ASSERT_NE(feed, nullptr);
  EXPECT_FALSE(feed->IsPlaying());
  EXPECT_EQ(feed->RotationAngle(), 0);
  EXPECT_FALSE(feed->IsVerticallyMirrored());

  feed->Play();
  EXPECT_TRUE(feed->IsPlaying());
  EXPECT_EQ(feed->Width(), 16) << "no frame has arrived yet";
  EXPECT_EQ(feed->FrameCount(), 0u);
  // One frame interval at 30 fps. Nothing is told to update; the getters notice the new time
  // themselves.
  now += 1.0 / 30;
  EXPECT_EQ(feed->Width(), 1280);
  EXPECT_EQ(feed->Height(), 720);
  EXPECT_EQ(feed->FrameCount(), 1u);
  PixelBuffer first = feed->Frame();
  ASSERT_EQ(first.rgba.size(), 1280u * 720u * 4u);
  const uint8_t* corner = first.Pixel(2, 2);
  EXPECT_EQ((std::vector<int>{corner[0], corner[1], corner[2], corner[3]}), (std::vector<int>{255, 0, 0, 255}))
      << "the top-left marker";
  std::set<uint32_t> colours;
  // Samples every 97th pixel. 97 shares no factor with the width of 1280, so the samples wander
  // across the columns instead of hitting the same few in each row.
  for (size_t i = 0; i < first.rgba.size(); i += 4 * 97)
    colours.insert(first.rgba[i] << 16 | first.rgba[i + 1] << 8 | first.rgba[i + 2]);
  EXPECT_GT(colours.size(), 8u) << "a colourful picture";

  now += 0.01;  // less than a frame interval
  EXPECT_EQ(feed->FrameCount(), 1u);
  // Half a second spans 15 intervals at 30 fps, yet the count goes from 1 to 2.
  now += 0.5;  // many intervals: one new frame, not a burst
  EXPECT_EQ(feed->FrameCount(), 2u);
  EXPECT_NE(feed->Frame().rgba, first.rgba);

  feed->Pause();
  const PixelBuffer paused = feed->Frame();
  // Thirty intervals pass while paused: the count and the picture stay as they were, and the last
  // frame remains readable.
  now += 1.0;
  EXPECT_EQ(feed->FrameCount(), 2u);
  EXPECT_EQ(feed->Frame().rgba, paused.rgba);
  EXPECT_FALSE(feed->IsPlaying());
}

TEST_F(SyntheticCameraTest, WithoutTheVariableThereIsNoCamera) {
  // Hides the fixture's setting. The cameras already exist by now, so this also shows that the
  // variable is looked up at each call.
  ScopedEnv off("GRIMZEL_FAKE_CAMERA", std::nullopt);
  EXPECT_TRUE(cameras.ListDevices().empty());
  LogCapture log;
  EXPECT_EQ(cameras.OpenFeed({.name = DesktopCameras::kSyntheticName}, {}), nullptr);
  EXPECT_TRUE(log.Contains("GRIMZEL_FAKE_CAMERA"));
}

TEST(FakeCameras, TheTestDrivesWhatTheFeedReports) {
  FakeCameras cameras;
  cameras.devices = {{"back", false}, {"front", true}};
  // Set before OpenFeed, so that the new feed's state already carries these values.
  cameras.configure = [](FakeCameraState& s) {
    s.rotation_angle = 90;
    s.vertically_mirrored = true;
  };
  // An unknown name yields null and leaves no entry in opened, which is why the size below is 1
  // and not 2.
  EXPECT_EQ(cameras.OpenFeed({.name = "missing"}, {}), nullptr);
  auto feed = cameras.OpenFeed(cameras.devices[1], {.width = 800, .height = 600, .fps = 30});
  ASSERT_EQ(cameras.opened.size(), 1u);
  // The state behind the feed: what the test changes here, the feed reports.
  FakeCameraState& state = *cameras.opened[0];
  feed->Play();
  EXPECT_EQ(state.play_calls, 1);
  EXPECT_EQ(feed->Width(), 16);
  PixelBuffer picture;
  picture.Resize(320, 240);
  state.PushFrame(picture);
  EXPECT_EQ(feed->Width(), 320);
  EXPECT_EQ(feed->FrameCount(), 1u);
  EXPECT_EQ(feed->RotationAngle(), 90);
  EXPECT_TRUE(feed->IsVerticallyMirrored());
  // The request keeps the 800 that was asked for, although the pushed frame is 320 wide.
  EXPECT_EQ(feed->Request().width, 800);
  EXPECT_TRUE(feed->Device().is_front_facing);
}

TEST(Permissions, DesktopGrantsAllAndTheFakeCanDenyOrDefer) {
  LogCapture log;
  DesktopPermissions desktop;
  std::vector<PermissionResult> answer;
  // The desktop calls back before this returns, so answer can be read on the next line. Results
  // come in the order of the request.
  desktop.RequestPermissions({kPermissionCamera, kPermissionWriteExternalStorage},
                             [&](const std::vector<PermissionResult>& r) { answer = r; });
  ASSERT_EQ(answer.size(), 2u);
  EXPECT_TRUE(answer[0].granted && answer[1].granted);
  EXPECT_EQ(answer[1].name, kPermissionWriteExternalStorage);
  EXPECT_TRUE(desktop.HasPermission(kPermissionCamera));
  EXPECT_TRUE(log.Contains("Permission android.permission.CAMERA granted"));

  FakePermissions fake;
  fake.denied = {kPermissionCamera};
  // Holds the answers back until AnswerPending(), as a phone does while its dialog is open.
  fake.answer_at_once = false;
  answer.clear();
  fake.RequestPermissions({kPermissionCamera, kPermissionWriteExternalStorage},
                          [&](const std::vector<PermissionResult>& r) { answer = r; });
  fake.RequestPermission(kPermissionCamera);
  EXPECT_TRUE(answer.empty()) << "the user has not answered yet";
  // Not on the denied list, but still not held: a permission counts only once it has been
  // answered.
  EXPECT_FALSE(fake.HasPermission(kPermissionWriteExternalStorage));
  fake.AnswerPending();
  ASSERT_EQ(answer.size(), 2u);
  EXPECT_FALSE(answer[0].granted);
  EXPECT_TRUE(answer[1].granted);
  EXPECT_FALSE(fake.HasPermission(kPermissionCamera));
  EXPECT_TRUE(fake.HasPermission(kPermissionWriteExternalStorage));
  // Counts calls, not names: one request for two permissions and one for a single one.
  EXPECT_EQ(fake.requests.size(), 2u);
}

TEST(SystemInfo, LanguageAndMemoryComeFromTheEnvironment) {
  struct Case {
    const char* text;
    SystemLanguage language;
  };
  const Case cases[] = {
      {"de_DE.UTF-8", SystemLanguage::German}, {"German", SystemLanguage::German},
      {"it", SystemLanguage::Italian},         {"fr_CA", SystemLanguage::French},
      {"es-MX", SystemLanguage::Spanish},      {"SPANISH", SystemLanguage::Spanish},
      {"pt_BR@euro", SystemLanguage::Portuguese}, {"de:en", SystemLanguage::German},
      {"C", SystemLanguage::English},          {"C.UTF-8", SystemLanguage::English},
      {"xx_YY", SystemLanguage::Unknown},      {"", SystemLanguage::Unknown},
  };
  // Region, encoding and modifier are ignored, case does not matter, and the first entry of a
  // colon list wins: "de:en" gives German. The C locale means English, while an unknown or empty
  // text gives Unknown.
  for (const Case& c : cases) EXPECT_EQ(ParseSystemLanguage(c.text), c.language) << c.text;

  DesktopSystemInfo info;
  // Clears the variables that outrank LANG, or the language of the machine running the test would
  // leak in.
  ScopedEnv o("GRIMZEL_SYSTEM_LANGUAGE", std::nullopt);
  ScopedEnv l1("LANGUAGE", std::nullopt);
  ScopedEnv l2("LC_ALL", std::nullopt);
  // Set but empty counts as not set, so the search goes on to LANG.
  ScopedEnv l3("LC_MESSAGES", "");
  ScopedEnv l4("LANG", "fr_FR.UTF-8");
  EXPECT_EQ(info.Language(), SystemLanguage::French);
  {
    ScopedEnv first("LANGUAGE", "it_IT:en");
    EXPECT_EQ(info.Language(), SystemLanguage::Italian);
    // The game's own variable beats LANGUAGE, which has just beaten LANG.
    ScopedEnv over("GRIMZEL_SYSTEM_LANGUAGE", "German");
    EXPECT_EQ(info.Language(), SystemLanguage::German);
  }

  const int real = info.SystemMemoryMB();
  EXPECT_GT(real, 0);
  {
    ScopedEnv m("GRIMZEL_SYSTEM_MEMORY_MB", "1600");
    EXPECT_EQ(info.SystemMemoryMB(), 1600);
  }
  ScopedEnv m("GRIMZEL_SYSTEM_MEMORY_MB", "lots");
  LogCapture log;
  // An unreadable override is reported and dropped, and the measured value is used again.
  EXPECT_EQ(info.SystemMemoryMB(), real);
  EXPECT_TRUE(log.Contains("is not a number of megabytes"));
}

TEST(VideoClip, APreparedClipPlaysForItsLengthThenStops) {
  VideoClip clip({.length_seconds = 2.0f, .width = 160, .height = 90});
  EXPECT_FALSE(clip.IsPrepared());
  // Play() prepares the clip by itself when Prepare() has not been called.
  clip.Play();
  EXPECT_TRUE(clip.IsPrepared());
  EXPECT_TRUE(clip.IsPlaying());
  clip.Advance(0.05f);
  const PixelBuffer early = clip.Frame();
  ASSERT_EQ(early.rgba.size(), 160u * 90u * 4u);
  const uint64_t count = clip.FrameCount();
  clip.Advance(1.0f);
  EXPECT_GT(clip.FrameCount(), count);
  EXPECT_NE(clip.Frame().rgba, early.rgba) << "the logo builds up";
  EXPECT_FLOAT_EQ(clip.Time(), 1.05f);
  // 1.05 s plus 5 s overshoots the 2 s clip; the time is held at the length and does not run on to
  // 6.05.
  clip.Advance(5.0f);
  EXPECT_FALSE(clip.IsPlaying());
  EXPECT_FLOAT_EQ(clip.Time(), clip.Length());
  clip.Play();  // an ended clip starts again
  EXPECT_TRUE(clip.IsPlaying());
  EXPECT_FLOAT_EQ(clip.Time(), 0.0f);
  clip.Advance(0.5f);
  // Stop rewinds to 0 but keeps the clip prepared, so it could play again at once.
  clip.Stop();
  EXPECT_FALSE(clip.IsPlaying());
  EXPECT_FLOAT_EQ(clip.Time(), 0.0f);
  EXPECT_TRUE(clip.IsPrepared());
}

TEST(VideoClip, AClipThatCannotBePreparedStaysUnprepared) {
  struct Case {
    const char* name;
    VideoClipDef def;
    const char* message;
  };
  const Case cases[] = {
      {"zero length", {.length_seconds = 0.0f}, "its length is"},
      {"no size", {.width = 0}, "its size 0x270"},
      {"a file", {.source = "content/video/logo.mp4"}, "the source cannot be opened"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh capture for each case, so a message from the one before cannot satisfy the check.
    LogCapture log;
    VideoClip clip(c.def);
    EXPECT_FALSE(clip.Prepare());
    // Playing and advancing after the failure must change nothing: the time stays 0 and the frame
    // stays empty.
    clip.Play();
    clip.Advance(0.5f);
    EXPECT_FALSE(clip.IsPrepared());
    EXPECT_FALSE(clip.IsPlaying());
    EXPECT_EQ(clip.Time(), 0.0f);
    EXPECT_TRUE(clip.Frame().rgba.empty());
    EXPECT_TRUE(log.Contains(c.message)) << log.Text();
  }
}

}  // namespace
}  // namespace gz
