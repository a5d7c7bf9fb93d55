// Keyboard by set-1 scan code and the mouse in picture pixels.
#include <utility>

#include "platform/keys.h"
#include "platform/replay/play.h"
#include "platform/sdl/backend.h"

namespace platform::sdl {

namespace {

// Once per poll, builds a snapshot of the keyboard, mouse and gamepad in the shared Backend, which
// the query functions at the end then read. pollInput runs the steps in a fixed order: pump
// events, clear the keys, read the devices, then hand the result to seamFrame, where a session may
// record or replace it. Because that comes last, the game sees the same input that was recorded.
// Between polls the queries keep giving the same answers.
struct KeyPosition {
  int set1;
  SDL_Scancode scancode;
};

// By key position, not by what the layout prints on the key: 21 is the key
// that types Y on a US keyboard, whatever a German one says. Enter and the
// key left of Return on ISO boards each have two SDL names.
constexpr KeyPosition kKeyPositions[] = {
    {key::kEscape, SDL_SCANCODE_ESCAPE},
    {2, SDL_SCANCODE_1},
    {3, SDL_SCANCODE_2},
    {4, SDL_SCANCODE_3},
    {5, SDL_SCANCODE_4},
    {6, SDL_SCANCODE_5},
    {7, SDL_SCANCODE_6},
    {8, SDL_SCANCODE_7},
    {9, SDL_SCANCODE_8},
    {10, SDL_SCANCODE_9},
    {11, SDL_SCANCODE_0},
    {12, SDL_SCANCODE_MINUS},
    {13, SDL_SCANCODE_EQUALS},
    {key::kBack, SDL_SCANCODE_BACKSPACE},
    {15, SDL_SCANCODE_TAB},
    {16, SDL_SCANCODE_Q},
    {17, SDL_SCANCODE_W},
    {18, SDL_SCANCODE_E},
    {19, SDL_SCANCODE_R},
    {20, SDL_SCANCODE_T},
    {21, SDL_SCANCODE_Y},
    {22, SDL_SCANCODE_U},
    {23, SDL_SCANCODE_I},
    {24, SDL_SCANCODE_O},
    {25, SDL_SCANCODE_P},
    {26, SDL_SCANCODE_LEFTBRACKET},
    {27, SDL_SCANCODE_RIGHTBRACKET},
    {key::kEnter, SDL_SCANCODE_RETURN},
    {key::kEnter, SDL_SCANCODE_KP_ENTER},
    {29, SDL_SCANCODE_LCTRL},
    {30, SDL_SCANCODE_A},
    {31, SDL_SCANCODE_S},
    {32, SDL_SCANCODE_D},
    {33, SDL_SCANCODE_F},
    {34, SDL_SCANCODE_G},
    {35, SDL_SCANCODE_H},
    {36, SDL_SCANCODE_J},
    {37, SDL_SCANCODE_K},
    {38, SDL_SCANCODE_L},
    {39, SDL_SCANCODE_SEMICOLON},
    {40, SDL_SCANCODE_APOSTROPHE},
    {41, SDL_SCANCODE_GRAVE},
    {key::kLeftShift, SDL_SCANCODE_LSHIFT},
    {43, SDL_SCANCODE_BACKSLASH},
    {43, SDL_SCANCODE_NONUSHASH},
    {44, SDL_SCANCODE_Z},
    {45, SDL_SCANCODE_X},
    {46, SDL_SCANCODE_C},
    {47, SDL_SCANCODE_V},
    {48, SDL_SCANCODE_B},
    {49, SDL_SCANCODE_N},
    {50, SDL_SCANCODE_M},
    {51, SDL_SCANCODE_COMMA},
    {52, SDL_SCANCODE_PERIOD},
    {53, SDL_SCANCODE_SLASH},
    {key::kRightShift, SDL_SCANCODE_RSHIFT},
    {56, SDL_SCANCODE_LALT},
    {key::kSpace, SDL_SCANCODE_SPACE},
    {59, SDL_SCANCODE_F1},
    {key::kF2, SDL_SCANCODE_F2},
    {61, SDL_SCANCODE_F3},
    {62, SDL_SCANCODE_F4},
    {63, SDL_SCANCODE_F5},
    {64, SDL_SCANCODE_F6},
    {65, SDL_SCANCODE_F7},
    {66, SDL_SCANCODE_F8},
    {67, SDL_SCANCODE_F9},
    {68, SDL_SCANCODE_F10},
    {87, SDL_SCANCODE_F11},
    {88, SDL_SCANCODE_F12},
    {157, SDL_SCANCODE_RCTRL},
    {184, SDL_SCANCODE_RALT},
    {199, SDL_SCANCODE_HOME},
    {key::kUp, SDL_SCANCODE_UP},
    {201, SDL_SCANCODE_PAGEUP},
    {203, SDL_SCANCODE_LEFT},
    {key::kRight, SDL_SCANCODE_RIGHT},
    {207, SDL_SCANCODE_END},
    {key::kDown, SDL_SCANCODE_DOWN},
    {209, SDL_SCANCODE_PAGEDOWN},
    {210, SDL_SCANCODE_INSERT},
    {211, SDL_SCANCODE_DELETE},
};

// Motion is scaled by the letterboxed picture, not the whole window: 1024 x 768 in a 1920 x 1080
// window is shown 1440 wide, so 1440 counts across make 1024 picture pixels. Without a window the
// sizes stay 0 and the motion is dropped.
void takeMouse(Backend& b) {
  int dx = 0;
  int dy = 0;
  // SDL reports motion since the previous call and resets it, so a second reader would take
  // movement away from the game.
  b.buttons = SDL_GetRelativeMouseState(&dx, &dy);
  int winW = 0;
  int winH = 0;
  if (b.window) SDL_GetWindowSize(b.window, &winW, &winH);
  SDL_Rect shown = letterbox(winW, winH, b.pictureW, b.pictureH);
  b.mouseDx = mouseToPicture(dx, b.mouseRestX, b.pictureW, shown.w);
  b.mouseDy = mouseToPicture(dy, b.mouseRestY, b.pictureH, shown.h);
}

}  // namespace

// Carries the fraction in rest so that slow motion is not lost. With picture 1024 and shown 1440,
// steps of 1 give 0 (rest 1024), 1 (rest 608), 1 (rest 192). Division truncates towards zero, so
// leftward motion behaves the same with a negative rest.
int mouseToPicture(int delta, std::int64_t& rest, int picture, int shown) {
  if (shown <= 0) return 0;
  rest += static_cast<std::int64_t>(delta) * picture;
  auto whole = rest / shown;
  rest -= whole * shown;
  return static_cast<int>(whole);
}

// Returns 0 for a key that is not in the table.
int set1FromScancode(SDL_Scancode code) {
  for (const KeyPosition& k : kKeyPositions) {
    if (k.scancode == code) return k.set1;
  }
  return 0;
}

// Hides Enter from the snapshot from Alt+Enter until the first poll that finds it up; the next
// press then counts again.
void swallowEnter(KeyState& keys, bool& swallowing) {
  if (!swallowing) return;
  if (keys.held(key::kEnter)) {
    keys.set(key::kEnter, false);
  } else {
    swallowing = false;
  }
}

bool seamQuit(bool machineSays) { return session::answerQuit(machineSays); }

std::uint32_t seamTicks(std::uint32_t machineSays) { return session::answerTicks(machineSays); }

// The snapshot as the game takes it, recorded; or, in a playback, replaced
// by the recorded one, of the viewer's keys only Esc counting (it stops).
void seamFrame(Backend& b, bool escapeDown) {
  // Read once, before stopPlayback, so the poll in which Esc ends a timedemo still goes through
  // the timing below.
  const Session kind = session::kind();
  if (kind == Session::Play) return;
  if (session::playingBack() && escapeDown) {
    if (kind == Session::Timedemo) measureFloor();
    session::stopPlayback();
  }
  replay::Input in{replay::keySet(b.keys.down), b.mouseDx, b.mouseDy,
                   (b.buttons & SDL_BUTTON_LMASK) != 0, (b.buttons & SDL_BUTTON_RMASK) != 0};
  session::takeFrame(in);
  // Everything is written back from in, since takeFrame may have changed it. Buttons other than
  // left and right are lost here.
  b.keys.down = replay::keyArray(in.keys);
  b.mouseDx = in.dx;
  b.mouseDy = in.dy;
  b.buttons = (in.left ? SDL_BUTTON_LMASK : 0u) | (in.right ? SDL_BUTTON_RMASK : 0u);
  if (kind == Session::Timedemo) {
    timeFrame();
    if (session::atLastFrame()) measureFloor();
  }
}

}  // namespace platform::sdl

