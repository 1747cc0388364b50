// Input scripts and the touches that reach the frame from outside: lines that would break a run
// are refused with their file and line, echoed bytes never drive the terminal, and scripts that
// hold no event (empty, comments only, Windows line ends) are still scripts.

#include "engine/core/input_script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "engine/core/printable_text.h"
#include "tests/support/harness.h"

namespace gz {
namespace {

using namespace std::string_literals;

// ---- Echoed text --------------------------------------------------------------------------------

TEST(PrintableText, KeepsPrintableUtf8AndEscapesEveryOtherByte) {
  // The literal with "\0" needs its s suffix: built from a plain char pointer, the string would
  // end at the NUL and the row would test only "be".
  const struct {
    std::string in, out;
  } cases[] = {
      {"Canvas/Options Button", "Canvas/Options Button"},
      {"Größe 😀", "Größe 😀"},
      {"a\x1b[2Jb", "a\\x1B[2Jb"},  // a terminal escape
      {"be\0gan"s, "be\\x00gan"},   // a NUL no longer cuts the message
      {"tab\there\r\n", "tab\\x09here\\x0D\\x0A"},
      {"\x7f", "\\x7F"},
      {"\xc2\x9bm", "\\xC2\\x9Bm"},         // a C1 control: the 8-bit terminal escape
      {"\xff\xfe", "\\xFF\\xFE"},           // no UTF-8 at all
      {"\xc0\xaf", "\\xC0\\xAF"},           // an overlong '/'
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},  // a surrogate
      {"\xe2\x82", "\\xE2\\x82"},           // cut short
      {"C:\\x41", "C:\\\\x41"},             // a backslash cannot pass for an escape
  };
  // The failure note prints the expected text, which is readable, and not the input with its raw
  // control bytes.
  for (const auto& c : cases) EXPECT_EQ(PrintableText(c.in), c.out) << c.out;
}

// ---- Lines that are refused -------------------------------------------------------------------

TEST(InputScript, RefusesLinesThatWouldBreakThePlayNamingFileAndLine) {
  const struct {
    std::string text, message;
  } cases[] = {
      {"1 touch 0 began nan 10\n", "run.txt:1: X and Y must be finite numbers of pixels"},
      {"1 touch 0 began 5 5\n2 touch 0 moved 10 inf\n", "run.txt:2: X and Y must be finite"},
      {"1 touch 0 moved -infinity 3\n", "run.txt:1: X and Y must be finite"},
      {"1 touch -1 began 10 10\n", "run.txt:1: the touch ID must be 0 or more"},
      {"5 touch 0 began 1 1\n# back in time\n3 touch 0 ended 1 1\n",
       "run.txt:3: frame 3 comes after frame 5: lines must be in frame order"},
      {"1 touch 0 began 10 10\nx touch 0 moved 1 1\n",
       "run.txt:2: the line must start with a frame number"},
      {"1 touch 0 wiggle 10 10\n", "run.txt:1: expected: <frame> touch ID"},
  };
  for (const auto& c : cases) {
    // The second argument is only a label for the messages. No file of that name is opened here,
    // the text comes straight from the table.
    const ParsedScript s = ParseInputScript(c.text, "run.txt");
    EXPECT_FALSE(s.ok()) << c.text;
    EXPECT_NE(s.error.find(c.message), std::string::npos) << s.error;
  }
}

TEST(InputScript, AnEchoedLineShowsItsControlBytesEscapedAndWhole) {
  // The s suffix keeps the bytes after the NUL in the script, so the parser really receives the
  // whole line.
  const ParsedScript s = ParseInputScript("1 touch 0 be\0gan 1 1 \x1b]0;owned\x07\n"s, "run.txt");
  ASSERT_FALSE(s.ok());
  // The closing quote and bracket belong to the searched text. They prove that the echo runs past
  // the NUL to the end of the line and leaves out the line break.
  EXPECT_NE(s.error.find("(got \"1 touch 0 be\\x00gan 1 1 \\x1B]0;owned\\x07\")"),
            std::string::npos)
      << s.error;
  // Where char is signed, bytes from 0x80 up are negative and fail this test too, so the whole
  // message has to be plain ASCII without even a newline.
  for (char c : s.error) EXPECT_TRUE(c >= 0x20 && c != 0x7f) << s.error;
}

// ---- Scripts with no events are still scripts ---------------------------------------------------

TEST(InputScript, EmptyCommentOnlyAndWindowsSavedScriptsParse) {
  // The byte-order mark stands in a literal of its own because a hex escape takes every hex digit
  // that follows: joined to the next literal, "\xbf1" would be read as one escape.
  const struct {
    std::string text;
    size_t events;
  } cases[] = {
      {"", 0},
      {"# nothing happens\n   # at all\n", 0},
      {"\r\n\r\n# a comment\r\n", 0},
      {"1 touch 0 began 10 20\r\n2 touch 0 ended 10 20", 2},  // no newline at the end
      {"\xef\xbb\xbf"
       "1 key down Z\r\n",
       1},                                // a byte-order mark first
      {"3 key down Z\n3 key up Z\n", 2},  // one frame twice is in order
  };
  for (const auto& c : cases) {
    const ParsedScript s = ParseInputScript(c.text);
    // An empty script and a failed parse can both have zero events, so ok() is checked apart from
    // the count.
    EXPECT_TRUE(s.ok()) << s.error;
    EXPECT_EQ(s.events.size(), c.events) << c.text;
  }
}

// Gives each test a folder of its own for real files. The test's name is part of the folder name,
// so two tests of this fixture do not see each other's files in one run.
class InputScriptFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("gz-script-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Returns the path as a string, ready for LoadInputScript and for comparing with the file name
  // in an error. Binary mode keeps the bytes as given, with no change of line ends on any
  // platform.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (dir / name).string();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the path is returned. Empty text still creates a file of zero bytes.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::filesystem::path dir;
};

TEST_F(InputScriptFile, OnlyARegularFileIsAScript) {
  const ParsedScript folder = LoadInputScript(dir.string());
  EXPECT_NE(folder.error.find("is not a regular file"), std::string::npos) << folder.error;
  // Reading this device gives end of file at once. Without a check of the file type it would pass
  // for an empty script, which is valid, as the last case below shows.
  const ParsedScript device = LoadInputScript("/dev/null");
  EXPECT_NE(device.error.find("'/dev/null' is not a regular file"), std::string::npos)
      << device.error;
  // The name holds a terminal escape and no such file was written, so the error must both report
  // the failure and show the name escaped.
  const ParsedScript missing = LoadInputScript((dir / "gone\x1b[1m.txt").string());
  EXPECT_NE(missing.error.find("cannot open input script"), std::string::npos) << missing.error;
  EXPECT_NE(missing.error.find("gone\\x1B[1m.txt"), std::string::npos) << missing.error;

  const ParsedScript empty = LoadInputScript(Write("empty.txt", ""));
  EXPECT_TRUE(empty.ok()) << empty.error;
  EXPECT_TRUE(empty.events.empty());
}

TEST_F(InputScriptFile, ErrorsNameTheFileAndLineAndTapsKeepThemForPlayTime) {
  const std::string bad = Write("bad.txt", "1 touch 0 began 1 1\n2 touch 0 moved nan 1\n");
  EXPECT_NE(LoadInputScript(bad).error.find(bad + ":2: "), std::string::npos)
      << LoadInputScript(bad).error;

  // A control byte in a tap path does not stop the script from loading. It is escaped only when
  // the path is put into a message.
  const std::string taps = Write("taps.txt", "# tap what is not there\n4 tap Canvas/\x1b[2J\n");
  ParsedScript s = LoadInputScript(taps);
  ASSERT_TRUE(s.ok()) << s.error;
  // The events are moved out, so s must not be read after this. The file name goes along because
  // the tap can fail long after loading, and its error still has to start with file and line.
  ScriptedInput input(std::move(s.events), taps);
  // Finds nothing for any path, which makes the tap fail when its frame is polled.
  input.SetPathResolver([](const std::string&) { return std::nullopt; });
  std::vector<InputEvent> out;
  input.Poll(4, out);
  ASSERT_EQ(input.errors().size(), 1u);
  EXPECT_EQ(input.errors()[0], taps + ":2: tap Canvas/\\x1B[2J: no such active object on screen");
}

// ---- Touches that are not finite never reach the frame ---------------------------------------

TEST(Input, ATouchAtAPointThatIsNotFiniteIsDroppedWithALogLine) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  test::Harness h;
  // One bad coordinate is enough to drop the whole touch: y is fine here, yet neither a touch nor
  // a pointer press may appear.
  h.TouchBegin(0, {nan, 10});
  h.Step();
  EXPECT_EQ(h.world().input().touchCount(), 0);
  EXPECT_FALSE(h.world().input().PointerDown());
  EXPECT_TRUE(h.log().Contains("not a finite"));

  // A good touch first, so that the dropped moves below can be measured against a known position.
  h.TouchBegin(1, {100, 200});
  h.Step();
  // One move has a bad x and the other a bad y. Both must be dropped without ending the touch they
  // belong to.
  h.TouchMove(1, {inf, 200});
  h.TouchMove(1, {120, -inf});
  h.Step();
  const Touch* t = h.world().input().FindTouch(1);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->position, Vec2(100, 200));
  // A zero delta shows that the bad points did not enter the movement either: infinity minus 100
  // would have left an infinite delta.
  EXPECT_EQ(t->deltaPosition, Vec2());
  EXPECT_EQ(h.world().input().PointerPosition(), Vec2(100, 200));
}

}  // namespace
}  // namespace gz
