// Game controllers fly the ship through the same snapshot the mouse and the
// keyboard fill: the left stick and the d-pad move the pointer, A and B are
// the left and right buttons, Start is Esc, Back pauses, and the d-pad's up
// and down are the arrow keys the menus read. A controller may come and go
// at any time.
#include <cmath>

#include "platform/keys.h"
#include "platform/sdl/backend.h"

namespace platform::sdl {

namespace {

struct Gamepad {
  bool failed = false;  // the controller subsystem would not start
  SDL_GameController* pad = nullptr;
  int joysticksSeen = -1;
  bool aWasDown = false;
  float restX = 0;
  float restY = 0;
};

Gamepad g_gamepad;

// SDL_Quit (when the services are released) closes every controller behind
// our back; the handle is then gone and the next snapshot starts afresh.
SDL_GameController* connectedPad() {
  Gamepad& p = g_gamepad;
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
    bool failed = p.failed;
    p = Gamepad{};
    if (failed || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
      p.failed = true;
      return nullptr;
    }
  }
  if (p.pad != nullptr && !SDL_GameControllerGetAttached(p.pad)) {
    SDL_GameControllerClose(p.pad);
    p.pad = nullptr;
    p.joysticksSeen = -1;
  }
  if (p.pad != nullptr) return p.pad;
  // Look again only when the device list changed: opening is not free.
  int count = SDL_NumJoysticks();
  if (count == p.joysticksSeen) return nullptr;
  p.joysticksSeen = count;
  for (int i = 0; i < count && p.pad == nullptr; ++i)
    if (SDL_IsGameController(i)) p.pad = SDL_GameControllerOpen(i);
  return p.pad;
}

// Whole picture pixels of `rest`, the fraction kept for the next frame so a
// slow, steady push is not rounded away.
int wholePixels(float& rest) {
  float whole = std::trunc(rest);
  rest -= whole;
  return static_cast<int>(whole);
}

}  // namespace

GamepadMotion stickMotion(float x, float y) {
  const float length = std::sqrt(x * x + y * y);
  if (length <= kStickDeadZone) return {0, 0};
  const float t = std::fmin(1.f, (length - kStickDeadZone) / (1.f - kStickDeadZone));
  // Squared, so small pushes aim finely and a full one crosses quickly.
  const float speed = kFullSpeed * t * t / length;
  return {x * speed, y * speed};
}

void takeGamepad(Backend& b) {
  SDL_GameController* pad = connectedPad();
  Gamepad& p = g_gamepad;
  if (pad == nullptr) {
    p.aWasDown = false;
    return;
  }
  auto down = [pad](SDL_GameControllerButton button) {
    return SDL_GameControllerGetButton(pad, button) != 0;
  };
  // A press shows as Enter in its first snapshot and as the left button from
  // the next one on: a menu row then acts once, whether the menu took the
  // Enter or the click on the row under the pointer.
  const bool a = down(SDL_CONTROLLER_BUTTON_A);
  if (a && !p.aWasDown) b.keys.set(key::kEnter, true);
  if (a && p.aWasDown) b.buttons |= SDL_BUTTON_LMASK;
  p.aWasDown = a;
  if (down(SDL_CONTROLLER_BUTTON_B)) b.buttons |= SDL_BUTTON_RMASK;
  if (down(SDL_CONTROLLER_BUTTON_START)) b.keys.set(key::kEscape, true);
  if (down(SDL_CONTROLLER_BUTTON_BACK)) b.keys.set(key::kPadBack, true);

  const bool up = down(SDL_CONTROLLER_BUTTON_DPAD_UP);
  const bool dn = down(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  const bool left = down(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  const bool right = down(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  if (up) b.keys.set(key::kUp, true);
  if (dn) b.keys.set(key::kDown, true);

  GamepadMotion m;
  if (up || dn || left || right) {
    const float dx = static_cast<float>(right) - static_cast<float>(left);
    const float dy = static_cast<float>(dn) - static_cast<float>(up);
    m = stickMotion(dx, dy);
  } else {
    auto axis = [pad](SDL_GameControllerAxis a) {
      return static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.f;
    };
    m = stickMotion(axis(SDL_CONTROLLER_AXIS_LEFTX), axis(SDL_CONTROLLER_AXIS_LEFTY));
  }
  if (m.dx == 0 && m.dy == 0) {
    p.restX = p.restY = 0;
    return;
  }
  p.restX += m.dx;
  p.restY += m.dy;
  b.mouseDx += wholePixels(p.restX);
  b.mouseDy += wholePixels(p.restY);
}

}  // namespace platform::sdl
