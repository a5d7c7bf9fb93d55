#include "effects/intro.h"

#include <string_view>

#include "core/game_state.h"
#include "core/ids.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "effects/particles.h"
#include "platform/platform.h"

namespace {

constexpr int kBlocks = 3;
constexpr int kRows = 7;
constexpr int kColumns = 29;
constexpr int kLit = 8;
constexpr int kDark = 1;

// Drawn here as it shows on screen, '#' lit. Two-cell strokes keep the
// letters readable while the cloud is still sparse.
constexpr std::string_view kLettering[kBlocks][kRows] = {
    {
        ".##...##...#######...##......",
        ".##..##....##........##......",
        ".##.##.....##........##......",
        ".####......######....##......",
        ".##.##.....##........##......",
        ".##..##....##........##......",
        ".##...##...#######...#######.",
    },
    {
        ".#####......#####....######..",
        ".##..##....##...##...##...##.",
        ".##...##...##...##...##...##.",
        ".##...##...##...##...######..",
        ".##...##...##...##...##.##...",
        ".##..##....##...##...##..##..",
        ".#####......#####....##...##.",
    },
    {
        "........###.....##...##......",
        ".......##.##.....##.##.......",
        "......##...##.....###........",
        "......##...##......#.........",
        "......#######.....###........",
        "......##...##....##.##.......",
        "......##...##...##...##......",
    },
};

constexpr std::array<int, kBlocks * kRows * kColumns> buildLogo() {
  std::array<int, kBlocks * kRows * kColumns> cells{};
  for (int b = 0; b < kBlocks; ++b)
    for (int r = 0; r < kRows; ++r)
      for (int k = 0; k < kColumns; ++k) {
        const std::string_view row = kLettering[b][r];
        const bool lit = k < static_cast<int>(row.size()) && row[k] == '#';
        cells[(b * kRows + r) * kColumns + k] = lit ? kLit : kDark;
      }
  return cells;
}

// One particle quad per line of lettering, top to bottom.
constexpr int kBlockQuad[kBlocks] = {sprite::kBlueSparks, sprite::kRedSparks,
                                     sprite::kVioletSparks};

void emitFromLogo(GameState& g) {
  const int velocity = roundi(g.logoZoom);
  for (int b = 0; b < kBlocks; ++b)
    for (int r = 0; r < kRows; ++r)
      for (int k = 0; k < kColumns; ++k) {
        if (titleLogo[(b * kRows + r) * kColumns + k] != kLit) continue;
        if (R(velocity + 3) != 0) continue;
        // Drawn one after the other: the order of the draws is part of what
        // a seeded run reproduces.
        const int size = R(17) + 3;
        const int angle = R(359);
        const int alpha = R(100) + 150;
        AddParticle(g, kBlockQuad[b], size, 20 * (11 + k), 20 * (7 + 10 * b + r), velocity, angle,
                    alpha);
      }
}

}  // namespace

const std::array<int, 3 * 7 * 29> titleLogo = buildLogo();

void playIntro(GameState& g) {
  g.logoZoom = 1000.0f;
  g.logoZoomFactor = 0.99f;
  g.logoHoldCount = 0;

  for (;;) {
    platform::pause(5);

    // Shrink, hold for 201 frames just under 2, then grow back past 1000.
    g.logoZoom = g.logoZoom * g.logoZoomFactor;
    if (g.logoZoom < 2.0f && g.logoHoldCount <= 200) {
      g.logoZoomFactor = 1.0f;
      g.logoHoldCount += 1;
    }
    if (g.logoHoldCount > 200) g.logoZoomFactor = 1.01f;

    emitFromLogo(g);

    platform::flip();
    platform::clearScreen();
    platform::beginBatch();
    platform::setBlend(platform::Blend::Additive);
    {
      // The cloud was drawn from the game stream as it was emitted; moving
      // and drawing it takes nothing more.
      DrawingOnly drawing;
      runParticles(g, Sparks::Logo);
    }
    platform::endBatch();

    platform::pollInput();
    if (platform::keyReleased(key::kEscape)) return;
    // A closed window should not have to sit through the rest of the intro;
    // the frame loop then quits as it does for any close.
    if (platform::quitRequested()) return;
    if (g.logoZoom > 1000.0f) return;
  }
}
