/*
 * Checks the particle and popup passes frame by frame, reading movement and burning from the lists
 * and place, box, turn, opacity and batch calls from the headless log. A test makes quads where it
 * wants to see draws, adds particles or popups and then runs the pass. The batches hang together:
 * runParticles leaves the caller's batch open, runParticlePass ends it and begins a normal one,
 * and runPopupPass ends the open one.
 */
#include "effects/particles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/game_state.h"
#include "core/ids.h"
#include "core/spawn.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "support/world_state.h"

namespace {

std::vector<headless::LogEntry> quadsOf(int number) {
  std::vector<headless::LogEntry> out;
  for (const auto& e : headless::entries(headless::Kind::Quad))
    if (e.number == number) out.push_back(e);
  return out;
}

TEST(ParticlePass, MovesInItsOwnDirectionConventionWhilePlaying) {
  struct Case {
    int angle;
    float dx, dy;
  };
  // 0 is straight down, 90 right, 180 up, 270 left.
  const Case cases[] = {{0, 0, 3}, {90, 3, 0}, {180, 0, -3}, {270, -3, 0}};
  // Velocity 30 means 3 pixels per pass. x follows the sine and y the cosine of the angle, so 90
  // gives (3, 0). A flying particle burns 3 alpha and a third of a size unit per pass.
  for (const Case& c : cases) {
    GameState g = worldState();
    AddParticle(g, sprite::kOrangeSparks, 10, 500, 400, 30, c.angle, 200);
    runParticlePass(g, Sparks::Flying);
    const Particle& p = g.particleList.front();
    EXPECT_NEAR(p.x, 500 + c.dx, 1e-4) << c.angle;
    EXPECT_NEAR(p.y, 400 + c.dy, 1e-4) << c.angle;
    EXPECT_EQ(p.alpha, 197);
    EXPECT_FLOAT_EQ(p.size, 10 - 0.33333334f);
  }
}

TEST(ParticlePass, HangsInPlaceAndBurnsDownSlowlyBehindTheMenu) {
  GameState g = worldState();
  AddParticle(g, sprite::kMenuSparkle, 10, 500, 400, 30, 90, 200);
  for (int frame = 1; frame <= 10; ++frame) {
    runParticlePass(g, Sparks::Hanging);
    EXPECT_EQ(g.particleList.front().alpha, 200 - frame);
  }
  EXPECT_EQ(g.particleList.front().x, 500);
  EXPECT_EQ(g.particleList.front().y, 400);
  EXPECT_NEAR(g.particleList.front().size, 10 - 10 * 0.16666667f, 1e-4);
}

// One walk serves the game, the menu and the intro; only how a spark moves,
// burns and shines differs, and the logo's fast sparks are drawn dimmer.
TEST(ParticleWalk, EachStyleMovesBurnsAndShinesItsOwnWay) {
  struct Case {
    Sparks sparks;
    int x, y;  // drawn top-left corner
    int alpha, opacity;
  };
  // The corner is the moved centre less the shrunk size. Flying goes 10 pixels right: 110 - 9.67
  // and 100 - 9.67 give 100 and 90. Hanging stays, so 100 - 9.83 gives 90 twice. Logo reads 90
  // degrees as down, and the 10 pixels go to y.
  const Case cases[] = {
      {Sparks::Flying, 100, 90, 197, 197},
      {Sparks::Hanging, 90, 90, 199, 199},
      // 100^-0.2 of 199.
      {Sparks::Logo, 90, 100, 199, 79},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.sparks));
    GameState g = worldState();
    makeQuads({sprite::kOrangeSparks});
    AddParticle(g, sprite::kOrangeSparks, 10, 100, 100, 100, 90, 200);
    runParticles(g, c.sparks);
    std::vector<headless::LogEntry> q = quadsOf(sprite::kOrangeSparks);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].x, c.x);
    EXPECT_EQ(q[0].y, c.y);
    EXPECT_EQ(q[0].opacity, c.opacity);
    EXPECT_EQ(g.particleList.front().alpha, c.alpha);
    EXPECT_EQ(headless::entries(headless::Kind::EndBatch).size(), 0u) << "the caller's batch";
  }
}

