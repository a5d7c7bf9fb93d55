#include "frontend/menu.h"

#include <array>
#include <cmath>
#include <string>

#include "assets/text.h"
#include "core/game_rules.h"
#include "core/game_state.h"
#include "core/ids.h"
#include "core/level_layout.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "core/texts.h"
#include "files/autosave.h"
#include "platform/platform.h"
#include "world/level.h"
#include "world/new_game.h"

namespace {

void click(const GameState& g) { playSound(g, clip::kClick); }

bool insideRow(const GameState& g, int row) {
  return 313 <= g.cursorX && g.cursorX <= 711 && row * 100 + 91 <= g.cursorY &&
         g.cursorY <= row * 100 + 139;
}

void openPage(GameState& g, int page) {
  g.menuCode = page * 10 + 1;
  g.menuItem = 1;
}

void continueGame(GameState& g) {
  g.inGame = 1;
  clearWorld(g);
  loadGame(g);
}

// Round the table's rows; a value no row has (a hand-edited file) goes to
// the first.
void stepDifficulty(GameState& g) {
  const Difficulty* d = findDifficulty(g.actionOdds);
  std::size_t next = 0;
  if (d != nullptr)
    next = (static_cast<std::size_t>(d - kDifficulties.data()) + 1) % kDifficulties.size();
  g.actionOdds = kDifficulties[next].actionOdds;
}

void stepStartLevel(GameState& g) {
  g.startLevel = wrapAdd(g.startLevel, 1);
  // Past level 5, and from any value a hand-edited file left, round to 1:
  // the weapon follows the level and must stay within its 15 steps.
  if (g.startLevel < 1 || g.startLevel > 5) g.startLevel = 1;
  g.weapon = g.startLevel * 20;
}

void runAction(GameState& g) {
  switch (g.menuCode) {
    case menu::kPlay:
      openPage(g, menu::kPlayPage);
      break;
    case menu::kOptions:
      openPage(g, menu::kOptionsPage);
      break;
    case menu::kHelp:
      openPage(g, menu::kHelpPage);
      break;
    case menu::kQuit:
      g.quitRequested = true;
      break;
    case menu::kNewGame:
      startNewGame(g, g.startLevel);
      break;
    case menu::kContinue:
      continueGame(g);
      break;
    case menu::kPlayBack:
    case menu::kOptionsBack:
    case menu::kHelpBack:
      openPage(g, menu::kMainPage);
      break;
    case menu::kDifficulty:
      stepDifficulty(g);
      break;
    case menu::kStartLevel:
      stepStartLevel(g);
      break;
    default:
      break;
  }
}

std::string difficultyText(int actionOdds) {
  const Difficulty* d = findDifficulty(actionOdds);
  return d == nullptr ? "" : text(d->row);
}

struct Page {
  std::string heading;
  std::string rule;
  std::array<std::string, 4> rows;
  int rowCount;
};

Page pageContents(const GameState& g, int page) {
  using enum Text;
  switch (page) {
    case menu::kMainPage:
      return {text(MainHeading),
              std::string(22, '_'),
              {text(Play), text(Options), text(Help), text(Quit)},
              4};
    case menu::kPlayPage:
      return {text(PlayHeading),
              std::string(14, '_'),
              {text(NewGame), text(Continue), text(Back), ""},
              3};
    case menu::kOptionsPage:
      return {text(OptionsHeading),
              std::string(14, '_'),
              {difficultyText(g.actionOdds), text(StartLevel) + std::to_string(g.startLevel),
               text(Back), ""},
              3};
    case menu::kHelpPage:
      return {text(HelpHeading), std::string(11, '_'), {text(Back), "", "", ""}, 1};
    default:
      return {"", "", {"", "", "", ""}, 0};
  }
}

void drawHelpLines(const GameState& g) {
  using enum Text;
  static constexpr std::array<Text, 8> kLines{HelpLine1, HelpLine2, HelpLine3, HelpLine4,
                                              HelpLine5, HelpLine6, HelpLine7, HelpLine8};
  for (std::size_t i = 0; i < kLines.size(); ++i) {
    drawText(g, text(kLines[i]), 100, 300 + 50 * static_cast<int>(i), 1);
  }
}

// Six points of an ellipse around the highlighted row, in three pairs a
// degree apart; spawned four times so the ring looks dense.
void spawnSparkles(GameState& g) {
  static const std::array<int, 6> kOffsets{120, 240, 360, 121, 241, 361};
  for (int round = 0; round < 4; ++round) {
    for (int o : kOffsets) {
      int alpha = R(100) + 150;
      int size = R(7) + 3;
      float rad = static_cast<float>(g.spinAngle + o) * g.degToRad;
      int x = roundi(std::cos(rad) * 200.0f) + 512;
      int y = g.menuItem * 100 + roundi(std::sin(rad) * 40.0f) + 115;
      AddParticle(g, sprite::kMenuSparkle, size, x, y, 0, 0, alpha);
    }
  }
}

}  // namespace

