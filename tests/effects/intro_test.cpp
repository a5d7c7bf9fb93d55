/*
 * Runs the whole intro on the headless platform and checks it from what it leaves behind: flip
 * count, draw log, zoom fields, particle list and random stream. Input, seed and hand-made quads
 * have to be in place before playIntro, since it returns after its last frame. Where chance
 * decides, a test seeds the generator, runs the intro, seeds it again and replays the expected
 * draws by hand.
 */
#include "effects/intro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/game_state.h"
#include "core/ids.h"
#include "platform/headless/headless.h"

namespace {

constexpr int kEsc = key::kEscape;

class Intro : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    g.degToRad = 0.017453292f;
    g.timeStep = 1;
  }
  // Esc goes down before the intro and comes up in intro frame n, so the
  // intro runs exactly n frames.
  void escapeInFrame(int n) {
    // The poll right below uses up this first held frame, so the intro finds n - 1 held frames and
    // then an empty one. For n = 3 Esc is down in frames 1 and 2 and up in frame 3; for n = 1 the
    // loop adds nothing.
    headless::queueInput(headless::FrameInput{{kEsc}});
    platform::pollInput();
    platform::keyReleased(kEsc);
    for (int i = 1; i < n; ++i) headless::queueInput(headless::FrameInput{{kEsc}});
    headless::queueInput(headless::FrameInput{});
  }
  // A quad of its own for a particle the test follows through the log.
  static void makeQuad(int n) {
    headless::makeSprite(n, 8, 8, 0xFFFFFF);
    platform::makeQuad(n);
  }
  static std::vector<headless::LogEntry> drawsOf(int quad) {
    std::vector<headless::LogEntry> draws;
    for (const headless::LogEntry& e : headless::entries(headless::Kind::Quad))
      if (e.number == quad) draws.push_back(e);
    return draws;
  }
  GameState g;
};

TEST_F(Intro, WithoutAKeyItRunsAllThreePhases) {
  playIntro(g);
  EXPECT_EQ(headless::flips(), 1445);
  EXPECT_EQ(g.logoHoldCount, 201);
  EXPECT_EQ(g.logoZoomFactor, 1.01f);
  // A zoom that grows by a factor of 1.01 and stops once it has passed 1000 overshoots by less
  // than 10, which gives this window.
  EXPECT_GT(g.logoZoom, 1000.0f);
  EXPECT_LT(g.logoZoom, 1010.0f);
  EXPECT_EQ(headless::pausedMs(), 5u * 1445u);
}

TEST_F(Intro, EscapeLetGoEndsItAfterThatFrame) {
  for (int frames : {1, 2, 40}) {
    SCOPED_TRACE(frames);
    // The reset sets the flip count back to zero. g is carried over, so the later rounds also show
    // that the length does not depend on a fresh state.
    headless::reset();
    escapeInFrame(frames);
    playIntro(g);
    EXPECT_EQ(headless::flips(), frames);
  }
}

TEST_F(Intro, ClosedWindowEndsItAfterThatFrame) {
  headless::requestQuit();
  playIntro(g);
  EXPECT_EQ(headless::flips(), 1);
}

TEST_F(Intro, EveryFrameDrawsOneAdditiveBatchOnAClearedScreen) {
  escapeInFrame(3);
  playIntro(g);
  // Quads are left out because their number depends on chance. The rest must repeat the same five
  // entries per frame, 15 for three frames.
  std::vector<headless::Kind> frame;
  for (const headless::LogEntry& e : headless::log())
    if (e.kind != headless::Kind::Quad) frame.push_back(e.kind);
  using K = headless::Kind;
  const std::vector<K> one = {K::Flip, K::Clear, K::BeginBatch, K::SetBlend, K::EndBatch};
  ASSERT_EQ(frame.size(), 3 * one.size());
  for (std::size_t i = 0; i < frame.size(); ++i) EXPECT_EQ(frame[i], one[i % one.size()]) << i;
  for (const headless::LogEntry& e : headless::entries(K::SetBlend))
    EXPECT_EQ(e.blend, platform::Blend::Additive);
}

