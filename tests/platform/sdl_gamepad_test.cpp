// A game controller through SDL's virtual joystick: it must reach the game
// as the pointer motion, buttons and keys the game already reads.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/sdl/backend.h"

namespace {

namespace key = platform::key;

class Gamepad : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // No window has the focus under the dummy driver; without this hint SDL
    // would drop the controller's input as meant for another program.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_TRUE(platform::checkDisplay());
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  }
  void TearDown() override {
    if (joystick) SDL_JoystickClose(joystick);
    platform::releaseServices();
  }

  void plugIn() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
  }
  void unplug() {
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
  }
  // Stick positions as parts of a full push.
  void stick(float x, float y) {
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x * 32767));
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y * 32767));
  }
  void button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
  }
  // Pointer motion summed over n snapshots.
  std::pair<int, int> moved(int frames) {
    int x = 0;
    int y = 0;
    for (int i = 0; i < frames; ++i) {
      platform::pollInput();
      x += platform::mouseMoveX();
      y += platform::mouseMoveY();
    }
    return {x, y};
  }

  int device = -1;
  SDL_Joystick* joystick = nullptr;
};

TEST_F(Gamepad, TheStickMovesThePointerWithADeadZoneAndASpeedCurve) {
  plugIn();
  struct Case {
    float x, y;
    int wantX, wantY;  // over 30 frames, half a second
  };
  const Case cases[] = {
      {0, 0, 0, 0},     {0.15f, -0.15f, 0, 0},  // a worn stick's drift stays inside the dead zone
      {1, 0, 512, 0},                           // from the middle of the picture to its side edge
      {-1, 0, -512, 0}, {0, 1, 0, 512},        {0, -1, 0, -512},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
    stick(c.x, c.y);
    auto [x, y] = moved(30);
    EXPECT_NEAR(x, c.wantX, 1);
    EXPECT_NEAR(y, c.wantY, 1);
  }
  // Between the dead zone and a full push the speed rises ever faster.
  float last = 0;
  for (float push : {0.3f, 0.5f, 0.7f, 0.9f}) {
    float speed = platform::sdl::stickMotion(push, 0).dx;
    EXPECT_GT(speed, last) << push;
    EXPECT_LT(speed, platform::sdl::kFullSpeed * push) << push;
    last = speed;
  }
  EXPECT_FLOAT_EQ(platform::sdl::stickMotion(0.6f, 0.8f).dy, platform::sdl::kFullSpeed * 0.8f);
}

TEST_F(Gamepad, TheDpadMovesAtFullSpeedAndIsTheMenusArrowKeys) {
  plugIn();
  button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  EXPECT_NEAR(moved(30).first, 512, 1);
  button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  auto [x, y] = moved(30);
  EXPECT_NEAR(x, 362, 1);  // a diagonal at the same speed
  EXPECT_NEAR(y, 362, 1);
  EXPECT_TRUE(platform::keyHeld(key::kDown));
  EXPECT_FALSE(platform::keyReleased(key::kDown));  // the menu steps when it is let go
  EXPECT_FALSE(platform::keyHeld(key::kUp));
  button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
  moved(1);
  button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  stick(1, 0);  // the d-pad wins over the stick
  EXPECT_EQ(moved(1), std::make_pair(0, -17));
  EXPECT_TRUE(platform::keyHeld(key::kUp));
  EXPECT_FALSE(platform::keyHeld(key::kDown));
  EXPECT_TRUE(platform::keyReleased(key::kDown));
}

TEST_F(Gamepad, ButtonsAreTheMouseButtonsEnterEscAndPause) {
  plugIn();
  struct Snapshot {
    bool left, right, enter, esc, pause = false;
  };
  auto snapshot = [] {
    platform::pollInput();
    return Snapshot{platform::mouseButton(1), platform::mouseButton(2),
                    platform::keyHeld(key::kEnter), platform::keyHeld(key::kEscape),
                    platform::keyHeld(key::kPadBack)};
  };
  auto expect = [](Snapshot s, Snapshot want) {
    EXPECT_EQ(s.left, want.left);
    EXPECT_EQ(s.right, want.right);
    EXPECT_EQ(s.enter, want.enter);
    EXPECT_EQ(s.esc, want.esc);
    EXPECT_EQ(s.pause, want.pause);
  };
  expect(snapshot(), {false, false, false, false});
  // A: Enter in the snapshot of the press, the left button from the next on,
  // so a menu row clicked with it acts once.
  button(SDL_CONTROLLER_BUTTON_A, true);
  expect(snapshot(), {false, false, true, false});
  EXPECT_FALSE(platform::keyReleased(key::kEnter));
  expect(snapshot(), {true, false, false, false});
  EXPECT_TRUE(platform::keyReleased(key::kEnter));
  expect(snapshot(), {true, false, false, false});
  EXPECT_FALSE(platform::keyReleased(key::kEnter));
  button(SDL_CONTROLLER_BUTTON_A, false);
  button(SDL_CONTROLLER_BUTTON_B, true);
  expect(snapshot(), {false, true, false, false});
  button(SDL_CONTROLLER_BUTTON_B, false);
  button(SDL_CONTROLLER_BUTTON_START, true);
  expect(snapshot(), {false, false, false, true});
  button(SDL_CONTROLLER_BUTTON_START, false);
  // Back is a pause key of its own: P is also a letter of the name.
  button(SDL_CONTROLLER_BUTTON_BACK, true);
  expect(snapshot(), {false, false, false, false, true});
  EXPECT_FALSE(platform::keyHeld(key::kPause));
  button(SDL_CONTROLLER_BUTTON_BACK, false);
  expect(snapshot(), {false, false, false, false, false});
}

TEST_F(Gamepad, AControllerMayComeAndGoDuringPlay) {
  EXPECT_EQ(moved(3), std::make_pair(0, 0));  // none yet
  plugIn();
  stick(1, 0);
  EXPECT_NEAR(moved(30).first, 512, 1);
  unplug();
  EXPECT_EQ(moved(3), std::make_pair(0, 0));
  plugIn();
  stick(0, 1);
  EXPECT_NEAR(moved(30).second, 512, 1);

  // Released services take the controller with them; the next start finds
  // it again.
  platform::releaseServices();
  joystick = nullptr;
  ASSERT_TRUE(platform::checkDisplay());
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0);
  plugIn();
  stick(-1, 0);
  EXPECT_NEAR(moved(30).first, -512, 1);
}

}  // namespace