TEST(ParticlePass, IsDrawnOnceMoreInThePassThatTakesItBelowItsBounds) {
  struct Case {
    int inGame, size, alpha;
    bool stays;
  };
  // Alpha 64 stays and 63 goes; size 2.67 stays and 1.83 goes. The check follows the burning and
  // the draw, hence one quad in the log even for a particle that is gone from the list.
  const Case cases[] = {
      {1, 10, 67, true},                      // 64 left: still there
      {1, 10, 66, false},                     // 63: gone
      {0, 10, 65, true},                      // menu: one per frame
      {0, 10, 64, false}, {1, 3, 200, true},  // 2.6666667
      {1, 2, 200, false},                     // 1.6666666
      {0, 2, 200, false},                     // 1.8333334
      {1, 10, 20, false},                     // spawned below the bound: drawn once, then gone
  };
  for (const Case& c : cases) {
    GameState g = worldState();
    makeQuads({sprite::kOrangeSparks});
    AddParticle(g, sprite::kOrangeSparks, c.size, 500, 400, 0, 0, c.alpha);
    runParticlePass(g, c.inGame == 1 ? Sparks::Flying : Sparks::Hanging);
    EXPECT_EQ(g.particleList.count(), c.stays ? 1u : 0u)
        << "inGame " << c.inGame << " size " << c.size << " alpha " << c.alpha;
    EXPECT_EQ(quadsOf(sprite::kOrangeSparks).size(), 1u);
  }
}

TEST(ParticlePass, EachParticleKeepsItsOwnZoomAndTurnOnASharedQuad) {
  GameState g = worldState();
  makeQuads({sprite::kOrangeSparks});
  g.spinAngle = 40;
  // Both particles use one quad, so box and turn have to be set anew for each draw, or the second
  // would show the first one's box of 19. The turn is x * y + spinAngle, logged without being
  // reduced to 360.
  AddParticle(g, sprite::kOrangeSparks, 10, 100, 200, 0, 0, 200);
  AddParticle(g, sprite::kOrangeSparks, 5, 30, 40, 0, 0, 180);
  runParticlePass(g, Sparks::Flying);
  std::vector<headless::LogEntry> quads = quadsOf(sprite::kOrangeSparks);
  ASSERT_EQ(quads.size(), 2u);
  // Size 9.6666666: edge 19, corner at 100 - 9.67 and 200 - 9.67.
  EXPECT_EQ(quads[0].w, 19);
  EXPECT_EQ(quads[0].h, 19);
  EXPECT_EQ(quads[0].x, 90);
  EXPECT_EQ(quads[0].y, 190);
  EXPECT_EQ(quads[0].angle, 100 * 200 + 40);
  EXPECT_EQ(quads[0].opacity, 197);
  // Size 4.6666665: edge 9.
  EXPECT_EQ(quads[1].w, 9);
  EXPECT_EQ(quads[1].h, 9);
  EXPECT_EQ(quads[1].x, 25);
  EXPECT_EQ(quads[1].y, 35);
  EXPECT_EQ(quads[1].angle, 30 * 40 + 40);
  EXPECT_EQ(quads[1].opacity, 177);
}

TEST(ParticlePass, AddsLightAndRestoresNormalBlendingAfterwards) {
  GameState g = worldState();
  makeQuads({sprite::kRedSparks});
  AddParticle(g, sprite::kRedSparks, 10, 100, 100, 0, 0, 200);
  runParticlePass(g, Sparks::Hanging);
  std::vector<headless::LogEntry> log = headless::log();
  // Blending changes back by ending the batch and beginning another, so the pass returns with a
  // normal batch open for what follows.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].kind, headless::Kind::SetBlend);
  EXPECT_EQ(log[0].blend, platform::Blend::Additive);
  EXPECT_EQ(log[1].kind, headless::Kind::Quad);
  EXPECT_EQ(log[1].blend, platform::Blend::Additive);
  EXPECT_EQ(log[2].kind, headless::Kind::EndBatch);
  EXPECT_EQ(log[3].kind, headless::Kind::BeginBatch);
  EXPECT_EQ(log[3].blend, platform::Blend::Normal);
}

