// The SDL backend's services that need no picture: message box, key
// positions, the letterbox, the flip's schedule, the executable path.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/common/cp1252.h"
#include "platform/platform.h"
#include "platform/sdl/backend.h"

namespace {

TEST(SdlMessage, WithoutADisplayGoesToStandardErrorInUtf8) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // Once before video is up (a failed display check) and once after.
  for (bool videoUp : {false, true}) {
    SCOPED_TRACE(videoUp ? "video up" : "no video");
    if (videoUp) {
      ASSERT_TRUE(platform::checkDisplay());
    }
    ::testing::internal::CaptureStderr();
    platform::showMessage("! FEHLER !", "Kein DirectX 7 oder h\xF6her.");
    std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown, "keldorax: ! FEHLER !: Kein DirectX 7 oder h\xC3\xB6her.\n");
  }
  platform::releaseServices();
}

TEST(SdlMessage, Cp1252BytesBecomeTheirUtf8Characters) {
  struct Case {
    std::string cp1252;
    std::string utf8;
  };
  const Case cases[] = {
      {"ZUR\xDC"
       "CK",
       "ZUR\xC3\x9C"
       "CK"},
      {"\xDF\xE4\xF6\xFC\xFF", "\xC3\x9F\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xBF"},
      {"\x80", "\xE2\x82\xAC"},  // the euro sign, where Latin-1 has a control
      {"\x9F", "\xC5\xB8"},
      {"\x81", "\xC2\x81"},  // undefined in cp1252: kept, not dropped
      {"", ""},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::utf8FromCp1252(c.cp1252), c.utf8);
  }
}

TEST(SdlKeyboard, ScancodesMapToSet1CodesByKeyPosition) {
  struct Case {
    SDL_Scancode scancode;
    int set1;
  };
  const Case cases[] = {
      {SDL_SCANCODE_ESCAPE, 1},       {SDL_SCANCODE_1, 2},           {SDL_SCANCODE_0, 11},
      {SDL_SCANCODE_MINUS, 12},       {SDL_SCANCODE_BACKSPACE, 14},  {SDL_SCANCODE_Y, 21},
      {SDL_SCANCODE_LEFTBRACKET, 26}, {SDL_SCANCODE_RETURN, 28},     {SDL_SCANCODE_KP_ENTER, 28},
      {SDL_SCANCODE_A, 30},           {SDL_SCANCODE_APOSTROPHE, 40}, {SDL_SCANCODE_NONUSHASH, 43},
      {SDL_SCANCODE_Z, 44},           {SDL_SCANCODE_SLASH, 53},      {SDL_SCANCODE_SPACE, 57},
      {SDL_SCANCODE_F2, 60},          {SDL_SCANCODE_F12, 88},        {SDL_SCANCODE_UP, 200},
      {SDL_SCANCODE_RIGHT, 205},      {SDL_SCANCODE_DOWN, 208},      {SDL_SCANCODE_DELETE, 211},
      {SDL_SCANCODE_KP_5, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::sdl::set1FromScancode(c.scancode), c.set1)
        << SDL_GetScancodeName(c.scancode);
  }
}

TEST(SdlMouse, MotionIsScaledToPicturePixelsWithoutLosingSlowMoves) {
  struct Case {
    const char* name;
    int shown;     // picture width on screen, in window pixels
    int perFrame;  // window pixels moved each frame
    int frames;
    int expected;  // picture pixels moved in all
  };
  const Case cases[] = {
      {"1:1", 1024, 3, 10, 30},
      {"twice as large: one pixel a frame still moves", 2048, 1, 10, 5},
      {"half as large", 512, 2, 10, 40},
      {"letterboxed 1440 wide", 1440, 7, 100, 497},
      {"leftwards", 2048, -3, 10, -15},
  };
  for (const Case& c : cases) {
    std::int64_t rest = 0;
    int total = 0;
    for (int i = 0; i < c.frames; ++i) {
      total += platform::sdl::mouseToPicture(c.perFrame, rest, 1024, c.shown);
    }
    EXPECT_EQ(total, c.expected) << c.name;
  }
  std::int64_t rest = 0;
  EXPECT_EQ(platform::sdl::mouseToPicture(5, rest, 1024, 0), 0) << "no window, no motion";
}

