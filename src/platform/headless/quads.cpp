#include <algorithm>

#include "platform/headless/machine.h"

namespace platform {

using headless::machine;

// Quads are logged, not filtered: there is no quality to keep.
void setQuadQuality(int) {}

void makeQuad(int n) {
  auto& m = machine();
  auto it = m.sprites.find(n);
  if (it == m.sprites.end() || !it->second.textureCapable) return;
  m.quads[n] = headless::Quad{it->second.w, it->second.h, 0};
}

void zoomQuad(int n, int w, int h) {
  auto& quads = machine().quads;
  auto it = quads.find(n);
  if (it == quads.end()) return;
  it->second.w = w;
  it->second.h = h;
  it->second.angle = 0;
}

void rotateQuad(int n, int angle) {
  auto& quads = machine().quads;
  auto it = quads.find(n);
  if (it != quads.end()) it->second.angle = angle;
}

void drawQuad(int n, int x, int y, int opacity) {
  auto& m = machine();
  if (!m.logging) return;  // a draw leaves nothing but its log entry
  auto it = m.quads.find(n);
  if (it == m.quads.end()) return;
  headless::LogEntry e{headless::Kind::Quad};
  e.number = n;
  e.x = x;
  e.y = y;
  e.w = it->second.w;
  e.h = it->second.h;
  e.angle = it->second.angle;
  e.opacity = opacity & 255;
  e.blend = m.blend;
  headless::note(m, e);
}

// The log cannot tell a fill from a textured quad, and nothing reading it
// needs to: both cover the same box at the same opacity.
void fillQuad(int n, int x, int y, int opacity) { drawQuad(n, x, y, opacity); }

void shadeDraws(int level) {
  auto& m = machine();
  m.shade = std::clamp(level, 0, 255);
  headless::LogEntry e{headless::Kind::Shade};
  e.shade = m.shade;
  headless::note(m, e);
}

void beginBatch() {
  auto& m = machine();
  m.blend = Blend::Normal;
  headless::LogEntry e{headless::Kind::BeginBatch};
  e.blend = m.blend;
  headless::note(m, e);
}

void setBlend(Blend blend) {
  auto& m = machine();
  m.blend = blend;
  headless::LogEntry e{headless::Kind::SetBlend};
  e.blend = blend;
  headless::note(m, e);
}

void endBatch() {
  headless::LogEntry e{headless::Kind::EndBatch};
  e.blend = machine().blend;
  headless::note(machine(), e);
}

}  // namespace platform
