// Touches, the primary pointer, keys and input scripts.

#include <gtest/gtest.h>

#include "engine/core/input_script.h"
#include "tests/support/harness.h"

namespace gz {
namespace {

using test::Harness;

TEST(Input, AnEndedTouchIsCountedInItsFrameAndGoneInTheNext) {
  // Touch calls on the harness queue events, and the next Step applies them. Each Step here is one
  // frame, so the phases can be read one after the other.
  Harness h;
  h.TouchBegin(0, {10, 10});
  h.Step();
  h.TouchMove(0, {30, 15});
  h.Step();
  Input& in = h.world().input();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  // From (10, 10) to (30, 15) in one frame gives a delta of (20, 5).
  EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(20, 5));
  // No event is queued for this frame, so the finger is still down but its phase must fall back
  // from Moved to Stationary.
  h.Step();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  h.TouchEnd(0, {30, 15});
  h.Step();
  // The ended touch has to stay readable for one whole frame, or game code that polls once a frame
  // would miss the release.
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  h.Step();
  EXPECT_EQ(in.touchCount(), 0);
}

// The frame table of the primary pointer with two fingers.
TEST(Input, PrimaryPointerWithTwoFingers) {
  // The expected state after one frame: the three pointer flags and the number of touches, with a
  // label for failure messages.
  struct Row {
    const char* what;
    bool down, held, up;
    int count;
  };
  Harness h;
  Input& in = h.world().input();
  // Steps exactly one frame before it compares, so the events of a row must be queued before the
  // call and each call moves time on.
  auto check = [&](const Row& r) {
    h.Step();
    EXPECT_EQ(in.PointerDown(), r.down) << r.what;
    EXPECT_EQ(in.PointerHeld(), r.held) << r.what;
    EXPECT_EQ(in.PointerUp(), r.up) << r.what;
    EXPECT_EQ(in.touchCount(), r.count) << r.what;
  };
  h.TouchBegin(0, {100, 100});
  check({"A begins", true, true, false, 1});
  EXPECT_EQ(in.PointerPosition(), Vec2(100, 100));
  h.TouchMove(0, {120, 100});
  check({"A moves", false, true, false, 1});
  // A second finger gives no new press, because the pointer is already down. Only the touch count
  // rises.
  h.TouchBegin(1, {300, 300});
  check({"B begins", false, true, false, 2});
  EXPECT_EQ(in.PointerPosition(), Vec2(120, 100));  // still the first finger
  // The first finger lifts while the second still rests on the screen, so the pointer stays held
  // and reports no release. The count is still 2 because an ended touch is counted in its last
  // frame.
  h.TouchEnd(0, {120, 100});
  check({"A ends", false, true, false, 2});
  h.TouchEnd(1, {300, 300});
  // With the last finger gone the pointer is released. The count is 1, for this ended touch alone,
  // and the next row brings it to 0.
  check({"B ends", false, false, true, 1});
  check({"nothing", false, false, false, 0});
}

// A quick tap (or a mouse click) can begin and end between two frames.
TEST(Input, ATouchThatBeginsAndEndsInOneFramePressesAndReleasesThePointer) {
  Harness h;
  Input& in = h.world().input();
  // Both events are queued before a single Step, so the frame sees one touch whose last phase
  // wins, at the point where it ended. Press and release are both reported, while held is false
  // because no finger is down when the frame starts its work.
  h.TouchBegin(0, {50, 60});
  h.TouchEnd(0, {52, 60});
  h.Step();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(in.PointerDown());
  EXPECT_FALSE(in.PointerHeld());
  EXPECT_TRUE(in.PointerUp());
  EXPECT_EQ(in.PointerPosition(), Vec2(52, 60));
  h.Step();
  EXPECT_FALSE(in.PointerDown() || in.PointerHeld() || in.PointerUp());
}

TEST(Input, KeysGoDownOnceAndStayHeldUntilUp) {
  Harness h;
  Input& in = h.world().input();
  h.KeyDown(Key::Z);
  h.Step();
  EXPECT_TRUE(in.KeyDown(Key::Z));
  EXPECT_TRUE(in.KeyHeld(Key::Z));
  EXPECT_TRUE(in.AnyKeyHeld());
  // A frame without key events: the press must not repeat, but the key stays held until its
  // release arrives.
  h.Step();
  EXPECT_FALSE(in.KeyDown(Key::Z));
  EXPECT_TRUE(in.KeyHeld(Key::Z));
  h.KeyUp(Key::Z);
  // In the frame of the release, KeyUp is true and the key already no longer counts as held.
  h.Step();
  EXPECT_TRUE(in.KeyUp(Key::Z));
  EXPECT_FALSE(in.AnyKeyHeld());
}

TEST(InputScript, ParsesEveryVerbAndPlaysTapsOverTwoFrames) {
  ParsedScript s = ParseInputScript(
      "# drag the nose\n"
      "2 touch 0 began 360 640\n"
      "3 touch 0 moved 380.5 700   # up and right\n"
      "\n"
      "4 key down Comma\n"
      "5 tap Canvas/Options Button\n"
      "6 text Größe\n");
  ASSERT_TRUE(s.ok()) << s.error;
  // Seven lines give five events: the comment line and the blank line add none. The comment behind
  // the coordinates in frame 3 must not disturb them either.
  ASSERT_EQ(s.events.size(), 5u);
  EXPECT_EQ(s.events[1].event.position, Vec2(380.5f, 700));
  EXPECT_EQ(s.events[2].event.key, Key::Comma);
  EXPECT_EQ(s.events[3].tap_path, "Canvas/Options Button");
  EXPECT_EQ(s.events[4].event.text, "Größe");

  ScriptedInput input(s.events);
  // The return type is spelled out because the two return statements have different types, Vec2
  // and nullopt, from which a lambda cannot deduce one.
  input.SetPathResolver([](const std::string& path) -> std::optional<Vec2> {
    if (path == "Canvas/Options Button") return Vec2{50, 60};
    return std::nullopt;
  });
  std::vector<InputEvent> f4, f5, f6;
  // Frames 2 and 3 were never polled, so this call also delivers their events: two touches and the
  // key make 3. Late events are caught up, not lost.
  input.Poll(4, f4);
  EXPECT_EQ(f4.size(), 3u);
  // A tap is one script line but two events. It begins in its own frame at the point the resolver
  // gave and ends in the next, where its end comes before the text that the script holds for frame
  // 6.
  input.Poll(5, f5);
  input.Poll(6, f6);
  ASSERT_EQ(f5.size(), 1u);
  EXPECT_EQ(f5[0].phase, TouchPhase::Began);
  EXPECT_EQ(f5[0].position, Vec2(50, 60));
  ASSERT_EQ(f6.size(), 2u);
  EXPECT_EQ(f6[0].phase, TouchPhase::Ended);
  EXPECT_EQ(f6[1].type, InputEvent::Type::Text);
}

TEST(InputScript, LinesEndingInCarriageReturnsParse) {
  // A carriage return left on the line would become part of its last word: the key name would be
  // unknown and the tap path would match no object.
  ParsedScript s = ParseInputScript("1 touch 0 began 10 20\r\n2 key down Z\r\n3 tap Canvas/Button\r\n");
  ASSERT_TRUE(s.ok()) << s.error;
  ASSERT_EQ(s.events.size(), 3u);
  EXPECT_EQ(s.events[0].event.position, Vec2(10, 20));
  EXPECT_EQ(s.events[1].event.key, Key::Z);
  EXPECT_EQ(s.events[2].tap_path, "Canvas/Button");
}

TEST(InputScript, AMalformedLineNamesItsLineNumber) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"1 touch 0 began 10 10\nx touch 0 moved 1 1\n", ":2: the line must start with a frame number"},
      {"1 touch 0 wiggle 10 10\n", ":1: expected: <frame> touch ID"},
      {"\n\n3 key down Banana\n", ":3: unknown key name 'Banana'"},
      {"1 jump\n", ":1: unknown verb 'jump'"},
      {"1 touch 0 began 10\n", ":1: expected"},
  };
  for (const auto& c : cases) {
    ParsedScript s = ParseInputScript(c.text);
    EXPECT_FALSE(s.ok()) << c.text;
    EXPECT_NE(s.error.find(c.message), std::string::npos) << s.error;
  }
}

