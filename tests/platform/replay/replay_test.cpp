#include <gtest/gtest.h>

#include <string>

#include "engine/clock.h"
#include "platform/replay/replay_controller.h"
#include "platform/replay/replay_file.h"

namespace quillaro {
namespace {

Replay Parse(std::string_view text) {
  Replay replay;
  std::string error;
  EXPECT_TRUE(ParseReplay(text, "r.jsonl", replay, error)) << error;
  return replay;
}

TEST(ReplayFileTest, ValuesHoldUntilALaterLineChangesThem) {
  const Replay r = Parse(
      "{\"t\": 0}\n"
      "{\"t\": 20, \"x\": -1000, \"y\": 1000, \"z\": 1, \"rx\": 2, \"ry\": 3, \"rz\": 4,"
      " \"slider0\": 5, \"slider1\": -6, \"pov\": 9000, \"buttons\": [0, 127, 31]}\n"
      "{\"t\": 20, \"y\": 0, \"connected\": false}\n"
      "{\"buttons\": [], \"t\": 60, \"pov\": -1, \"connected\": true}");
  ASSERT_EQ(r.frames.size(), 4u);

  const ReplayFrame& first = r.frames[0];
  EXPECT_EQ(first.state, Replay::InitialFrame().state);
  EXPECT_EQ(first.state.rgdwPOV[0], kPovCentred);
  EXPECT_TRUE(first.connected);

  const DIJOYSTATE2& s = r.frames[1].state;
  EXPECT_EQ(s.lX, -1000);
  EXPECT_EQ(s.lY, 1000);
  EXPECT_EQ(s.lZ, 1);
  EXPECT_EQ(s.lRx, 2);
  EXPECT_EQ(s.lRy, 3);
  EXPECT_EQ(s.lRz, 4);
  EXPECT_EQ(s.rglSlider[0], 5);
  EXPECT_EQ(s.rglSlider[1], -6);
  EXPECT_EQ(s.rgdwPOV[0], 9000u);
  EXPECT_EQ(s.rgdwPOV[1], kPovCentred);
  int pressed = 0;
  for (int b = 0; b < kJoyButtonCount; ++b) pressed += s.ButtonDown(b) ? 1 : 0;
  EXPECT_EQ(pressed, 3);
  EXPECT_TRUE(s.ButtonDown(0) && s.ButtonDown(31) && s.ButtonDown(127));
  EXPECT_EQ(s.rgbButtons[31], 0x80);

  EXPECT_EQ(r.frames[2].state.lX, -1000);  // held
  EXPECT_EQ(r.frames[2].state.lY, 0);
  EXPECT_FALSE(r.frames[2].connected);
  EXPECT_TRUE(r.frames[3].connected);
  EXPECT_FALSE(r.frames[3].state.ButtonDown(0));
  EXPECT_EQ(r.frames[3].state.rgdwPOV[0], kPovCentred);
  EXPECT_EQ(r.frames[3].state.lX, -1000);
  EXPECT_EQ(r.EndTime(), 60u);
}

TEST(ReplayFileTest, FrameAtTakesTheLastLineAtOrBeforeTheTime) {
  const Replay r =
      Parse("{\"t\":10,\"x\":1}\n{\"t\":30,\"x\":2}\n{\"t\":30,\"x\":3}\n{\"t\":50,\"x\":4}");
  struct Case {
    std::uint32_t t;
    std::int32_t x;
  };
  for (const Case& c : {Case{0, 0}, Case{9, 0}, Case{10, 1}, Case{29, 1}, Case{30, 3}, Case{49, 3},
                        Case{50, 4}, Case{4000000000u, 4}}) {
    EXPECT_EQ(r.FrameAt(c.t).state.lX, c.x) << c.t;
  }
  EXPECT_TRUE(Replay().FrameAt(100).connected);
}

TEST(ReplayFileTest, SkipsBlankAndCommentLinesAndAcceptsCommonLineEndings) {
  const Replay r = Parse(
      "\xEF\xBB\xBF# recorded by hand\r\n"
      "\r\n"
      "   \t\n"
      "  # an indented comment\n"
      "\t{ \"t\" : 4294967295 , \"\\u0078\" : -0 }\r\n");
  ASSERT_EQ(r.frames.size(), 1u);
  EXPECT_EQ(r.frames[0].t, 4294967295u);
  EXPECT_TRUE(Parse("").frames.empty());
  EXPECT_TRUE(Parse("# only a comment\n\n").frames.empty());
}

TEST(ReplayFileTest, FaultsNameTheLineAndWhatIsWrong) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"{\"t\": 0", "r.jsonl:1: broken JSON: expected ',' or '}' at column 8"},
      {"{\"t\": 0}}", "r.jsonl:1: broken JSON: unexpected text after the value at column 9"},
      {"{'t': 0}", "r.jsonl:1: broken JSON: expected a key in double quotes at column 2"},
      {"{\"t\": 0,}", "r.jsonl:1: broken JSON: expected a key in double quotes at column 9"},
      {"{\"t\": 01}", "r.jsonl:1: broken JSON: leading zero in a number at column 8"},
      {"{\"t\": +1}", "r.jsonl:1: broken JSON: unexpected character at column 7"},
      {"{\"t\": 1.}", "r.jsonl:1: broken JSON: digit expected at column 9"},
      {"{\"t\": tru}", "r.jsonl:1: broken JSON: unknown word at column 7"},
      {"{\"t\": \"a\tb\"}", "r.jsonl:1: broken JSON: control character in a string at column 9"},
      {"{\"t\": \"\\x\"}", "r.jsonl:1: broken JSON: unknown escape at column 9"},
      {"{\"\\ud800\": 0}", "r.jsonl:1: broken JSON: lone surrogate in \\u escape at column 9"},
      {"{\"t\": 0, \"x\": NaN}", "r.jsonl:1: broken JSON: unexpected character at column 15"},
      {"[{\"t\": 0}]", "r.jsonl:1: the line is not a JSON object"},
      {"42", "r.jsonl:1: the line is not a JSON object"},
      {"{}", "r.jsonl:1: \"t\" is missing"},
      {"{\"x\": 5}", "r.jsonl:1: \"t\" is missing"},
      {"{\"t\": 0, \"foo\": 1}", "r.jsonl:1: unknown key \"foo\""},
      {"{\"t\": 0, \"X\": 1}", "r.jsonl:1: unknown key \"X\""},
      {"{\"t\": 0, \"a\\u0007\\\"b\": 1}", "r.jsonl:1: unknown key \"a\\u0007\\\"b\""},
      {"{\"t\": 0, \"t\": 20}", "r.jsonl:1: duplicate key \"t\""},
      {"{\"t\": \"0\"}", "r.jsonl:1: \"t\" must be an integer"},
      {"{\"t\": 1.5}", "r.jsonl:1: \"t\" must be an integer"},
      {"{\"t\": 2e1}", "r.jsonl:1: \"t\" must be an integer"},
      {"{\"t\": null}", "r.jsonl:1: \"t\" must be an integer"},
      {"{\"t\": -1}", "r.jsonl:1: \"t\" is -1, outside 0..4294967295"},
      {"{\"t\": 4294967296}", "r.jsonl:1: \"t\" is 4294967296, outside 0..4294967295"},
      {"{\"t\": 99999999999999999999999}",
       "r.jsonl:1: \"t\" is 99999999999999999999999, outside 0..4294967295"},
      {"{\"t\": 0, \"x\": 1001}", "r.jsonl:1: \"x\" is 1001, outside -1000..1000"},
      {"{\"t\": 0, \"slider1\": -1001}", "r.jsonl:1: \"slider1\" is -1001, outside -1000..1000"},
      {"{\"t\": 0, \"rz\": true}", "r.jsonl:1: \"rz\" must be an integer"},
      {"{\"t\": 0, \"pov\": 36000}",
       "r.jsonl:1: \"pov\" is 36000, neither -1 (centred) nor within 0..35999"},
      {"{\"t\": 0, \"pov\": -2}",
       "r.jsonl:1: \"pov\" is -2, neither -1 (centred) nor within 0..35999"},
      {"{\"t\": 0, \"buttons\": 5}", "r.jsonl:1: \"buttons\" must be an array of button numbers"},
      {"{\"t\": 0, \"buttons\": [1, 1]}", "r.jsonl:1: \"buttons\" holds 1 twice"},
      {"{\"t\": 0, \"buttons\": [128]}", "r.jsonl:1: \"buttons\" holds 128, outside 0..127"},
      {"{\"t\": 0, \"buttons\": [-1]}", "r.jsonl:1: \"buttons\" holds -1, outside 0..127"},
      {"{\"t\": 0, \"buttons\": [1.0]}", "r.jsonl:1: \"buttons\" must hold integers only"},
      {"{\"t\": 0, \"buttons\": [[1]]}", "r.jsonl:1: \"buttons\" must hold integers only"},
      {"{\"t\": 0, \"connected\": 1}", "r.jsonl:1: \"connected\" must be true or false"},
      {"{\"t\": 40}\n{\"t\": 20}", "r.jsonl:2: \"t\" is 20, smaller than the previous line's 40"},
      {"# comment\n\n{\"t\": 0}\n{\"t\": 20, \"y\": 2000}",
       "r.jsonl:4: \"y\" is 2000, outside -1000..1000"},
      {"{\"t\": 0}\n{\"t\": 1, \"\xFF\": 1}", "r.jsonl:2: the line is not valid UTF-8"},
      {"{\"t\": 0, \"\xC0\xAF\": 1}", "r.jsonl:1: the line is not valid UTF-8"},
      {"{\"t\": 0, \"\xED\xA0\x80\": 1}", "r.jsonl:1: the line is not valid UTF-8"},
      {"{\"t\": 0, \"\xE3\x81\": 1}", "r.jsonl:1: the line is not valid UTF-8"},
  };
  for (const Case& c : cases) {
    Replay replay;
    replay.frames.resize(3);
    std::string error;
    EXPECT_FALSE(ParseReplay(c.text, "r.jsonl", replay, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    EXPECT_TRUE(replay.frames.empty());
  }
}

TEST(ReplayFileTest, FaultTextsStayShortAndPrintable) {
  std::string longKey(200, 'k');
  Replay replay;
  std::string error;
  EXPECT_FALSE(ParseReplay("{\"t\":0,\"" + longKey + "\":1}", "r", replay, error));
  EXPECT_EQ(error, "r:1: unknown key \"" + std::string(40, 'k') + "...\"");
  // A multi-byte character is never cut in half.
  std::string wide;
  for (int i = 0; i < 50; ++i) wide += "\xE3\x81\x82";
  EXPECT_FALSE(ParseReplay("{\"t\":0,\"" + wide + "\":1}", "r", replay, error));
  EXPECT_EQ(error, "r:1: unknown key \"" + wide.substr(0, 120) + "...\"");
  EXPECT_FALSE(ParseReplay("{\"t\":0,\"\\n\\u001b[31m\":1}", "r", replay, error));
  EXPECT_EQ(error, "r:1: unknown key \"\\u000a\\u001b[31m\"");
}

TEST(ReplayFileTest, DeepNestingIsAFaultNotACrash) {
  std::string deep = "{\"t\": 0, \"x\": ";
  for (int i = 0; i < 100000; ++i) deep += '[';
  Replay replay;
  std::string error;
  EXPECT_FALSE(ParseReplay(deep, "r", replay, error));
  EXPECT_EQ(error, "r:1: broken JSON: nesting too deep at column 47");
  // Within the limit, it is only the wrong type.
  EXPECT_FALSE(ParseReplay("{\"t\": 0, \"x\": [[[[{\"a\": [1, {}]}]]]]}", "r", replay, error));
  EXPECT_EQ(error, "r:1: \"x\" must be an integer");
}

TEST(ReplayFileTest, LoadNamesThePathAsGiven) {
  Replay replay;
  std::string error;
  EXPECT_FALSE(LoadReplay("no/such/replay.jsonl", replay, error));
  EXPECT_EQ(error, "no/such/replay.jsonl: cannot open the file: No such file or directory");
  EXPECT_FALSE(LoadReplay(".", replay, error));
  EXPECT_EQ(error, ".: is a directory, not a replay file");
}

TEST(ReplayControllerTest, PlaysTheReplayOnTheClock) {
  const Replay r = Parse(
      "{\"t\": 0, \"x\": 5}\n"
      "{\"t\": 40, \"connected\": false, \"x\": 6}\n"
      "{\"t\": 80, \"connected\": true}");
  ManualClock clock;
  ReplayController c(r, clock);
  ASSERT_TRUE(c.Init());
  DIJOYSTATE2 s;
  EXPECT_FALSE(c.Read(s));  // not open yet
  EXPECT_EQ(c.Caps(), ControllerCaps{});
  EXPECT_EQ(c.Open(), ControllerSource::OpenResult::kOpened);
  EXPECT_TRUE(c.IsOpen());
  EXPECT_EQ(c.Caps().dwPOVs, 1);
  EXPECT_TRUE(c.Caps().hasAxis[AXIS_SLIDER1]);
  EXPECT_EQ(c.Caps().dwButtons, 128);
  clock.Set(20);
  ASSERT_TRUE(c.Read(s));
  EXPECT_EQ(s.lX, 5);
  clock.Set(40);
  s.lX = 99;
  EXPECT_FALSE(c.Read(s));
  EXPECT_EQ(s.lX, 99);  // a failed read leaves the state alone
  c.Close();
  EXPECT_FALSE(c.IsOpen());
  clock.Set(60);
  EXPECT_EQ(c.Open(), ControllerSource::OpenResult::kNoController);
  clock.Set(80);
  EXPECT_EQ(c.Open(), ControllerSource::OpenResult::kOpened);
  ASSERT_TRUE(c.Read(s));
  EXPECT_EQ(s.lX, 6);
  c.Close();
  c.Free();
}

}  // namespace
}  // namespace quillaro
