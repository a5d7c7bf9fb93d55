#include "platform/headless/machine.h"
#include "platform/replay/play.h"

namespace headless {

void queueInput(const FrameInput& frame) { machine().script.push_back(frame); }

void queueInput(const std::vector<FrameInput>& frames) {
  for (const FrameInput& f : frames) machine().script.push_back(f);
}

std::size_t pendingInput() { return machine().script.size(); }

}  // namespace headless

namespace platform {

using headless::machine;

namespace {

void takeScripted(headless::Machine& m) {
  if (m.script.empty()) {
    // Nobody touched anything: what was held stays held, the mouse rests.
    m.dx = 0;
    m.dy = 0;
    return;
  }
  headless::FrameInput frame = std::move(m.script.front());
  m.script.pop_front();
  m.keys.clearSnapshot();
  for (int code : frame.keysHeld) m.keys.set(code, true);
  m.dx = frame.dx;
  m.dy = frame.dy;
  m.left = frame.left;
  m.right = frame.right;
}

}  // namespace

void pollInput() {
  auto& m = machine();
  takeScripted(m);
  if (session::kind() == Session::Play) return;
  // A recording keeps what the script gave; a playback puts the recorded
  // snapshot in its place.
  replay::Input in{replay::keySet(m.keys.down), m.dx, m.dy, m.left, m.right};
  session::takeFrame(in);
  m.keys.down = replay::keyArray(in.keys);
  m.dx = in.dx;
  m.dy = in.dy;
  m.left = in.left;
  m.right = in.right;
}

bool keyHeld(int scanCode) { return machine().keys.held(scanCode); }
bool keyReleased(int scanCode) { return machine().keys.released(scanCode); }

int mouseMoveX() { return machine().dx; }
int mouseMoveY() { return machine().dy; }

bool mouseButton(int button) {
  if (button == 1) return machine().left;
  if (button == 2) return machine().right;
  return false;
}

}  // namespace platform