TEST(InputScript, RecordedLinesParseBackToTheSameEvents) {
  InputEvent touch{.type = InputEvent::Type::Touch, .fingerId = 1, .phase = TouchPhase::Moved,
                   .position = {12.5f, 99}};
  InputEvent key{.type = InputEvent::Type::KeyUp, .key = Key::LeftArrow};
  // FormatScriptLine gives a line without its line break, so the test joins the two lines itself.
  ParsedScript s = ParseInputScript(FormatScriptLine(7, touch) + "\n" + FormatScriptLine(8, key));
  ASSERT_TRUE(s.ok()) << s.error;
  EXPECT_EQ(s.events[0].frame, 7);
  EXPECT_EQ(s.events[0].event.position, touch.position);
  EXPECT_EQ(s.events[0].event.phase, TouchPhase::Moved);
  EXPECT_EQ(s.events[1].event.key, Key::LeftArrow);
  EXPECT_EQ(s.events[1].event.type, InputEvent::Type::KeyUp);

  // Typing holds whatever a child or a keyboard gives, comment marks and line breaks included.
  for (const std::string typed : {"Hi #1", "two\nlines", " padded ", "back\\slash\\n", "tab\tand\r", "\\x41", ""}) {
    const InputEvent text{.type = InputEvent::Type::Text, .text = typed};
    // The key line behind the text acts as a probe. If a typed line break were written raw, it
    // would split the text line, and the parse or the count of 2 would fail. It shares frame 9,
    // which is allowed.
    const ParsedScript t = ParseInputScript(FormatScriptLine(9, text) + "\n9 key down Z");
    ASSERT_TRUE(t.ok()) << t.error;
    ASSERT_EQ(t.events.size(), 2u) << FormatScriptLine(9, text);
    // The text must come back byte for byte: outer spaces stay, "#1" is not cut off as a comment,
    // and a typed backslash with x41 stays four characters and does not turn into "A".
    EXPECT_EQ(t.events[0].event.text, typed) << FormatScriptLine(9, text);
  }
  // Scripts written by hand before the escapes keep their meaning.
  ParsedScript old = ParseInputScript("3 text C:\\dir\\q");
  ASSERT_TRUE(old.ok()) << old.error;
  // A backslash before a letter that forms no escape, such as d or q here, stays in the text as it
  // is.
  EXPECT_EQ(old.events[0].event.text, "C:\\dir\\q");
}

}  // namespace
}  // namespace gz