TEST(SdlScreen, LetterboxKeepsTheAspectAndCentres) {
  struct Case {
    int outW, outH;
    SDL_Rect expected;
  };
  const Case cases[] = {
      {1024, 768, {0, 0, 1024, 768}},   {1920, 1080, {240, 0, 1440, 1080}},
      {1280, 1024, {0, 32, 1280, 960}}, {800, 600, {0, 0, 800, 600}},
      {2048, 768, {512, 0, 1024, 768}}, {1, 1, {0, 0, 1, 0}},
      {0, 768, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SDL_Rect r = platform::sdl::letterbox(c.outW, c.outH, 1024, 768);
    EXPECT_EQ(r.x, c.expected.x) << c.outW << "x" << c.outH;
    EXPECT_EQ(r.y, c.expected.y) << c.outW << "x" << c.outH;
    EXPECT_EQ(r.w, c.expected.w) << c.outW << "x" << c.outH;
    EXPECT_EQ(r.h, c.expected.h) << c.outW << "x" << c.outH;
  }
}

TEST(SdlScreen, FlipDeadlinesDoNotDrift) {
  // A millisecond counter cannot hold 1/60 s exactly; the schedule must still
  // land on whole seconds, for a short run and a long one.
  for (std::uint64_t frequency : {std::uint64_t{1000}, std::uint64_t{1000000000}}) {
    platform::sdl::Pace pace;
    pace.frequency = frequency;
    std::uint64_t start = 5000;
    ASSERT_EQ(platform::sdl::nextDeadline(pace, start), start);
    std::uint64_t due = start;
    for (int frame = 1; frame <= 36000; ++frame) {
      due = platform::sdl::nextDeadline(pace, due);
      if (frame % 60 == 0) {
        ASSERT_EQ(due, start + frequency * (frame / 60)) << frame;
      }
    }
  }
}

TEST(SdlScreen, AStallStartsAFreshScheduleInsteadOfRushing) {
  platform::sdl::Pace pace;
  pace.frequency = 6000;  // 100 ticks a frame
  platform::sdl::nextDeadline(pace, 0);
  EXPECT_EQ(platform::sdl::nextDeadline(pace, 50), 100u) << "early: wait for the deadline";
  EXPECT_EQ(platform::sdl::nextDeadline(pace, 250), 200u) << "half a frame late: no wait";
  EXPECT_EQ(platform::sdl::nextDeadline(pace, 5000), 5000u) << "stalled: show at once";
  EXPECT_EQ(platform::sdl::nextDeadline(pace, 5010), 5100u) << "and pace from there";
}

TEST(SdlScreen, PausesOnlySpendTheTimeLeftBeforeTheFlip) {
  platform::sdl::Pace pace;
  pace.frequency = 6000;  // 100 ticks a frame, 6 a millisecond
  EXPECT_EQ(platform::sdl::pauseEnd(pace, 40, 2), 52u) << "no schedule yet: the whole pause";
  platform::sdl::nextDeadline(pace, 0);  // the coming flip is due at 100
  struct Case {
    const char* name;
    std::uint64_t now;
    int ms;
    std::uint64_t end;
  };
  const Case cases[] = {
      {"on time: the whole pause", 10, 2, 22},
      {"only up to the deadline", 95, 2, 100},
      {"at the deadline: none", 100, 5, 100},
      {"late: none", 180, 5, 180},
      {"nothing asked", 10, 0, 10},
      {"negative is nothing", 10, -3, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::sdl::pauseEnd(pace, c.now, c.ms), c.end) << c.name;
  }
  platform::sdl::nextDeadline(pace, 100);
  EXPECT_EQ(platform::sdl::pauseEnd(pace, 195, 5), 200u) << "the next frame's deadline";
}

TEST(SdlScreen, ExecutablePathIsThisProgram) {
  std::string path = platform::executablePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  EXPECT_NE(path.find("test_platform_sdl_services_test"), std::string::npos) << path;
  EXPECT_EQ(access(path.c_str(), X_OK), 0);
}

TEST(SdlScreen, ChecksAndScreenOpenOnTheDummyDriver) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_TRUE(platform::checkDisplay());
  ASSERT_TRUE(platform::checkQuads());
  EXPECT_TRUE(platform::checkKeyboard());
  EXPECT_TRUE(platform::checkMouse());
  ASSERT_TRUE(platform::openScreen(1024, 768));
  EXPECT_STREQ(SDL_GetWindowTitle(platform::sdl::backend().window), "KELDORAX");
  // The dummy driver never waits, and the picture survives the flip.
  for (int i = 0; i < 3; ++i) platform::flip();
  platform::pollInput();
  EXPECT_FALSE(platform::keyHeld(1));
  EXPECT_EQ(platform::mouseMoveX(), 0);
  EXPECT_FALSE(platform::quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  platform::flip();
  EXPECT_TRUE(platform::quitRequested()) << "closing the window reaches the game";
  platform::releaseServices();
  EXPECT_FALSE(platform::quitRequested());
  EXPECT_FALSE(platform::checkQuads()) << "quads need the display check first";
}

}  // namespace
