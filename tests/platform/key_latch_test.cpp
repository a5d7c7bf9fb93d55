// The keyboard rule played frame by frame through the headless backend's
// scripted input, which feeds the same latch the SDL backend uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace {

// Asking is not neutral: a query can set or clear the key's latch, so each one affects the answers
// that come after it.
struct Query {
  int scanCode;
  bool expected;
};
// The keys in down are the whole set held in that frame, not changes to the one before; a key left
// out is up.
struct Frame {
  std::vector<int> down;
  std::vector<Query> released;  // asked in this order, after the snapshot
};
// The text in what becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
struct LatchCase {
  const char* what;
  std::vector<Frame> frames;
};

class KeyLatch : public ::testing::TestWithParam<LatchCase> {};

TEST_P(KeyLatch, ReportsEachReleaseOnceAtTheFirstQueryAfterIt) {
  headless::reset();
  const LatchCase& c = GetParam();
  // The whole script is queued first; each pollInput() below then takes one frame from it, which
  // keeps frame i and its queries in step.
  for (const Frame& f : c.frames) headless::queueInput(headless::FrameInput{f.down});
  for (std::size_t i = 0; i < c.frames.size(); ++i) {
    platform::pollInput();
    for (const Query& q : c.frames[i].released)
      EXPECT_EQ(platform::keyReleased(q.scanCode), q.expected)
          << "frame " << i << ", key " << q.scanCode;
  }
}

// A and B: the name keys at those set-1 positions.
constexpr int Enter = platform::key::kEnter, Esc = platform::key::kEscape, A = 30, B = 48;

// A query that finds the key down notes it and answers false; the first query that finds it up
// with a note answers true and clears the note. In PressedAgainBeforeTheQueryStaysPending, frame 0
// notes Enter, nobody asks while it is up in frame 1, frame 2 finds it down again, and frame 3
// reports one release for the two. Without a query while the key is down there is no note, so that
// press is lost.
INSTANTIATE_TEST_SUITE_P(
    Rule, KeyLatch,
    ::testing::Values(
        LatchCase{"ReleasedOnce",
                  {{{Enter}, {{Enter, false}}}, {{}, {{Enter, true}}}, {{}, {{Enter, false}}}}},
        LatchCase{"HeldDownNeverReports",
                  {{{Enter}, {{Enter, false}}},
                   {{Enter}, {{Enter, false}, {Enter, false}}},
                   {{}, {{Enter, true}, {Enter, false}}}}},
        // Two queries in one frame: only the first one sees the release.
        LatchCase{"SecondQueryInTheSameFrameIsFalse",
                  {{{Esc}, {{Esc, false}}}, {{}, {{Esc, true}, {Esc, false}}}}},
        // A's query does not touch B's latch.
        LatchCase{
            "EachKeyHasItsOwnLatch",
            {{{A, B}, {{A, false}, {B, false}}}, {{}, {{A, true}}}, {{}, {{A, false}, {B, true}}}}},
        LatchCase{"KeyNeverQueriedKeepsItsNote",
                  {{{A}, {{A, false}}},
                   {{}, {}},
                   {{B}, {{B, false}}},
                   {{}, {}},
                   {{}, {{A, true}, {B, true}}},
                   {{}, {{A, false}, {B, false}}}}},
        // Down and up again between two queries of it: nothing to report.
        LatchCase{"PressBetweenQueriesIsMissed",
                  {{{}, {{Enter, false}}}, {{Enter}, {}}, {{}, {{Enter, false}}}}},
        LatchCase{"PressedAgainBeforeTheQueryStaysPending",
                  {{{Enter}, {{Enter, false}}},
                   {{}, {}},
                   {{Enter}, {{Enter, false}}},
                   {{}, {{Enter, true}}}}},
        LatchCase{"CodesOutsideTheTableNeverReport",
                  {{{-1, 256, 1000}, {{-1, false}, {256, false}, {1000, false}}},
                   {{}, {{-1, false}, {256, false}, {1000, false}}}}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(KeyHeld, FollowsTheSnapshotAndLeavesTheLatchAlone) {
  headless::reset();
  headless::queueInput({headless::FrameInput{{Enter, 255}}, headless::FrameInput{{}}});
  platform::pollInput();
  EXPECT_TRUE(platform::keyHeld(Enter));
  // 255 is the last code that works; -1 and 256 just outside the range must answer false instead
  // of reading beyond the table.
  EXPECT_TRUE(platform::keyHeld(255));
  EXPECT_FALSE(platform::keyHeld(Esc));
  EXPECT_FALSE(platform::keyHeld(-1));
  EXPECT_FALSE(platform::keyHeld(256));
  // Takes the second, empty frame, which lifts both keys.
  platform::pollInput();
  EXPECT_FALSE(platform::keyHeld(Enter));
  // Only release queries set the latch, so holding was never noted.
  EXPECT_FALSE(platform::keyReleased(Enter));
}

TEST(ScriptedInput, KeysAndButtonsStayHeldWhenTheScriptRunsOut) {
  headless::reset();
  // After the keys come the mouse movement in x and y, then buttons 1 and 2. Button 3 has no value
  // in this script and reads as up.
  headless::queueInput(headless::FrameInput{{Enter}, 5, -3, true, false});
  EXPECT_EQ(headless::pendingInput(), 1u);
  platform::pollInput();
  EXPECT_EQ(headless::pendingInput(), 0u);
  EXPECT_EQ(platform::mouseMoveX(), 5);
  EXPECT_EQ(platform::mouseMoveY(), -3);
  EXPECT_TRUE(platform::mouseButton(1));
  EXPECT_FALSE(platform::mouseButton(2));
  EXPECT_FALSE(platform::mouseButton(3));

  // With no frame left, a poll repeats the held keys and buttons but not the movement. Movement
  // belongs to a single frame; repeating it would let the pointer drift on for ever.
  for (int frame = 0; frame < 3; ++frame) {
    platform::pollInput();
    EXPECT_TRUE(platform::keyHeld(Enter));
    EXPECT_TRUE(platform::mouseButton(1));
    EXPECT_EQ(platform::mouseMoveX(), 0);
    EXPECT_EQ(platform::mouseMoveY(), 0);
  }

  // Reset must let go of the held keys as well as empty the queue, or the next poll would carry
  // them on.
  headless::reset();
  platform::pollInput();
  EXPECT_FALSE(platform::keyHeld(Enter));
  EXPECT_FALSE(platform::mouseButton(1));
}

}  // namespace
