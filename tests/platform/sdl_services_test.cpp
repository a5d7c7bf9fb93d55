// The SDL backend's services that need no picture: message box, key
// positions, the letterbox, the flip's schedule, the executable path, the
// wait while the player is away, the refusal of an invisible display.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/common/cp1252.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/replay/play.h"
#include "platform/sdl/backend.h"
#include "support/program_dir.h"
#include "support/run_program.h"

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
  namespace key = platform::key;
  struct Case {
    SDL_Scancode scancode;
    int set1;
  };
  const Case cases[] = {
      {SDL_SCANCODE_ESCAPE, key::kEscape},
      {SDL_SCANCODE_1, 2},
      {SDL_SCANCODE_0, 11},
      {SDL_SCANCODE_MINUS, 12},
      {SDL_SCANCODE_BACKSPACE, key::kBack},
      {SDL_SCANCODE_Y, 21},
      {SDL_SCANCODE_LEFTBRACKET, 26},
      {SDL_SCANCODE_RETURN, key::kEnter},
      {SDL_SCANCODE_KP_ENTER, key::kEnter},
      {SDL_SCANCODE_A, 30},
      {SDL_SCANCODE_APOSTROPHE, 40},
      {SDL_SCANCODE_NONUSHASH, 43},
      {SDL_SCANCODE_Z, 44},
      {SDL_SCANCODE_SLASH, 53},
      {SDL_SCANCODE_SPACE, key::kSpace},
      {SDL_SCANCODE_F2, key::kF2},
      {SDL_SCANCODE_F12, 88},
      {SDL_SCANCODE_UP, key::kUp},
      {SDL_SCANCODE_RIGHT, key::kRight},
      {SDL_SCANCODE_DOWN, key::kDown},
      {SDL_SCANCODE_DELETE, 211},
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

// A dock links a window to its launcher by the window's class (X11) or app
// id (Wayland): both are the desktop entry's id, which the entry names as
// its window class too. A class the player set is the player's.
TEST(SdlScreen, TheWindowIsClassedAsItsDesktopEntry) {
  const std::string id = platform::sdl::kWindowClass;
  std::ifstream entry(std::string(KX_SOURCE_DIR) + "/data/" + id + ".desktop");
  ASSERT_TRUE(entry) << "no desktop entry named " << id;
  std::string line;
  bool named = false;
  while (std::getline(entry, line)) named = named || line == "StartupWMClass=" + id;
  EXPECT_TRUE(named) << "the desktop entry does not name the window's class";

  struct Case {
    const char* x11;  // as the player left them; nullptr: unset
    const char* wayland;
    std::string x11After, waylandAfter;
  };
  const Case cases[] = {
      {nullptr, nullptr, id, id},
      {"mine", nullptr, "mine", "(unset)"},
      {nullptr, "mine", "(unset)", "mine"},
  };
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  auto value = [](const char* name) {
    const char* v = std::getenv(name);
    return std::string(v ? v : "(unset)");
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x11After + " " + c.waylandAfter);
    for (auto [name, v] : {std::pair{"SDL_VIDEO_X11_WMCLASS", c.x11},
                           std::pair{"SDL_VIDEO_WAYLAND_WMCLASS", c.wayland}}) {
      if (v)
        setenv(name, v, 1);
      else
        unsetenv(name);
    }
    ASSERT_TRUE(platform::checkDisplay());
    EXPECT_EQ(value("SDL_VIDEO_X11_WMCLASS"), c.x11After);
    EXPECT_EQ(value("SDL_VIDEO_WAYLAND_WMCLASS"), c.waylandAfter);
    platform::releaseServices();
  }
  unsetenv("SDL_VIDEO_X11_WMCLASS");
  unsetenv("SDL_VIDEO_WAYLAND_WMCLASS");
}

void pushWindowEvent(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  SDL_PushEvent(&e);
}

void pushQuit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

