// The mode changes only by its transitions, and each one leaves only the
// mode it belongs to: a second hit on a ship already down, or a stray Enter,
// must not move a game on.
#include "core/mode.h"

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "support/enter_mode.h"

namespace {

TEST(ModeTransitions, EachLeavesOnlyItsOwnMode) {
  struct Case {
    const char* transition;
    void (*apply)(GameState&);
    Mode fromMenu, fromPlaying, fromNameEntry, fromCommit;
  };
  using enum Mode;
  const Case cases[] = {
      {"startPlaying", startPlaying, Playing, Playing, NameEntry, Commit},
      {"endGame", endGame, Menu, NameEntry, NameEntry, Commit},
      {"commitResult", commitResult, Menu, Playing, Commit, Commit},
      {"returnToMenu", returnToMenu, Menu, Menu, Menu, Menu},
  };
  for (const Case& c : cases) {
    const Mode from[] = {Menu, Playing, NameEntry, Commit};
    const Mode to[] = {c.fromMenu, c.fromPlaying, c.fromNameEntry, c.fromCommit};
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(testing::Message() << c.transition << " from " << static_cast<int>(from[i]));
      GameState g;
      enterMode(g, from[i]);
      ASSERT_EQ(g.mode, from[i]);
      c.apply(g);
      EXPECT_EQ(g.mode, to[i]);
    }
  }
}

TEST(ModeTransitions, AFreshStateStartsInTheMenu) { EXPECT_EQ(GameState{}.mode, Mode::Menu); }

}  // namespace
