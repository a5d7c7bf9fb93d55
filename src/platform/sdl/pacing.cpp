// One flip every 1/60 s: vsync where it paces the display at 60 Hz, else a
// sleep to the next deadline; the hold while the player is away; and the
// game's pauses and clock.
#include <algorithm>

#include "platform/replay/play.h"
#include "platform/sdl/backend.h"

namespace platform::sdl {

namespace {

// Split so that neither product can overflow in any lifetime of a run.
std::uint64_t dueAt(const Pace& pace, std::uint64_t frames) {
  return pace.start + frames / 60 * pace.frequency + frames % 60 * pace.frequency / 60;
}

}  // namespace

bool vsyncPaces(int refreshRate, bool noDisplay, bool unpaced) {
  return refreshRate >= 59 && refreshRate <= 61 && !noDisplay && !unpaced;
}

// Some drivers accept the vsync flag and return at once, some displays run
// at 120 Hz or more: a few presents in a row quicker than three quarters of
// a 60 Hz frame show that vsync does not pace the game.
bool presentsWait(VsyncWatch& watch, std::uint64_t now, std::uint64_t frequency) {
  const std::uint64_t frame = frequency / 60;
  const bool quick = watch.lastPresent != 0 && now - watch.lastPresent < frame * 3 / 4;
  watch.quickPresents = quick ? watch.quickPresents + 1 : 0;
  watch.lastPresent = now;
  return watch.quickPresents < 3;
}

std::uint64_t comingDeadline(const Pace& pace) {
  return pace.started ? dueAt(pace, pace.frames + 1) : 0;
}

std::uint64_t pauseEnd(const Pace& pace, std::uint64_t now, int ms) {
  const std::uint64_t end =
      now + static_cast<std::uint64_t>(std::max(ms, 0)) * pace.frequency / 1000;
  if (!pace.started) return end;
  const std::uint64_t due = comingDeadline(pace);
  if (now >= due) return now;
  return end < due ? end : due;
}

std::uint64_t nextDeadline(Pace& pace, std::uint64_t now) {
  if (!pace.started) {
    pace.started = true;
    pace.start = now;
    pace.frames = 0;
    return now;
  }
  ++pace.frames;
  std::uint64_t due = dueAt(pace, pace.frames);
  if (now > due + pace.frequency / 60) {
    pace.start = now;
    pace.frames = 0;
    return now;
  }
  return due;
}

void waitWhileAway(Backend& b) {
  // A playback shows what was recorded, and a timedemo under a bare X
  // server never has focus: neither waits for a player.
  if (!away(b.presence) || session::playingBack()) return;
  if (b.audioOpen) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  }
  while (away(b.presence) && !machineQuit()) {
    if (b.whileAway) b.whileAway();
    // SIGTERM sends no event: the timeout lets its flag be seen.
    SDL_WaitEventTimeout(nullptr, 100);
    pumpEvents();
  }
  if (b.audioOpen) {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
  // Motion from the time away is not the player steering the ship.
  SDL_GetRelativeMouseState(nullptr, nullptr);
  // The frames that were not shown are not owed: pace afresh from now.
  b.pace.started = false;
  b.returned = true;
  b.vsyncWatch = VsyncWatch{};
}

void setUnpaced(bool on) { backend().unpaced = on; }

}  // namespace platform::sdl

namespace platform {

using sdl::Backend;
using sdl::backend;

void flip() {
  Backend& b = backend();
  if (!b.renderer || !b.screenOpen) {
    sdl::pumpEvents();
    return;
  }
  sdl::flushBatch();
  sdl::showCanvas(b);
  sdl::presentOnTime(b);
  sdl::backToCanvas(b);
  // The record still describes what is on screen now, so a grab before the
  // next clear saves exactly that. Drawn over without a clear, it would
  // only grow: then it starts afresh.
  if (!b.frame.cleared) sdl::resetFrameRecord();
  b.frame.cleared = false;
  sdl::pumpEvents();
  sdl::waitWhileAway(b);
}

std::uint32_t ticks() { return sdl::seamTicks(SDL_GetTicks()); }

}  // namespace platform