// The screen open on the dummy drivers, with one clip looping on channel 0
// so that a pause of the sound can be seen.
class SdlAway : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(platform::checkDisplay());
    ASSERT_TRUE(platform::checkQuads());
    ASSERT_TRUE(platform::checkSound());
    ASSERT_TRUE(platform::openScreen(1024, 768));
    Mix_AllocateChannels(1);
    chunk = Mix_QuickLoad_RAW(samples.data(), static_cast<Uint32>(samples.size()));
    ASSERT_NE(chunk, nullptr);
    ASSERT_EQ(Mix_PlayChannel(0, chunk, -1), 0);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    Mix_HaltChannel(-1);
    if (chunk != nullptr) Mix_FreeChunk(chunk);
    platform::sdl::backend().whileAway = nullptr;
    platform::releaseServices();
  }

  // The flip, with `atWake` run each time its wait wakes (call 1, 2, ...).
  // Never more than 50 wakes: a wait that does not end fails the test
  // instead of hanging it.
  int flipCountingWakes(const std::function<void(int)>& atWake) {
    int wakes = 0;
    platform::sdl::backend().whileAway = [&] {
      ++wakes;
      atWake(wakes);
      if (wakes >= 50) pushQuit();
    };
    platform::flip();
    platform::sdl::backend().whileAway = nullptr;
    return wakes;
  }

  std::vector<Uint8> samples = std::vector<Uint8>(44100, 0);
  Mix_Chunk* chunk = nullptr;
};

// Away, the flip holds the game with its sound paused until the player is
// back, then starts the pace afresh and the sound where it stopped.
TEST_F(SdlAway, TheFlipWaitsUntilThePlayerIsBack) {
  struct Case {
    const char* name;
    Uint8 leave, back;
  };
  const Case cases[] = {{"focus", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                        {"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::sdl::Backend& b = platform::sdl::backend();
    b.pace.started = true;
    pushWindowEvent(c.leave);
    bool soundHeld = true;
    const int wakes = flipCountingWakes([&](int wake) {
      soundHeld = soundHeld && Mix_Paused(0) == 1;
      if (wake == 3) pushWindowEvent(c.back);
    });
    EXPECT_EQ(wakes, 3) << "returns only once the player is back";
    EXPECT_TRUE(soundHeld);
    EXPECT_EQ(Mix_Paused(0), 0);
    EXPECT_EQ(Mix_Playing(0), 1);
    EXPECT_FALSE(b.pace.started) << "no frames owed for the time away";
    EXPECT_FALSE(platform::quitRequested());
    // The game learns of the return in its next snapshot, and only there, so
    // that it can stop and a recording keeps it.
    platform::pollInput();
    EXPECT_TRUE(platform::keyHeld(platform::key::kReturned));
    platform::pollInput();
    EXPECT_FALSE(platform::keyHeld(platform::key::kReturned));
    EXPECT_EQ(flipCountingWakes([](int) {}), 0) << "back: the next flip does not wait";
    platform::pollInput();
    EXPECT_FALSE(platform::keyHeld(platform::key::kReturned))
        << "a flip without a wait says nothing";
  }
}

TEST_F(SdlAway, ClosingTheWindowWhileAwayEndsTheWait) {
  pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  const int wakes = flipCountingWakes([](int wake) {
    if (wake == 2) pushQuit();
  });
  EXPECT_EQ(wakes, 2);
  EXPECT_TRUE(platform::quitRequested());
  EXPECT_EQ(Mix_Paused(0), 0) << "the sound goes on to the end";
}

// A playback shows what was recorded, whoever watches.
TEST_F(SdlAway, APlaybackDoesNotWait) {
  std::string reason;
  ASSERT_TRUE(platform::beginSession(
      platform::Session::Replay, std::string(KX_SOURCE_DIR) + "/tests/replays/menu.kxr", reason))
      << reason;
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_EQ(flipCountingWakes([](int) {}), 0);
  platform::session::reset();
}

// With no X or Wayland to reach, SDL would fall back to a driver that draws
// into memory and the game would run where nobody sees it. Instead the
// display check fails with its text, on standard error as no box can show,
// and the game ends at once, with a failure. A recording or a playback says
// there is no display before it touches a file.
TEST(SdlScreen, WithoutADisplayTheGameEndsAtTheDisplayCheck) {
  TempProgramDir home;
  const std::string game = std::string(KX_GAME_DIR) + "/keldorax";
  const std::string recording = home.path() + "/new.kxr";
  const std::string kept = home.path() + "/kept.kxr";
  const std::string old = "an earlier recording";
  std::ofstream(kept) << old;
  const std::string noDisplay =
      "keldorax: there is no display to show the game on (neither X nor Wayland answers)\n";
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string said;
  };
  const Case cases[] = {
      {{}, 4, "keldorax: ! FEHLER !: Kein DirectX 7 oder h\xC3\xB6her.\n"},
      {{"--record", recording}, 1, noDisplay},
      {{"--record", kept}, 1, noDisplay},
      {{"--replay", std::string(KX_SOURCE_DIR) + "/tests/replays/menu.kxr"}, 3, noDisplay},
      {{"--timedemo", std::string(KX_SOURCE_DIR) + "/tests/replays/menu.kxr"}, 3, noDisplay},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "the game" : c.args[0] + " " + c.args[1]);
    // XDG_RUNTIME_DIR an empty folder: no Wayland socket by its default name.
    std::vector<std::string> args = {"60",
                                     "env",
                                     "-u",
                                     "DISPLAY",
                                     "-u",
                                     "WAYLAND_DISPLAY",
                                     "-u",
                                     "SDL_VIDEODRIVER",
                                     "XDG_RUNTIME_DIR=" + home.path(),
                                     "HOME=" + home.path(),
                                     "XDG_DATA_HOME=" + home.path() + "/data",
                                     game};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ProgramRun run = runProgram("timeout", args);
    EXPECT_EQ(run.exitCode, c.exitCode) << "124: still running after a minute";
    EXPECT_EQ(run.err, c.said);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_FALSE(std::filesystem::exists(recording));
    std::ifstream in(kept);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old);
  }
}