TEST_F(Intro, OnlyLitCellsDrawRandomNumbers) {
  const int lit = static_cast<int>(std::count(titleLogo.begin(), titleLogo.end(), 8));
  const int dark = static_cast<int>(std::count(titleLogo.begin(), titleLogo.end(), 1));
  ASSERT_GT(lit, 0);
  ASSERT_EQ(lit + dark, 3 * 7 * 29);

  platform::seedRandom(77);
  escapeInFrame(1);
  playIntro(g);
  // One more draw taken right after the intro marks how far the stream has run. A single draw too
  // many or too few in the intro would shift it against the replay's.
  const int afterIntro = platform::random(1000000);
  const int emitted = static_cast<int>(g.particleList.count());  // none die in frame 1

  // The same stream by hand: one draw per lit cell, three more per particle.
  platform::seedRandom(77);
  int expectedEmitted = 0;
  for (int i = 0; i < lit; ++i) {
    if (platform::random(993) != 0) continue;  // zoom 990 in the first frame
    ++expectedEmitted;
    platform::random(17);
    platform::random(359);
    platform::random(100);
  }
  EXPECT_EQ(emitted, expectedEmitted);
  EXPECT_EQ(afterIntro, platform::random(1000000));
}

TEST_F(Intro, EmittedParticlesTakeSizeAngleAndOpacityInThatOrder) {
  // Five frames, so that nobody dies yet; a particle emitted in frame f has
  // been through 6 - f passes of the intro's particle pass.
  constexpr int kFrames = 5;
  int checked = 0;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    headless::reset();
    GameState fresh;
    fresh.degToRad = g.degToRad;
    fresh.timeStep = 1;
    platform::seedRandom(seed);
    escapeInFrame(kFrames);
    playIntro(fresh);

    platform::seedRandom(seed);
    // The order of emission counts, as the lists are compared by index. The weakest start, size 3
    // and alpha 150, is still about 2.17 and 145 after five passes.
    std::vector<Particle> expected;
    float zoom = 1000.0f;
    for (int frame = 1; frame <= kFrames; ++frame) {
      zoom = zoom * 0.99f;
      const int passes = kFrames + 1 - frame;
      for (int cell : titleLogo) {
        if (cell != 8 || platform::random(static_cast<int>(std::nearbyint(zoom)) + 3) != 0)
          continue;
        Particle p;
        float size = static_cast<float>(platform::random(17) + 3);
        // Subtracted pass by pass, as one multiplication could round differently and the sizes are
        // compared exactly.
        for (int i = 0; i < passes; ++i) size -= 0.33333334f / 2;
        p.size = size;
        p.angle = static_cast<float>(platform::random(359));
        p.alpha = platform::random(100) + 150 - passes;
        expected.push_back(p);
      }
    }
    ASSERT_EQ(fresh.particleList.count(), expected.size());
    std::size_t i = 0;
    for (const Particle& p : fresh.particleList) {
      EXPECT_EQ(p.size, expected[i].size) << i;
      EXPECT_EQ(p.angle, expected[i].angle) << i;
      EXPECT_EQ(p.alpha, expected[i].alpha) << i;
      ++i;
      ++checked;
    }
  }
  EXPECT_GT(checked, 5);
}

TEST_F(Intro, ParticlesStartOnLitCellsOfTheirBlock) {
  // A first frame emits rarely, so look at many of them.
  int seen = 0;
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    headless::reset();
    GameState fresh;
    fresh.degToRad = g.degToRad;
    fresh.timeStep = 1;
    platform::seedRandom(seed);
    escapeInFrame(1);
    playIntro(fresh);
    for (const Particle& p : fresh.particleList) {
      ++seen;
      const int block = p.sprite == 31 ? 0 : p.sprite == 21 ? 1 : p.sprite == 41 ? 2 : -1;
      ASSERT_GE(block, 0) << "quad " << p.sprite;
      EXPECT_EQ(p.velocity, 990.0f);
      EXPECT_GE(p.size, 3.0f - 0.2f);
      EXPECT_LE(p.size, 20.0f - 0.1f);
      EXPECT_GE(p.alpha, 149);
      EXPECT_LE(p.alpha, 249);
      // Undo the one move of 99 pixels to find the cell it came from.
      const float x0 = p.x - std::cos(p.angle * fresh.degToRad) * 99.0f;
      const float y0 = p.y - std::sin(p.angle * fresh.degToRad) * 99.0f;
      // Cells lie 20 pixels apart, from column 11 and row 7, with a new block every 10 rows. A
      // start at (320, 380) in block 1 gives k = 16 - 11 = 5 and row = 19 - 7 - 10 = 2, which is
      // logo index (7 + 2) * 29 + 5 = 266.
      const int k = static_cast<int>(std::lround(x0 / 20.0f)) - 11;
      const int row = static_cast<int>(std::lround(y0 / 20.0f)) - 7 - 10 * block;
      ASSERT_TRUE(k >= 0 && k < 29 && row >= 0 && row < 7) << x0 << "," << y0;
      EXPECT_NEAR(x0, 20.0f * static_cast<float>(11 + k), 0.01f);
      EXPECT_NEAR(y0, 20.0f * static_cast<float>(7 + 10 * block + row), 0.01f);
      EXPECT_EQ(titleLogo[static_cast<std::size_t>((block * 7 + row) * 29 + k)], 8);
    }
  }
  EXPECT_GT(seen, 10);
}

