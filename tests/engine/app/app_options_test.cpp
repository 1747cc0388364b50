// The command line of the game binary: values that cannot work are refused with a message that
// shows them safely, and --help describes everything a tester needs without the source.

#include "engine/app/app_options.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/app/app_runner.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace gz {
namespace {

// Checks three texts a user sees: the parser's errors, the runner's messages and the help. The
// parser tests pass argument lists to ParseAppOptions and read back its error or its options. The
// runner test sends bad paths and names through RunApp on a platform with no window and searches
// the captured stderr. The help tests take the option names out of AppUsage's text and feed them
// back to the parser, so the two cannot drift apart.
TEST(AppOptions, RefusesValuesThatCannotWorkAndShowsThemEscaped) {
  const struct {
    std::vector<std::string> args;
    // Looked for anywhere in the error, so a row may give just the part that matters, such as (got
    // 'inf').
    std::string message;
  } cases[] = {
      {{"--fixed-dt", "nan"}, "--fixed-dt expects seconds between 0 and 1 (got 'nan')"},
      {{"--fixed-dt", "-nan"}, "(got '-nan')"},
      {{"--fixed-dt", "inf"}, "(got 'inf')"},
      {{"--fixed-dt", "infinity"}, "(got 'infinity')"},
      {{"--fixed-dt", "0"}, "(got '0')"},
      {{"--size", "72\x1b[2J0x10"},
       "--size expects WxH, for example 720x1280 (got '72\\x1B[2J0x10')"},
      {{"--fl\x1by"}, "unknown option '--fl\\x1By'"},
      {{"--record", ""}, "--record needs a value"},
      {{"--replay", "--frames", "3"}, "--replay needs a value"},
      {{"--screenshot"}, "--screenshot needs a value"},
  };
  for (const auto& c : cases) {
    const std::string error = ParseAppOptions(c.args).error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // Control bytes such as 0x1b fail the first comparison. Where plain char is signed, bytes from
    // 0x80 up are negative and fail it too.
    for (char ch : error) EXPECT_TRUE(ch >= 0x20 && ch != 0x7f) << error;
  }
}

TEST(AppOptions, ACarefulCommandLineStillParses) {
  // Values at the edge of what is allowed: 1 is the largest step taken, while 0 is refused above.
  // A lone "-" counts as a value for --replay, though "--frames" in the same place means the value
  // was left out.
  const ParsedOptions ok = ParseAppOptions({"--fixed-dt", "1", "--frames", "1", "--replay", "-",
                                            "--scene", "CharacterSelection", "--help"});
  ASSERT_TRUE(ok.error.empty()) << ok.error;
  EXPECT_EQ(ok.options.fixed_dt, 1.0f);
  EXPECT_EQ(ok.options.replay, "-");
  EXPECT_TRUE(ok.options.help);
}

// ---- Paths and names echoed by the run ------------------------------------------------------

class SilentPlatform : public Platform {
 public:
  bool Open(World&, int, int) override { return true; }
  void Poll(int64_t, std::vector<InputEvent>&) override {}
  void Present(World&) override {}
  // Nothing here asks to quit, so the cases below set frames to 1 to end a run that gets started.
  bool QuitRequested() const override { return false; }
  std::optional<Image> ReadFrame() override { return std::nullopt; }
  float FrameSeconds() override { return 1.0f / 60.0f; }
  const char* Name() const override { return "silent"; }
};

TEST(AppRun, MessagesShowTheGivenPathsAndNamesEscaped) {
  // Play is the only scene registered, so the name with an escape sequence in its middle matches
  // nothing.
  const AppSetup setup{
      .before_first_scene = [](World& w) { w.sceneRegistry().Register("Play", [](Scene&) {}); }};
  // The first two rows fail on writing, because their folder does not exist; the third fails on
  // looking up the scene.
  const struct {
    AppOptions options;
    std::string message;
  } cases[] = {
      {{.frames = 1, .dump_scene = "/nonexistent/\x1b]0;owned\x07/d.json"},
       "could not write the scene dump '/nonexistent/\\x1B]0;owned\\x07/d.json'"},
      {{.frames = 1, .record = "/nonexistent/\x1b[2J.txt"},
       "could not write the recording '/nonexistent/\\x1B[2J.txt'"},
      {{.scene = "Pl\x1b[8may", .frames = 1}, "no scene named 'Pl\\x1B[8may'"},
  };
  for (const auto& c : cases) {
    SilentPlatform platform;
    testing::internal::CaptureStderr();
    const int status = RunApp(c.options, platform, setup);
    // This also ends the capture, which must happen before the next case starts its own: gtest
    // allows one stderr capture at a time.
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    // The status lines; the log's own lines are not the runner's to escape.
    for (size_t at = err.find("grimzel: "); at != std::string::npos;
         at = err.find("grimzel: ", at + 1))
      EXPECT_EQ(err.substr(at, err.find('\n', at) - at).find('\x1b'), std::string::npos) << err;
  }
}

// ---- The help text ------------------------------------------------------------------------------

TEST(AppUsage, NamesEveryOptionTheParserTakesAndOnlyThose) {
  const std::string usage = AppUsage({});
  // Hyphens are part of the match, so "--fixed-dt" is found whole. A ruled line of three or more
  // dashes in the help would match as well and then fail as an unknown option.
  const std::regex option("--[a-z-]+");
  std::set<std::string> named;
  for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option);
       it != std::sregex_iterator(); ++it)
    named.insert(it->str());
  // One direction: an option the parser takes must be in the help. A new option has to be added to
  // this list by hand.
  for (const char* o : {"--offscreen", "--size", "--scene", "--fixed-dt", "--frames", "--replay",
                        "--record", "--screenshot", "--dump-scene", "--help"})
    EXPECT_TRUE(named.contains(o)) << o;
  // The other direction: a name that appears only in the help is refused by the parser and fails
  // here.
  for (const std::string& o : named) {
    std::vector<std::string> args{o};
    // Every option with a value gets one that parses, so only an unknown option can fail.
    if (o != "--offscreen" && o != "--help") args.push_back(o == "--size" ? "10x10" : "1");
    // The plain "1" suits every remaining option: it is a legal step and frame count, and the
    // parser takes any text as a path or scene name, since scenes are looked up only when the app
    // runs.
    EXPECT_EQ(ParseAppOptions(args).error, "") << o;
  }
}

