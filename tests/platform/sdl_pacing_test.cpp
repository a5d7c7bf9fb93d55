// The decisions behind the pace of the flip and the Alt+Enter toggle, fed
// with counter values and events instead of a real display and clock.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/keys.h"
#include "platform/sdl/backend.h"

namespace {

using namespace platform::sdl;

TEST(SdlPacing, VsyncOnlyWhereTheDisplayRunsAtSixtyHertz) {
  struct Case {
    int refreshRate;
    bool noDisplay;
    bool unpaced;
    bool vsync;
  };
  const Case cases[] = {
      {60, false, false, true},   {59, false, false, true},
      {61, false, false, true},   {58, false, false, false},
      {62, false, false, false},  {75, false, false, false},
      {120, false, false, false}, {144, false, false, false},
      {0, false, false, false},  // the display would not say
      {60, true, false, false},  // the dummy driver: nobody looks
      {60, false, true, false},  // a timedemo goes as fast as it can
  };
  for (const Case& c : cases)
    EXPECT_EQ(vsyncPaces(c.refreshRate, c.noDisplay, c.unpaced), c.vsync)
        << c.refreshRate << " Hz, no display " << c.noDisplay << ", unpaced " << c.unpaced;
}

// Presents at the given gaps (in counter ticks, 6000 a second: 100 a 60 Hz
// frame); whether vsync still paces after each.
std::vector<bool> watch(const std::vector<std::uint64_t>& gaps) {
  VsyncWatch w;
  std::uint64_t now = 1'000'000;
  std::vector<bool> waits;
  for (std::uint64_t gap : gaps) {
    now += gap;
    waits.push_back(presentsWait(w, now, 6000));
  }
  return waits;
}

TEST(SdlPacing, PresentsThatDoNotWaitHandThePaceToTheFlip) {
  struct Case {
    std::vector<std::uint64_t> gaps;
    std::vector<bool> waits;
  };
  const Case cases[] = {
      // A display at 60 Hz: every present waits a whole frame.
      {{100, 100, 100, 100, 100}, {true, true, true, true, true}},
      // A driver that returns at once: the third quick present in a row.
      {{100, 1, 1, 1}, {true, true, true, false}},
      // 144 Hz: 42 ticks a present, well under three quarters of a frame.
      {{42, 42, 42, 42}, {true, true, true, false}},
      // Three quarters of a frame is not quick.
      {{100, 75, 75, 75, 75}, {true, true, true, true, true}},
      {{100, 74, 74, 74}, {true, true, true, false}},
      // A slow frame in between starts the count again.
      {{100, 1, 1, 100, 1, 1, 100}, {true, true, true, true, true, true, true}},
  };
  for (const Case& c : cases) EXPECT_EQ(watch(c.gaps), c.waits);
}

SDL_KeyboardEvent keyDown(SDL_Scancode code, Uint16 mod, Uint8 repeat = 0) {
  SDL_KeyboardEvent e{};
  e.type = SDL_KEYDOWN;
  e.state = SDL_PRESSED;
  e.repeat = repeat;
  e.keysym.scancode = code;
  e.keysym.mod = mod;
  return e;
}

TEST(SdlPacing, AltEnterTogglesFullScreen) {
  EXPECT_TRUE(togglesFullScreen(keyDown(SDL_SCANCODE_RETURN, KMOD_LALT)));
  EXPECT_TRUE(togglesFullScreen(keyDown(SDL_SCANCODE_KP_ENTER, KMOD_RALT)));
  EXPECT_TRUE(togglesFullScreen(keyDown(SDL_SCANCODE_RETURN, KMOD_LALT | KMOD_NUM)));
  EXPECT_FALSE(togglesFullScreen(keyDown(SDL_SCANCODE_RETURN, KMOD_NONE)));
  EXPECT_FALSE(togglesFullScreen(keyDown(SDL_SCANCODE_RETURN, KMOD_LCTRL)));
  EXPECT_FALSE(togglesFullScreen(keyDown(SDL_SCANCODE_SPACE, KMOD_LALT)));
  EXPECT_FALSE(togglesFullScreen(keyDown(SDL_SCANCODE_RETURN, KMOD_LALT, 1)));
}

// Snapshots after an Alt+Enter (Enter held or not in each): what the game sees.
TEST(SdlPacing, TheEnterOfAltEnterIsSwallowedUntilLetGo) {
  const std::vector<bool> held = {true, true, false, true, true};
  const std::vector<bool> seen = {false, false, false, true, true};
  platform::KeyState keys;
  bool swallowing = true;
  for (std::size_t i = 0; i < held.size(); ++i) {
    keys.clearSnapshot();
    keys.set(platform::key::kEnter, held[i]);
    keys.set(platform::key::kSpace, true);
    swallowEnter(keys, swallowing);
    EXPECT_EQ(keys.held(platform::key::kEnter), seen[i]) << "snapshot " << i;
    EXPECT_TRUE(keys.held(platform::key::kSpace)) << "other keys pass";
  }
  EXPECT_FALSE(swallowing);
}

// The player is away from the first sign of it (focus gone or window
// minimised) until both are undone, in whichever order they come back.
TEST(SdlPacing, WindowEventsTellWhetherThePlayerIsAway) {
  struct Case {
    const char* name;
    std::vector<Uint8> events;
    bool away;
  };
  const Case cases[] = {
      {"nothing happened", {}, false},
      {"focus lost", {SDL_WINDOWEVENT_FOCUS_LOST}, true},
      {"focus back", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, false},
      {"minimised with focus", {SDL_WINDOWEVENT_MINIMIZED}, true},
      {"restored", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, false},
      {"maximised from the task bar",
       {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MAXIMIZED},
       false},
      {"restored, focus still elsewhere",
       {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
       true},
      {"focus back, still minimised",
       {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
       true},
      {"both back",
       {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
        SDL_WINDOWEVENT_FOCUS_GAINED},
       false},
      {"moves and resizes say nothing",
       {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MOVED, SDL_WINDOWEVENT_SIZE_CHANGED,
        SDL_WINDOWEVENT_EXPOSED},
       true},
  };
  for (const Case& c : cases) {
    Presence p;
    for (Uint8 e : c.events) noteWindowEvent(p, e);
    EXPECT_EQ(away(p), c.away) << c.name;
  }
}

// --windowed and Alt+Enter: the picture's own size where the desktop has
// room, else as large as fits with the picture's aspect.
TEST(SdlPacing, AWindowIsThePicturesSizeOrSmallerToFit) {
  struct Case {
    SDL_Rect usable;
    SDL_Point size;
  };
  const Case cases[] = {
      {{0, 0, 1920, 1080}, {1024, 768}},    {{0, 0, 1920, 1050}, {1024, 768}},
      {{0, 0, 1024, 768}, {1024, 768}},     {{0, 0, 1366, 738}, {984, 738}},
      {{0, 0, 1024, 740}, {986, 740}},      {{0, 0, 800, 600}, {800, 600}},
      {{0, 0, 1000, 768}, {1000, 750}},     {{0, 0, 640, 1000}, {640, 480}},
      {{1920, 30, 1280, 994}, {1024, 768}},  // a second screen, panel on top
      {{0, 0, 0, 0}, {1024, 768}},           // the room is not known
  };
  for (const Case& c : cases) {
    const SDL_Point size = windowedSize(c.usable, 1024, 768);
    EXPECT_EQ(size.x, c.size.x) << c.usable.w << "x" << c.usable.h;
    EXPECT_EQ(size.y, c.size.y) << c.usable.w << "x" << c.usable.h;
  }
}

// The invisible drivers are refused unless SDL_VIDEODRIVER names them.
TEST(SdlPacing, AnUnseenVideoDriverCountsOnlyWhenAskedFor) {
  struct Case {
    const char* driver;
    const char* asked;
    bool unseen;
  };
  const Case cases[] = {
      {"x11", nullptr, false},
      {"wayland", "", false},
      {"offscreen", nullptr, true},
      {"dummy", nullptr, true},
      {"offscreen", "", true},
      {"dummy", "dummy", false},
      {"offscreen", "offscreen", false},
      {"dummy", "DUMMY", false},
      {"offscreen", "x11,offscreen", false},
      {"offscreen", "x11,wayland", true},
      {"dummy", "dummyx", true},
      {"x11", "x11", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(unseenDriverChosen(c.driver, c.asked), c.unseen)
        << c.driver << " asked " << (c.asked ? c.asked : "(unset)");
}

}  // namespace
