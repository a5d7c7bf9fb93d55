// Test-side controls of the headless backend: scripted input, service
// failures, and the log of everything drawn, played and shown.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace headless {

enum class Service { Display, Quads, Sound, Keyboard, Mouse, Network, Screen };

// Back to a fresh machine: no sprites, clips or quads, an empty log and
// input script, every service available, ticks at 0, random seed 1.
void reset();
void setServiceAvailable(Service s, bool available);

// One frame of scripted input, taken by the next pollInput. When the script
// is used up, the last frame's keys and buttons stay held with no motion.
struct FrameInput {
  std::vector<int> keysHeld;
  int dx = 0;
  int dy = 0;
  bool left = false;
  bool right = false;
};
void queueInput(const FrameInput& frame);
void queueInput(const std::vector<FrameInput>& frames);
std::size_t pendingInput();
void requestQuit();  // as if the window was closed

enum class Kind { Quad, Copy, Clip, Flip, Clear, BeginBatch, SetBlend, EndBatch, Shade };
struct LogEntry {
  Kind kind;
  int number = 0;  // quad, sprite or clip number
  int x = 0, y = 0;
  int w = 0, h = 0;  // quad box; copy size after clipping to the source rect
  int angle = 0;     // quad rotation at the time of the draw
  int opacity = 0;   // low 8 bits, as drawn
  int shade = 255;   // the shade drawn under; for a Shade entry, the one set
  platform::Blend blend = platform::Blend::Normal;
  int srcX = 0, srcY = 0;  // copy source rectangle origin
  bool keyed = false;      // copy: colour-keyed
};
const std::vector<LogEntry>& log();
void clearLog();
std::vector<LogEntry> entries(Kind kind);
int flips();
// Called at every quad drawn and sprite copied, as it is logged, so that a
// test can look at the game from inside its draw steps; reset() removes it.
void onDraw(std::function<void(const LogEntry&)> hook);
// Long runs (verification, the autopilot) switch the log off so that it does
// not grow with every frame; reset() switches it back on.
void setLogging(bool on);
// Verification needs the game's decisions, not its pixels: with painting off
// the 2D copies leave the back buffer alone (it stays black). reset() turns
// painting back on.
void setPainting(bool on);

struct Message {
  std::string title;
  std::string text;
};
const std::vector<Message>& messages();

// Sprite pixels as 0xRRGGBB; the back buffer is 1024 x 768 and receives the
// 2D copies, darkened by the shade (quads are logged, not rasterised).
std::uint32_t spritePixel(int n, int x, int y);
std::uint32_t screenPixel(int x, int y);
// Keep a sprite in memory only (tests build small pictures without files).
void makeSprite(int n, int w, int h, std::uint32_t rgb);
void setSpritePixel(int n, int x, int y, std::uint32_t rgb);

// What executablePath() reports (default "/tmp/keldorax-headless/keldorax"),
// so a test's start-up finds its program folder.
void setExecutablePath(const std::string& path);

// Total milliseconds requested through pause(); ticks() advances by them.
std::uint64_t pausedMs();
void setTicks(std::uint32_t t);

}  // namespace headless