// A start that cannot go on for want of a sound device or of its pictures
// shows its box and ends with a failure; a recording begun leaves no file.
TEST(SdlScreen, AStartThatCannotGoOnEndsWithAFailureAndRecordsNothing) {
  TempProgramDir home;
  // The game alone in a folder with its level script but no pictures.
  TempProgramDir bare;
  const std::string lonely = bare.path() + "/keldorax";
  std::filesystem::copy_file(std::string(KX_GAME_DIR) + "/keldorax", lonely);
  std::filesystem::copy_file(std::string(KX_GAME_DIR) + "/TXT/LEVEL.txt",
                             bare.native(file::kLevelScript));
  const std::string game = std::string(KX_GAME_DIR) + "/keldorax";
  struct Case {
    const char* what;
    std::string program;
    const char* audio;
    std::string said;
  };
  const Case cases[] = {
      {"no sound device", game, "SDL_AUDIODRIVER=no-such-driver",
       "keldorax: ! FEHLER !: Keine Soundkarte.\n"},
      {"no pictures", lonely, "SDL_AUDIODRIVER=dummy",
       "keldorax: ! FEHLER !: Keine Bilder gefunden.\n"},
  };
  for (const Case& c : cases) {
    for (const bool recording : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (recording ? ", recording" : ""));
      const std::string file = home.path() + "/start.kxr";
      std::vector<std::string> args = {"60",
                                       "env",
                                       "SDL_VIDEODRIVER=dummy",
                                       c.audio,
                                       "HOME=" + home.path(),
                                       "XDG_DATA_HOME=" + home.path() + "/data",
                                       c.program};
      if (recording) args.insert(args.end(), {"--record", file});
      ProgramRun run = runProgram("timeout", args);
      EXPECT_EQ(run.exitCode, 4) << "124: still running after a minute";
      // The box comes last, after a line for every file that did not load.
      EXPECT_TRUE(run.err.ends_with(c.said)) << run.err;
      EXPECT_FALSE(std::filesystem::exists(file)) << "a recording nobody can play back";
    }
  }
}

}  // namespace
