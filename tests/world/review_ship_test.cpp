// The gun after its cycle got shorter under a running counter. A game
// restored with fire rate 1 counts up to 48; every return to the menu puts
// the rate back to 2 without touching the counter, so a counter already past
// 24 must still come round instead of leaving the gun dead in every later
// game.
#include <gtest/gtest.h>

#include <vector>

#include "support/play_state.h"
#include "world/ship.h"

namespace {

TEST(ShipCycle, ACounterPastAShortenedCycleStartsOverAtOnce) {
  struct Case {
    int heldAtRateOne;            // frames held at rate 1, the first one fires
    std::vector<int> afterwards;  // volley frames at rate 2, button held
  };
  const Case cases[] = {
      {20, {4, 28}},  // counter 20: it still meets 24 on its way
      {23, {1, 25}},  // counter 23: it meets 24 in the first frame
      {24, {1, 25}},  // counter 24: counted past 24 before the test
      {47, {1, 25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heldAtRateOne);
    headless::reset();
    GameState g = playingState();
    g.fireRate = 1;
    auto heldFrame = [&g] {
      headless::queueInput(buttons(true));
      platform::pollInput();
      std::size_t before = g.shotList.count();
      movePlayer(g);
      return g.shotList.count() != before;
    };
    for (int i = 0; i < c.heldAtRateOne; ++i) heldFrame();
    g.fireRate = 2;  // what every reset does

    std::vector<int> fired;
    for (int i = 0; i < 30; ++i)
      if (heldFrame()) fired.push_back(i);
    EXPECT_EQ(fired, c.afterwards);
  }
}

}  // namespace
