/*
 * Keeps the simulated machine as one record and answers the platform's start-up, message, quit and
 * clock calls from it. Test controls write its fields and the platform functions read them back;
 * quit and tick answers pass through the session on their way out, while systemMillis does not.
 * The executable path lies outside the record, so reset leaves it alone.
 */
#include "platform/headless/machine.h"

#include <cstring>
#include <utility>

#include "platform/common/cp1252.h"
#include "platform/replay/play.h"

namespace headless {

namespace {
std::string g_executablePath = "/tmp/keldorax-headless/keldorax";

}  // namespace

Machine& machine() {
  // Built on first use, with the picture at its full 1024 x 768 pixels; reset carries that buffer
  // over, so it is sized only here.
  static Machine m = [] {
    Machine fresh;
    fresh.screen.assign(static_cast<std::size_t>(kScreenW) * kScreenH, 0);
    return fresh;
  }();
  return m;
}

void blankScreen(Machine& m) {
  if (!m.screenDirty) return;
  std::memset(m.screen.data(), 0, m.screen.size() * sizeof m.screen[0]);
  m.screenDirty = false;
}

void reset() {
  Machine& m = machine();
  // Must run before the record is replaced: a fresh Machine has screenDirty false, so old pixels
  // in the carried buffer would pass for black and blankScreen would skip them.
  blankScreen(m);
  std::vector<std::uint32_t> screen = std::move(m.screen);
  m = Machine{};
  m.screen = std::move(screen);
  platform::seedRandom(1);
}

void setServiceAvailable(Service s, bool available) {
  // The Service value is the index, so the enum must stay within the seven flags of Machine.
  machine().available[static_cast<int>(s)] = available;
}

void requestQuit() { machine().quit = true; }

const std::vector<LogEntry>& log() { return machine().log; }
void clearLog() { machine().log.clear(); }

std::vector<LogEntry> entries(Kind kind) {
  std::vector<LogEntry> out;
  for (const LogEntry& e : machine().log)
    if (e.kind == kind) out.push_back(e);
  return out;
}

int flips() { return machine().flips; }

void onDraw(std::function<void(const LogEntry&)> hook) { machine().drawHook = std::move(hook); }

void setLogging(bool on) { machine().logging = on; }

void setPainting(bool on) { machine().painting = on; }

const std::vector<Message>& messages() { return machine().messages; }

void setExecutablePath(const std::string& path) { g_executablePath = path; }

std::uint64_t pausedMs() { return machine().pausedTotal; }

void setTicks(std::uint32_t t) {
  // pausedTotal is left alone: after pause(20), setTicks(500) and pause(30) the clock reads 530
  // while pausedMs gives 50.
  machine().tickBase = t;
  machine().pausedSince = 0;
}

}  // namespace headless

namespace platform {

using headless::machine;
using headless::Service;

namespace {
bool serviceUp(Service s) { return machine().available[static_cast<int>(s)]; }
}  // namespace

bool checkDisplay() { return serviceUp(Service::Display); }
bool checkQuads() { return serviceUp(Service::Quads); }
bool checkSound() { return serviceUp(Service::Sound); }
bool checkKeyboard() { return serviceUp(Service::Keyboard); }
bool checkMouse() { return serviceUp(Service::Mouse); }
bool checkNetwork() { return serviceUp(Service::Network); }

void showMessage(const std::string& title, const std::string& text) {
  machine().messages.push_back({title, text});
  reportError(utf8FromCp1252(title) + ": " + utf8FromCp1252(text));
}

std::string executablePath() { return headless::g_executablePath; }

bool openScreen(int width, int height) {
  (void)width;
  (void)height;
  if (!serviceUp(Service::Screen)) return false;
  machine().screenOpen = true;
  return true;
}

// No window, so no icon.
void setWindowIcon(const std::string&) {}

void releaseServices() {
  auto& m = machine();
  m.clips.clear();
  m.quads.clear();
  m.sprites.clear();
  m.screenOpen = false;
}

bool quitRequested() { return session::answerQuit(machine().quit); }

// No waiting: a pause only moves the clock that ticks() reads.
void pause(int ms) {
  // A negative value would turn into an enormous unsigned pause in the casts below.
  if (ms <= 0) return;
  machine().pausedSince += static_cast<std::uint64_t>(ms);
  machine().pausedTotal += static_cast<std::uint64_t>(ms);
}

// The simulated machine started when its clock did: a test that sets the
// clock chooses the seed of the start it scripts.
std::uint32_t systemMillis() {
  // The sum wraps at 32 bits: a base of 4294967290 plus 10 ms paused reads 4.
  return machine().tickBase + static_cast<std::uint32_t>(machine().pausedSince);
}

std::uint32_t ticks() {
  return session::answerTicks(machine().tickBase +
                              static_cast<std::uint32_t>(machine().pausedSince));
}

}  // namespace platform
