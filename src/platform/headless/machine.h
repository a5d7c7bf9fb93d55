// The headless backend's whole machine in one record, shared by its source
// files. Nothing outside src/platform/headless sees it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/common/key_latch.h"
#include "platform/headless/headless.h"

namespace headless {

constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct Sprite {
  int w = 0, h = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row from the top
  Rect source;                        // what copies take; whole sprite after load
  // Grabbed screen pictures are plain surfaces: they cannot back a quad
  // until they have gone through a file.
  bool textureCapable = true;
};

struct Quad {
  int w = 0, h = 0;
  int angle = 0;
};

struct Machine {
  bool available[7] = {true, true, true, true, true, true, true};
  bool screenOpen = false;
  bool quit = false;

  // kScreenW x kScreenH, kept across resets: suites reset the machine many
  // thousands of times and must not pay for a fresh picture each time.
  std::vector<std::uint32_t> screen;
  bool screenDirty = false;  // something was copied since the last blanking
  std::map<int, Sprite> sprites;
  // Looked up several times for every quad drawn, thousands a frame.
  std::unordered_map<int, Quad> quads;
  std::map<int, std::string> clips;
  platform::Blend blend = platform::Blend::Normal;
  int shade = 255;  // until the next picture

  std::vector<LogEntry> log;
  std::function<void(const LogEntry&)> drawHook;
  bool logging = true;
  bool painting = true;
  int flips = 0;
  std::vector<Message> messages;

  std::deque<FrameInput> script;
  platform::KeyState keys;
  int dx = 0, dy = 0;
  bool left = false, right = false;

  std::uint32_t tickBase = 0;     // where setTicks put the clock
  std::uint64_t pausedSince = 0;  // pause() total since that point
  std::uint64_t pausedTotal = 0;
};

Machine& machine();

// Appends to the log unless logging is off.
inline void note(Machine& m, LogEntry e) {
  if (!m.logging) return;
  if (e.kind != Kind::Shade) e.shade = m.shade;
  if (m.drawHook && (e.kind == Kind::Quad || e.kind == Kind::Copy)) m.drawHook(e);
  m.log.push_back(e);
}

// Back buffer to black, at no cost when nothing was drawn.
void blankScreen(Machine& m);

// Replaces sprite n; the quad made from the old picture goes with it.
void putSprite(int n, Sprite sprite);

}  // namespace headless