TEST(ParticlePass, FarOffPositionsFromASaveDoNotOverflowTheTurn) {
  GameState g = worldState();
  makeQuads({sprite::kOrangeSparks});
  g.spinAngle = 358;
  // Each coordinate fits a 32-bit int, their product of 4 * 10^18 does not. The angle itself is
  // not checked, just that the quad is still drawn.
  AddParticle(g, sprite::kOrangeSparks, 10, 2'000'000'000, 2'000'000'000, 0, 0, 200);
  runParticlePass(g, Sparks::Hanging);
  EXPECT_EQ(quadsOf(sprite::kOrangeSparks).size(), 1u);
}

struct PopupFrame {
  int body, layer, x, y;
};

// The body and layer opacities and the place of a popup frame by frame.
std::vector<PopupFrame> flyPopup(GameState& g, int frames) {
  // The popup's end shows as a frame without a body quad, so the size of the result is its
  // lifetime, or frames if that is smaller.
  std::vector<PopupFrame> out;
  for (int frame = 0; frame < frames; ++frame) {
    headless::clearLog();
    runPopupPass(g);
    std::vector<headless::LogEntry> body = quadsOf(sprite::kDigits + 7),
                                    layer = quadsOf(sprite::kBrightDigits + 7);
    if (body.empty()) break;
    EXPECT_EQ(layer.size(), 1u);
    EXPECT_EQ(layer[0].x, body[0].x);
    EXPECT_EQ(layer[0].y, body[0].y);
    out.push_back({body[0].opacity, layer[0].opacity, body[0].x, body[0].y});
  }
  return out;
}

TEST(PopupPass, RisesFadesLosesItsTopLayerAndLeavesAfter125Frames) {
  GameState g = worldState();
  makeQuads({sprite::kBrightDigits + 7, sprite::kDigits + 7});
  AddPopup(g, 7, 100, 300, 250);
  std::vector<PopupFrame> frames = flyPopup(g, 200);
  // Alpha starts at 250 and loses 2 per frame: 248 in the first and 0 in the 125th, which is still
  // drawn. y climbs one pixel per frame, so the last one is 300 - 125 = 175.
  ASSERT_EQ(frames.size(), 125u);
  EXPECT_TRUE(g.popupList.empty());
  EXPECT_EQ(frames[0].body, 248);
  EXPECT_EQ(frames[0].layer, 244);  // (248 - 85) * 1.5 = 244.5, halves to even
  EXPECT_EQ(frames[0].y, 299);
  EXPECT_EQ(frames[124].y, 175);
  EXPECT_EQ(frames[124].body, 0);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // The layer's opacity is (alpha - 85) * 1.5, or 0 where that is negative. As alpha is even
    // here, 86 in entry 81 is the last one with a visible layer.
    int alpha = 248 - 2 * static_cast<int>(i);
    if (alpha <= 84) {
      EXPECT_EQ(frames[i].layer, 0) << "alpha " << alpha;
    } else if (alpha == 86) {
      EXPECT_EQ(frames[i].layer, 2);  // 1.5 rounds to 2
    }
  }
}

TEST(PopupPass, SwaysTenPixelsEachWayOnceEvery40Frames) {
  GameState g = worldState();
  makeQuads({sprite::kBrightDigits + 7, sprite::kDigits + 7});
  AddPopup(g, 7, 100, 300, 250);
  // 80 frames hold two whole sways and are fewer than the popup's 125, so each call still finds
  // it. The extremes lie 10 pixels either side of x 100.
  std::vector<int> xs;
  for (int frame = 0; frame < 80; ++frame) {
    g.spinAngle = (g.spinAngle + 2) % 360;  // as the frame head turns it
    std::vector<PopupFrame> one = flyPopup(g, 1);
    ASSERT_EQ(one.size(), 1u);
    xs.push_back(one[0].x);
  }
  EXPECT_EQ(*std::min_element(xs.begin(), xs.end()), 90);
  EXPECT_EQ(*std::max_element(xs.begin(), xs.end()), 110);
  for (std::size_t i = 0; i < 40; ++i) EXPECT_EQ(xs[i], xs[i + 40]) << i;
}

TEST(PopupPass, EndsTheBatch) {
  GameState g = worldState();
  // With no popups the pass still ends a batch and begins none, so the caller must have one open.
  runPopupPass(g);
  ASSERT_EQ(headless::log().size(), 1u);
  EXPECT_EQ(headless::log()[0].kind, headless::Kind::EndBatch);
}

}  // namespace
