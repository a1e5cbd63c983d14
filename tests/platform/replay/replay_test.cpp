// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <unistd.h>
#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#endif

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/clock.h"
#include "platform/replay/replay_controller.h"
#include "platform/replay/replay_file.h"
#include "settings/path_text.h"
#include "support/deadline.h"

namespace quillaro {
namespace {

// For texts that must parse. A fault is recorded with EXPECT_TRUE, which doesn't stop the test,
// and the replay comes back as ParseReplay left it. Callers that go on to index frames therefore
// check the number of frames first.
Replay Parse(std::string_view text) {
  Replay replay;
  std::string error;
  EXPECT_TRUE(ParseReplay(text, "r.jsonl", replay, error)) << error;
  return replay;
}

// Each line of a replay is a change to the state before it, not a whole state. The first line sets
// nothing but the time, the second sets every key but "connected", and the last two set a few, so
// any value they leave out must come from an earlier line.
TEST(ReplayFileTest, ValuesHoldUntilALaterLineChangesThem) {
  const Replay r = Parse(
      "{\"t\": 0}\n"
      "{\"t\": 20, \"x\": -1000, \"y\": 1000, \"z\": 1, \"rx\": 2, \"ry\": 3, \"rz\": 4,"
      " \"slider0\": 5, \"slider1\": -6, \"pov\": 9000, \"buttons\": [0, 127, 31]}\n"
      "{\"t\": 20, \"y\": 0, \"connected\": false}\n"
      "{\"buttons\": [], \"t\": 60, \"pov\": -1, \"connected\": true}");
  // ASSERT rather than EXPECT, because the checks below index the frames and must not run on a
  // shorter vector. The two lines at t 20 count as two frames: equal times are neither merged nor
  // refused.
  ASSERT_EQ(r.frames.size(), 4u);

  const ReplayFrame& first = r.frames[0];
  EXPECT_EQ(first.state, ReplayFrame::Initial().state);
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
  // The format's single "pov" key drives only the first hat; the second stays centred.
  EXPECT_EQ(s.rgdwPOV[1], kPovCentred);
  // Counting all the buttons catches stray ones that the three named checks would miss: [0, 127,
  // 31] must press exactly 3, and the order in the list doesn't matter.
  int pressed = 0;
  for (int b = 0; b < kJoyButtonCount; ++b) pressed += s.ButtonDown(b) ? 1 : 0;
  EXPECT_EQ(pressed, 3);
  EXPECT_TRUE(s.ButtonDown(0) && s.ButtonDown(31) && s.ButtonDown(127));
  // A pressed button is stored as the high bit of its byte, as DirectInput does.
  EXPECT_EQ(s.rgbButtons[31], 0x80);

  EXPECT_EQ(r.frames[2].state.lX, -1000);  // held
  EXPECT_EQ(r.frames[2].state.lY, 0);
  EXPECT_FALSE(r.frames[2].connected);
  EXPECT_TRUE(r.frames[3].connected);
  // "buttons" replaces the whole set instead of adding to it, so the empty array releases 0, 31
  // and 127. Leaving the key out would have held them.
  EXPECT_FALSE(r.frames[3].state.ButtonDown(0));
  EXPECT_EQ(r.frames[3].state.rgdwPOV[0], kPovCentred);
  EXPECT_EQ(r.frames[3].state.lX, -1000);
  EXPECT_EQ(r.frames.back().t, 60u);
}

// The text has two lines at t 30, so the test also settles which of two equal times wins. "next"
// is the time of the first line later than the one asked for, or nullopt when none follows.
TEST(ReplayControllerTest, FrameAtTakesTheLastLineAtOrBeforeTheTime) {
  const std::string text =
      "{\"t\":10,\"x\":1}\n{\"t\":30,\"x\":2}\n{\"t\":30,\"x\":3}\n{\"t\":50,\"x\":4}";
  ReplayReader reader;
  reader.OpenText(text, "r");
  ManualClock clock;
  ReplayController c(reader, clock);
  struct Case {
    std::uint32_t t;
    std::int32_t x;
    std::optional<std::uint32_t> next;
  };
  // Before the first line, at 0 and 9, the initial state holds (x 0) and the next change is at 10.
  // At 30 the later of the two lines wins (x 3, not 2), and the next change is 50, not 30 again.
  // 4000000000 is above the signed 32-bit range: compared as signed it would be -294967296 and
  // fall before the first line. The times rise from case to case, so going back in time isn't
  // covered here.
  for (const Case& k :
       {Case{0, 0, 10}, Case{9, 0, 10}, Case{10, 1, 30}, Case{29, 1, 30}, Case{30, 3, 50},
        Case{49, 3, 50}, Case{50, 4, std::nullopt}, Case{4000000000u, 4, std::nullopt}}) {
    EXPECT_EQ(c.FrameAt(k.t).state.lX, k.x) << k.t;
    // NextChange takes no time of its own; it answers for the time last given to FrameAt, so the
    // order of these two calls matters.
    EXPECT_EQ(c.NextChange(), k.next) << k.t;
  }
  EXPECT_EQ(c.Error(), "");
  // A reader that was given no replay still yields a frame, with the controller connected.
  ReplayReader empty;
  EXPECT_TRUE(ReplayController(empty, clock).FrameAt(100).connected);
}

TEST(ReplayFileTest, SkipsBlankAndCommentLinesAndAcceptsCommonLineEndings) {
  const Replay r = Parse(
      "\xEF\xBB\xBF# recorded by hand\r\n"
      "\r\n"
      "   \t\n"
      "  # an indented comment\n"
      "\t{ \"t\" : 4294967295 , \"\\u0078\" : -0 }\r\n");
  ASSERT_EQ(r.frames.size(), 1u);
  // The highest time a 32-bit unsigned value can hold must come through whole, without wrapping or
  // being taken for out of range.
  EXPECT_EQ(r.frames[0].t, 4294967295u);
  EXPECT_TRUE(Parse("").frames.empty());
  EXPECT_TRUE(Parse("# only a comment\n\n").frames.empty());
}

TEST(ReplayFileTest, FaultsNameTheLineAndWhatIsWrong) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The cases go from broken JSON through wrong shape, keys, types and ranges to the order of
  // lines and the encoding. Columns count from 1, and a text that ends too soon is faulted one
  // past its end: the first case has 7 characters and names column 8. The last four hold a byte
  // that UTF-8 never uses, an overlong form, an encoded surrogate and a character cut short.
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
    // Frames put in beforehand show that a failed parse clears the output; with an empty replay
    // the check below would pass without proving it.
    replay.frames.resize(3);
    std::string error;
    EXPECT_FALSE(ParseReplay(c.text, "r.jsonl", replay, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    EXPECT_TRUE(replay.frames.empty());
  }
}

TEST(ReplayFileTest, ANulByteIsAFaultAtItsOwnColumn) {
  using namespace std::string_literals;
  struct Case {
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {"{\"t\": 0}\0{\"t\": 20}"s,
       "r.jsonl:1: broken JSON: unexpected text after the value at column 9"},
      {"{\"t\": 0,\0\"x\": 1}"s,
       "r.jsonl:1: broken JSON: expected a key in double quotes at column 9"},
      {"{\"t\": 0\0}"s, "r.jsonl:1: broken JSON: expected ',' or '}' at column 8"},
      {"\0{\"t\": 0}"s, "r.jsonl:1: broken JSON: unexpected character at column 1"},
      {"{\"t\": \"a\0b\"}"s, "r.jsonl:1: broken JSON: control character in a string at column 9"},
      {"{\"t\": 0}\n{\"t\": 20, \"x\": 1\0}"s,
       "r.jsonl:2: broken JSON: expected ',' or '}' at column 17"},
  };
  for (const Case& c : cases) {
    for (const bool everyLineAsJson : {false, true}) {
      Replay replay;
      std::string error;
      EXPECT_FALSE(ParseReplay(c.text, "r.jsonl", replay, error, everyLineAsJson)) << c.text;
      EXPECT_EQ(error, c.error) << c.text;
    }
  }
}

// Lines can be read in two ways, and the last argument of ParseReplay forces the JSON parser for
// each line. Both must agree on success, error text and frames, so a change to one that isn't
// matched in the other fails here.
TEST(ReplayFileTest, PlainLinesReadAsTheJsonParserReadsThem) {
  // Lines of the plain form and their near neighbours, each read both ways.
  const char* const texts[] = {
      "{\"t\": 0, \"x\": -1000, \"y\": 1000, \"pov\": -1, \"buttons\": [0, 127], "
      "\"connected\": false}",
      "\t{ \"buttons\" : [ ] , \"t\" : 4294967295 }\r",
      "{\"t\":0,\"rx\":-0,\"ry\":0,\"rz\":1,\"z\":-1,\"slider0\":2,\"slider1\":3,"
      "\"pov\":35999,\"connected\":true}",
      "{\"t\": 0, \"buttons\": [-0, 1]}",
      "{\"t\": -0}",
      "{\"\\u0074\": 5}",
      "{\"t\": 0, \"x\": 1, \"x\": 2}",
      "{\"t\": 0, \"x\": 1001}",
      "{\"t\": 0, \"x\": 10.0}",
      "{\"t\": 0, \"x\": 1e2}",
      "{\"t\": 0, \"x\": 01}",
      "{\"t\": 4294967296}",
      "{\"t\": 42949672950}",
      "{\"t\": 0, \"buttons\": [1, 1]}",
      "{\"t\": 0, \"buttons\": [128]}",
      "{\"t\": 0, \"connected\": truex}",
      "{\"t\": 0, \"connected\": tru}",
      "{\"t\": 0,}",
      "{\"t\": 0} {\"t\": 1}",
      "{\"x\": 0}",
      "{}",
      "{\"t\": 40}\n{\"t\": 20}",
      "{\"t\": 0, \"é\": 1}",
  };
  // The test doesn't say which texts are good, only that both ways agree. The near neighbours sit
  // where a quick number reader could slip: 42949672950 wrapped to 32 bits would be 4294967286 and
  // look like a valid time.
  for (const char* text : texts) {
    Replay plain;
    Replay json;
    std::string plainError;
    std::string jsonError;
    const bool ok = ParseReplay(text, "r", plain, plainError);
    EXPECT_EQ(ParseReplay(text, "r", json, jsonError, /*everyLineAsJson=*/true), ok) << text;
    EXPECT_EQ(plainError, jsonError) << text;
    // The loop indexes both vectors by the size of one, so differing sizes must end the test here.
    ASSERT_EQ(plain.frames.size(), json.frames.size()) << text;
    for (std::size_t i = 0; i < plain.frames.size(); ++i) {
      EXPECT_EQ(plain.frames[i].t, json.frames[i].t) << text;
      EXPECT_EQ(plain.frames[i].state, json.frames[i].state) << text;
      EXPECT_EQ(plain.frames[i].connected, json.frames[i].connected) << text;
    }
  }
}

// Keys from the replay are quoted in the error text, so their length and their control characters
// have to be tamed on the way.
TEST(ReplayFileTest, FaultTextsStayShortAndPrintable) {
  std::string longKey(200, 'k');
  Replay replay;
  std::string error;
  EXPECT_FALSE(ParseReplay("{\"t\":0,\"" + longKey + "\":1}", "r", replay, error));
  EXPECT_EQ(error, "r:1: unknown key \"" + std::string(40, 'k') + "...\"");
  // A multi-byte character is never cut in half.
  std::string wide;
  // Each character takes 3 bytes. The 120 bytes expected below are 40 whole characters, so the cut
  // counts characters; a cut at 40 bytes would fall inside the 14th, as 13 of them take 39.
  for (int i = 0; i < 50; ++i) wide += "\xE3\x81\x82";
  EXPECT_FALSE(ParseReplay("{\"t\":0,\"" + wide + "\":1}", "r", replay, error));
  EXPECT_EQ(error, "r:1: unknown key \"" + wide.substr(0, 120) + "...\"");
  // The key holds JSON escapes that decode to a line feed and an escape character. Both must be
  // escaped again in the message, or a terminal showing it would obey them; the printable "[31m"
  // stays as it is.
  EXPECT_FALSE(ParseReplay("{\"t\":0,\"\\n\\u001b[31m\":1}", "r", replay, error));
  EXPECT_EQ(error, "r:1: unknown key \"\\u000a\\u001b[31m\"");
}

// A parser that recursed once per bracket without a limit would run out of stack on this text.
TEST(ReplayFileTest, DeepNestingIsAFaultNotACrash) {
  std::string deep = "{\"t\": 0, \"x\": ";
  for (int i = 0; i < 100000; ++i) deep += '[';
  Replay replay;
  std::string error;
  EXPECT_FALSE(ParseReplay(deep, "r", replay, error));
  // The first bracket stands at column 15, so column 47 is the 33rd: 32 open brackets inside the
  // line's object are let through.
  EXPECT_EQ(error, "r:1: broken JSON: nesting too deep at column 47");
  // Within the limit, it is only the wrong type.
  EXPECT_FALSE(ParseReplay("{\"t\": 0, \"x\": [[[[{\"a\": [1, {}]}]]]]}", "r", replay, error));
  EXPECT_EQ(error, "r:1: \"x\" must be an integer");
}

TEST(ReplayFileTest, OpenNamesThePathAsGiven) {
  ReplayReader reader;
  std::string error;
  EXPECT_FALSE(reader.Open("no/such/replay.jsonl", error));
  EXPECT_EQ(error, "no/such/replay.jsonl: cannot open the file: No such file or directory");
  // On POSIX systems a directory can be opened for reading, so a successful open alone doesn't
  // rule it out.
  EXPECT_FALSE(reader.Open(".", error));
  EXPECT_EQ(error, ".: is a directory, not a replay file");
}

// A folder of its own per test, removed afterwards.
class ReplayFileOnDiskTest : public ::testing::Test {
 protected:
  // The test's name and the process id keep tests that run at the same time apart. The folder is
  // removed before it is made, because an earlier process with the same id may have died and left
  // its files.
  ReplayFileOnDiskTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("quillaro-replay-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  // Symbolic links are removed as links, so the one to /dev/zero made below doesn't lead out of
  // the folder.
  ~ReplayFileOnDiskTest() override { std::filesystem::remove_all(dir_); }

  // Binary mode keeps CR LF and line ends exactly as given. The stream is a temporary that closes
  // at the end of its statement, so the text is written out before a reader opens the path.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = PathToUtf8(dir_ / name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  std::filesystem::path dir_;
};

#ifndef _WIN32
TEST_F(ReplayFileOnDiskTest, OnlyRegularFilesAreReadAndNothingBlocks) {
  const std::string fifo = (dir_ / "fifo.jsonl").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string link = (dir_ / "zero.jsonl").string();
  // The link is an ordinary entry in the folder; only its target shows that it isn't a regular
  // file.
  std::filesystem::create_symlink("/dev/zero", link);
  const std::string socketPath = (dir_ / "socket.jsonl").string();
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // string::copy adds no terminator. The address was zeroed and its last byte is left out, so the
  // path still ends in a zero.
  socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  for (const std::string& path : {fifo, link, std::string("/dev/zero"), socketPath}) {
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero never ends, so a wrong
    // Open could hang here. The deadline turns that into a failure.
    const auto [opened, error] = test::WithDeadline([&] {
      ReplayReader reader;
      std::string message;
      const bool ok = reader.Open(path, message);
      return std::make_pair(ok, message);
    });
    EXPECT_FALSE(opened) << path;
    EXPECT_EQ(error, path + ": is not a regular file, not a replay file");
  }
  close(sock);
}
#endif

TEST_F(ReplayFileOnDiskTest, ALineBeyondTheLimitIsAFaultWhereverItEnds) {
  const std::size_t limit = ReplayReader::kMaxLineBytes;
  // A comment exactly at the limit is read (and skipped); one byte more is a fault, found
  // before the rest of the line is read.
  // Appended piece by piece: GCC 12 at -O3 warns wrongly (-Wrestrict) about a literal
  // added to a temporary string.
  const std::string atLimit = std::string("#").append(limit - 1, 'a');
  // The lines are: 1 a frame, 2 a comment of exactly the limit, 3 a frame at 20, 4 a comment over
  // the limit, 5 a frame at 40. Hence the 4 in the expected message.
  std::string text = "{\"t\": 0}\n";
  text.append(atLimit).append("\n{\"t\": 20}\n").append(atLimit).append("a");
  text.append(3 * limit, 'b').append("\n{\"t\": 40}\n");
  const std::string message = "r:4: the line is longer than " + std::to_string(limit) + " bytes";
  Replay replay;
  std::string error;
  EXPECT_FALSE(ParseReplay(text, "r", replay, error));
  EXPECT_EQ(error, message);

  const std::string path = Write("long.jsonl", text);
  ReplayReader reader;
  ASSERT_TRUE(reader.Open(path, error)) << error;
  ReplayFrame frame;
  // Next hands out the good lines before the fault one by one, whereas ParseReplay above failed as
  // a whole.
  EXPECT_EQ(reader.Next(frame, error), ReplayReader::Result::kFrame);
  EXPECT_EQ(reader.Next(frame, error), ReplayReader::Result::kFrame);
  EXPECT_EQ(frame.t, 20u);
  EXPECT_EQ(reader.Next(frame, error), ReplayReader::Result::kError);
  // Dropping the first character takes the name "r" off the message, leaving ":4: the line is..."
  // to follow the path.
  EXPECT_EQ(error, path + message.substr(1));
  EXPECT_EQ(reader.Next(frame, error), ReplayReader::Result::kError);  // and stays so

#ifndef _WIN32
  // A huge file of zero bytes without a line end: one fault after the first megabyte.
  const std::string zeros = PathToUtf8(dir_ / "zeros.jsonl");
  std::ofstream(zeros, std::ios::binary).close();
  // This is 16 GiB, given by size alone and not written; the shift needs a 64-bit operand. Reading
  // it all in search of a line end would run past the deadline.
  std::filesystem::resize_file(zeros, std::uint64_t{1} << 34);
  const std::string fault = test::WithDeadline([&] {
    ReplayReader big;
    std::string e;
    ReplayFrame f;
    if (!big.Open(zeros, e)) return e;
    // The result isn't looked at, since the message tells enough: if Next reported no error, e
    // would not match below.
    big.Next(f, e);
    return e;
  });
  EXPECT_EQ(fault, zeros + ":1: the line is longer than " + std::to_string(limit) + " bytes");
#endif
}

TEST_F(ReplayFileOnDiskTest, ALineAtTheLimitIsReadWithEitherLineEnd) {
  const std::size_t limit = ReplayReader::kMaxLineBytes;
  const std::string atLimit = std::string("#").append(limit - 1, 'a');
  // Placed so that the CR LF falls inside one read, and across two (the reads are 64 KiB).
  for (const std::size_t lead : {std::size_t{0}, std::size_t{65535}}) {
    for (const char* end : {"\n", "\r\n"}) {
      std::string text(lead, '\n');
      text.append(atLimit).append(end).append("{\"t\": 20}").append(end);
      const std::string path = Write("limit.jsonl", text);
      ReplayReader reader;
      std::string error;
      ASSERT_TRUE(reader.Open(path, error)) << error;
      ReplayFrame frame;
      EXPECT_EQ(reader.Next(frame, error), ReplayReader::Result::kFrame)
          << error << " (lead " << lead << ", " << (end[0] == '\r' ? "CR LF" : "LF") << ")";
      EXPECT_EQ(frame.t, 20u);
      // A CR that ends no line is a byte of the line.
      text = std::string(lead, '\n').append(atLimit).append("\rb\n{\"t\": 20}\n");
      const std::string over = Write("over.jsonl", text);
      ASSERT_TRUE(reader.Open(over, error)) << error;
      EXPECT_EQ(reader.Next(frame, error), ReplayReader::Result::kError);
      EXPECT_EQ(error, over + ":" + std::to_string(lead + 1) + ": the line is longer than " +
                           std::to_string(limit) + " bytes");
    }
  }
}

// The parse of the whole text serves as the reference, and the reader must give the same frames
// from the file.
TEST_F(ReplayFileOnDiskTest, AFileReadsInPiecesAsItsTextWouldAndAgainAfterARewind) {
  // Long enough for many reads, with lines that straddle them, CR LF ends and no final end.
  std::string text = "\xEF\xBB\xBF# a long replay\r\n";
  // x runs from -1000 to 1000 and starts again (2000 gives 1000, 2001 gives -1000), staying within
  // the allowed range. Every third line ends in CR LF.
  for (int i = 0; i < 8000; ++i) {
    text += "{\"t\": " + std::to_string(i * 20) + ", \"x\": " + std::to_string(i % 2001 - 1000) +
            ", \"buttons\": [" + std::to_string(i % 128) + "]}" + (i % 3 == 0 ? "\r\n" : "\n");
  }
  text += "{\"t\": 160000, \"connected\": false}";
  Replay expected;
  std::string error;
  ASSERT_TRUE(ParseReplay(text, "r", expected, error)) << error;
  ASSERT_EQ(expected.frames.size(), 8001u);

  const std::string path = Write("long.jsonl", text);
  ReplayReader reader;
  ASSERT_TRUE(reader.Open(path, error)) << error;
  // The second pass shows that Rewind also resets what carries over between lines. If the last
  // time, 160000, were kept, the first line's 0 would be faulted as going back.
  for (int pass = 0; pass < 2; ++pass) {
    std::size_t count = 0;
    ReplayFrame frame;
    // The loop ends on a fault as well as at the end of the file; the count after it tells the two
    // apart and prints the error.
    while (reader.Next(frame, error) == ReplayReader::Result::kFrame) {
      ASSERT_LT(count, expected.frames.size());
      const ReplayFrame& want = expected.frames[count++];
      ASSERT_EQ(frame.t, want.t);
      ASSERT_EQ(frame.state, want.state);
      ASSERT_EQ(frame.connected, want.connected);
    }
    EXPECT_EQ(count, expected.frames.size()) << error;
    ASSERT_TRUE(reader.Rewind(error)) << error;
  }

  // A file that changed since it was opened is not read a second time.
  std::ofstream(path, std::ios::binary | std::ios::app) << "\n{\"t\": 700000}\n";
  // The added line is valid and later than the last, so only the change itself can be the reason
  // for refusing.
  EXPECT_FALSE(reader.Rewind(error));
  EXPECT_EQ(error, path + ": the file changed while it was being read");
}

// The controller takes its time from the clock alone. Setting the clock moves the replay on, and a
// stretch with "connected" false plays the part of an unplugged controller.
TEST(ReplayControllerTest, PlaysTheReplayOnTheClock) {
  ReplayReader reader;
  reader.OpenText(
      "{\"t\": 0, \"x\": 5}\n"
      "{\"t\": 40, \"connected\": false, \"x\": 6}\n"
      "{\"t\": 80, \"connected\": true}",
      "r");
  ManualClock clock;
  ReplayController c(reader, clock);
  ASSERT_TRUE(c.Init());
  DIJOYSTATE2 s;
  EXPECT_FALSE(c.Read(s));  // not open yet
  EXPECT_EQ(c.Caps(), ControllerCaps{});
  EXPECT_EQ(c.Open(), ControllerSource::OpenResult::kOpened);
  EXPECT_TRUE(c.IsOpen());
  EXPECT_EQ(c.Caps().dwPOVs, 1);
  EXPECT_TRUE(c.Caps().hasAxis[AXIS_SLIDER1]);
  // Buttons 0 to 127, the range the replay format accepts.
  EXPECT_EQ(c.Caps().dwButtons, 128);
  clock.Set(20);
  ASSERT_TRUE(c.Read(s));
  EXPECT_EQ(s.lX, 5);
  clock.Set(40);
  // 99 is in no line of the replay, so any write by the failing Read would show.
  s.lX = 99;
  // At 40 the controller is gone. Read reports that by failing, and the caller then closes.
  EXPECT_FALSE(c.Read(s));
  EXPECT_EQ(s.lX, 99);  // a failed read leaves the state alone
  c.Close();
  EXPECT_FALSE(c.IsOpen());
  // 60 lies between the lines at 40 and 80, so the controller is still away and can't be opened.
  clock.Set(60);
  EXPECT_EQ(c.Open(), ControllerSource::OpenResult::kNoController);
  clock.Set(80);
  EXPECT_EQ(c.Open(), ControllerSource::OpenResult::kOpened);
  ASSERT_TRUE(c.Read(s));
  // The 6 was set by the line that disconnected. It was never delivered then, but it holds until
  // the controller is back.
  EXPECT_EQ(s.lX, 6);
  c.Close();
  c.Free();
}

}  // namespace
}  // namespace quillaro
