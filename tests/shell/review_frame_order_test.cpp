// The order of one frame as the draw log shows it: every step reads what the
// steps before it left, so a step moved to another place in runFrame shows
// up here as a picture drawn out of turn or from stale positions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/spawn.h"
#include "platform/headless/headless.h"
#include "shell/frame.h"
#include "shell/startup.h"
#include "support/program_dir.h"
#include "support/world_state.h"

namespace {

using headless::Kind;
using headless::LogEntry;

constexpr int kStar = 1001, kAsteroid = 2011, kShot = 3010, kShip = 1, kSpark = 11, kDimmer = 0,
              kPopupBody = 5107, kPopupLayer = 5007, kFont = 123;

class FrameOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    g.framesPerKm = 100;
    g.actionOdds = 20;
    g.startLevel = 1;
    setInitialState(g);
    // Blank lanes add nothing, and star kind 240 has no pictures, so only the
    // records placed below are drawn.
    blankLanes(g, 100);
    makeQuads({kStar, kAsteroid, kShot, kShip, kSpark, kDimmer, kPopupBody, kPopupLayer});
    headless::makeSprite(kFont, 480, 90, 0xFFFFFF);
    g.cursorX = 100;
    g.cursorY = 600;
    AddStar(g, kStar, 900, 100, 30);
    AddObject(g, kAsteroid, 32, 100, 700, 300, 0, 180, 0, 0, 0, 255, 5);
    AddShot(g, kShot, 300, 300, 12, 0, 0, 4, 10, 0);
    AddParticle(g, kSpark, 10, 500, 500, 0, 0, 200);
    AddPopup(g, 7, 400, 400, 250);
  }

  // Position in the log of the first entry of a kind (and number), or -1.
  int first(Kind kind, int number = -1) const {
    const std::vector<LogEntry>& log = headless::log();
    for (std::size_t i = 0; i < log.size(); ++i)
      if (log[i].kind == kind && (number < 0 || log[i].number == number))
        return static_cast<int>(i);
    return -1;
  }
  int last(Kind kind, int number = -1) const {
    const std::vector<LogEntry>& log = headless::log();
    for (std::size_t i = log.size(); i-- > 0;)
      if (log[i].kind == kind && (number < 0 || log[i].number == number))
        return static_cast<int>(i);
    return -1;
  }
  const LogEntry& at(int index) const {
    return headless::log().at(static_cast<std::size_t>(index));
  }

  // The named log positions must stand in this order, each present.
  void expectInOrder(const std::vector<std::pair<const char*, int>>& steps) const {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      EXPECT_GE(steps[i].second, 0) << steps[i].first << " missing";
      if (i > 0) {
        EXPECT_LT(steps[i - 1].second, steps[i].second)
            << steps[i - 1].first << " should come before " << steps[i].first;
      }
    }
  }

  TempProgramDir dir;
  GameState g;
};

TEST_F(FrameOrder, APlayingFrameUpdatesThenDrawsBackToFront) {
  g.inGame = 1;
  headless::queueInput(headless::FrameInput{{}, 10, 0});
  headless::clearLog();
  runFrame(g);

  const int spark = first(Kind::Quad, kSpark);
  expectInOrder({{"flip", first(Kind::Flip)},
                 {"clear", first(Kind::Clear)},
                 {"first batch", first(Kind::BeginBatch)},
                 {"star", first(Kind::Quad, kStar)},
                 {"object", first(Kind::Quad, kAsteroid)},
                 {"shot", first(Kind::Quad, kShot)},
                 {"ship", first(Kind::Quad, kShip)},
                 {"heads-up text", first(Kind::Copy, kFont)},
                 {"additive blending", first(Kind::SetBlend)},
                 {"spark", spark},
                 {"popup body", first(Kind::Quad, kPopupBody)},
                 {"popup layer", first(Kind::Quad, kPopupLayer)},
                 {"last batch end", last(Kind::EndBatch)}});
  EXPECT_EQ(at(spark).blend, platform::Blend::Additive);
  EXPECT_EQ(at(first(Kind::Quad, kPopupBody)).blend, platform::Blend::Normal);
  EXPECT_EQ(first(Kind::Quad, kDimmer), -1) << "no dimmer over a game";

  // The ship moved and the world was updated before the picture was drawn.
  EXPECT_EQ(at(first(Kind::Quad, kShip)).x, 100 + 10 - 32);
  EXPECT_EQ(at(first(Kind::Quad, kShot)).x, 300 + 12 - 8);
  // 3 pixels at depth 30, then the corner 1.5 left of the centre: 895.5 to even.
  EXPECT_EQ(at(first(Kind::Quad, kStar)).x, 896);
}

TEST_F(FrameOrder, AMenuFrameDimsWorldAndDisplayBeforeTheSparksAndWritesItsPageLast) {
  g.inGame = 0;
  headless::clearLog();
  runFrame(g);

  expectInOrder({{"flip", first(Kind::Flip)},
                 {"star", first(Kind::Quad, kStar)},
                 {"object", first(Kind::Quad, kAsteroid)},
                 {"shot", first(Kind::Quad, kShot)},
                 {"heads-up text", first(Kind::Copy, kFont)},
                 {"dimmer", first(Kind::Quad, kDimmer)},
                 {"additive blending", first(Kind::SetBlend)},
                 {"spark", first(Kind::Quad, kSpark)},
                 {"popup body", first(Kind::Quad, kPopupBody)},
                 {"menu page text", last(Kind::Copy, kFont)}});
  EXPECT_EQ(first(Kind::Quad, kShip), -1) << "no ship behind the menu";
}

}  // namespace