TEST_F(Intro, OwnParticlePassMovesFadesAndRemoves) {
  struct Case {
    int quad;
    Particle start;
    int frames;  // frames in which it is drawn before it is removed
    int firstX, firstY, firstBox;
    int firstOpacity;  // round(velocity^-0.2 * alpha), give or take 1
  };
  // A pass moves a particle by a tenth of its velocity, takes 0.167 off its size and 1 off its
  // alpha, then draws it. Quad 901 goes from x 500 to 510 with size 9.83, so its corner is 500,
  // its box 20 and its opacity 100^-0.2 * 199 = 79. It ends at size 2 after 48 frames; 905 lasts
  // until its alpha reaches 63, after 87.
  const Case cases[] = {
      // angle 0 points right and 90 down in the intro.
      {901, {901, 10.0f, 500.0f, 400.0f, 100.0f, 0.0f, 200}, 48, 500, 390, 20, 79},
      {902, {902, 10.0f, 500.0f, 400.0f, 100.0f, 90.0f, 200}, 48, 490, 400, 20, 79},
      {903, {903, 10.0f, 500.0f, 400.0f, 100.0f, 180.0f, 200}, 48, 480, 390, 20, 79},
      {904, {904, 3.0f, 100.0f, 100.0f, 1.0f, 0.0f, 200}, 6, 97, 97, 6, 199},
      {905, {905, 20.0f, 100.0f, 100.0f, 1.0f, 0.0f, 150}, 87, 80, 80, 40, 149},
      {906, {906, 10.0f, 100.0f, 100.0f, 1000.0f, 0.0f, 200}, 48, 190, 90, 20, 50},
      {907, {907, 10.0f, 100.0f, 100.0f, 1.0f, 0.0f, 63}, 1, 90, 90, 20, 62},
  };
  for (const Case& c : cases) {
    makeQuad(c.quad);
    g.particleList.add(c.start);
  }
  escapeInFrame(120);
  playIntro(g);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quad);
    const std::vector<headless::LogEntry> draws = drawsOf(c.quad);
    ASSERT_EQ(static_cast<int>(draws.size()), c.frames);
    EXPECT_EQ(draws[0].x, c.firstX);
    EXPECT_EQ(draws[0].y, c.firstY);
    EXPECT_EQ(draws[0].w, c.firstBox);
    EXPECT_EQ(draws[0].h, c.firstBox);
    EXPECT_NEAR(draws[0].opacity, c.firstOpacity, 1);
  }
  for (const Particle& p : g.particleList) EXPECT_LT(p.sprite, 900) << "should be gone";
}

TEST_F(Intro, QuadIsTurnedByTheParticlesPosition) {
  makeQuad(909);
  // Velocity 1 and angle 0 shift x by a tenth and leave y alone. The turn is x * y; before the
  // move that would be 210, so the expected 211 shows that the move comes first.
  g.particleList.add(Particle{909, 10.0f, 30.0f, 7.0f, 1.0f, 0.0f, 200});
  escapeInFrame(1);
  playIntro(g);
  const std::vector<headless::LogEntry> draws = drawsOf(909);
  ASSERT_EQ(draws.size(), 1u);
  // x moved to 30.1 first; 30.1 * 7 = 210.7.
  EXPECT_EQ(draws[0].angle, 211);
}

}  // namespace