TEST(AppUsage, ListsScenesScriptFormatGesturesEnvironmentAndExitCodes) {
  const std::string usage = AppUsage({"splash", "CharacterSelection", "bramko"});
  const char* expected[] = {
      // the scenes the app registered, in order
      "splash, CharacterSelection, bramko",
      // the input script
      "<frame> <verb> <arguments>", "touch ID began|moved|stationary|ended|cancelled X Y",
      "bottom-left", "key down|up NAME", "tap PATH", "text TEXT", "#",
      // the mouse
      "Ctrl", "Shift", "wheel", "Alt",
      // the environment
      "GRIMZEL_DATA_DIR", "GRIMZEL_EXTERNAL_DIR", "GRIMZEL_SYSTEM_LANGUAGE", "GRIMZEL_FAKE_CAMERA",
      "GRIMZEL_SYSTEM_MEMORY_MB", "GRIMZEL_LOG", "SDL_VIDEODRIVER",
      // the exit codes
      "0 ", "2 ", "3 "};
  // The order of the table does not matter, as each search starts again from the beginning of the
  // text.
  for (const char* e : expected) EXPECT_NE(usage.find(e), std::string::npos) << e << "\n" << usage;
  // Short enough to read in a terminal.
  size_t start = 0;
  // `start` is the first byte of a line and `end` its newline, so the difference is the length
  // without the newline: "abc\n" counts as 3. A line of 100 bytes passes and one of 101 fails.
  for (size_t end = usage.find('\n'); end != std::string::npos;
       start = end + 1, end = usage.find('\n', start))
    EXPECT_LE(end - start, 100u) << usage.substr(start, end - start);
}

}  // namespace
}  // namespace gz