void hoverMenu(GameState& g) {
  // A click lasts one frame, whatever the mode.
  g.menuClicked = 0;
  if (modeOf(g) != Mode::Menu) return;
  g.previousMenuItem = g.menuItem;
  bool left = platform::mouseButton(1);
  for (int r = 1; r <= g.menuRowCount; ++r) {
    if (!insideRow(g, r)) continue;
    g.menuItem = r;
    g.menuCode = g.menuCode / 10 * 10 + r;
    // The latch is set only by a press that lands on a row, so a press
    // begun beside the rows still clicks when it slides onto one.
    if (left && g.menuButtonLatch == 0) {
      g.menuClicked = 1;
      g.menuButtonLatch = 1;
    }
  }
  if (g.menuItem != g.previousMenuItem) click(g);
  if (!left) g.menuButtonLatch = 0;
}

void handleMenuKeys(GameState& g) {
  // Every key is asked every frame: a key's release latch only moves when
  // that key is queried.
  bool up = platform::keyReleased(key::kUp);
  bool down = platform::keyReleased(key::kDown);
  bool enter = platform::keyReleased(key::kEnter);
  if (up && g.menuItem >= 2) {
    --g.menuItem;
    --g.menuCode;
    click(g);
  }
  if (down && g.menuItem < g.menuRowCount) {
    ++g.menuItem;
    ++g.menuCode;
    click(g);
  }
  if (enter || g.menuClicked == 1) {
    runAction(g);
    if (!g.quitRequested) click(g);
  }
}

// Half of everything beneath the menu shows through, as under a black veil
// at opacity 128. Blending is linear, so the layers drawn darkened give that
// picture without another pass over the whole screen, the most costly draw
// of the menu frame.
constexpr int kMenuVeilShade = 255 - 128;

void veilMenuBackground(const GameState& /*g*/) { platform::shadeDraws(kMenuVeilShade); }

void drawMenuDimmer(const GameState& /*g*/) {
  // What comes after (sparks, popups, the menu's texts) lies over the veil.
  platform::shadeDraws(255);
}

void updateMenu(GameState& g) {
  // The rows of the page now shown are the ones the pointer and the arrow
  // keys can reach from the next frame on.
  g.menuRowCount = pageContents(g, g.menuCode / 10).rowCount;
  spawnSparkles(g);
}

void drawMenu(const GameState& g) {
  drawText(g, text(Text::Version), 750, 660, 4);
  drawText(g, text(Text::Credit), 750, 700, 4);

  int page = g.menuCode / 10;
  Page p = pageContents(g, page);
  drawText(g, p.heading, 512, 90, 4);
  drawText(g, p.rule, 512, 100, 4);
  for (int r = 0; r < p.rowCount; ++r) {
    drawText(g, p.rows[static_cast<std::size_t>(r)], 512, 200 + 100 * r, 4);
  }
  if (page == menu::kHelpPage) drawHelpLines(g);

  platform::beginBatch();
  platform::drawQuad(sprite::kPointer, g.cursorX, g.cursorY, 255);
  platform::endBatch();
}