namespace platform {

using sdl::Backend;
using sdl::backend;

void pollInput() {
  Backend& b = backend();
  sdl::pumpEvents();
  // The loop below only sets keys, so one that was let go would otherwise stay held.
  b.keys.clearSnapshot();
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    sdl::seamFrame(b, false);
    return;
  }
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  for (const sdl::KeyPosition& k : sdl::kKeyPositions) {
    // Never sets false: Return and keypad Enter share a code, and the one that is up must not
    // cancel the one that is down.
    if (k.scancode < count && state[k.scancode]) b.keys.set(k.set1, true);
  }
  sdl::swallowEnter(b.keys, b.swallowEnter);
  // Goes before takeGamepad because it assigns the motion and buttons outright, overwriting what
  // was there.
  sdl::takeMouse(b);
  sdl::takeGamepad(b);
  // The game finds the player's return in its snapshot, so a recording keeps it.
  b.keys.set(key::kReturned, std::exchange(b.returned, false));
  // Esc comes from the raw keyboard state, not from the snapshot.
  sdl::seamFrame(b, state[SDL_SCANCODE_ESCAPE] != 0);
}

bool keyHeld(int scanCode) { return backend().keys.held(scanCode); }

bool keyReleased(int scanCode) { return backend().keys.released(scanCode); }

int mouseMoveX() { return backend().mouseDx; }
int mouseMoveY() { return backend().mouseDy; }

// Button 2 is the right one here, while SDL's own numbering gives 2 to the middle.
bool mouseButton(int button) {
  const std::uint32_t buttons = backend().buttons;
  if (button == 1) return (buttons & SDL_BUTTON_LMASK) != 0;
  if (button == 2) return (buttons & SDL_BUTTON_RMASK) != 0;
  return false;
}

}  // namespace platform
