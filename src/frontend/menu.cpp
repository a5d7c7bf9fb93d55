#include "frontend/menu.h"

#include <array>
#include <cmath>
#include <string>

#include "assets/text.h"
#include "core/game_rules.h"
#include "core/game_state.h"
#include "core/ids.h"
#include "core/level_layout.h"
#include "core/mode.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "core/texts.h"
#include "files/autosave.h"
#include "platform/platform.h"
#include "world/level.h"
#include "world/new_game.h"

namespace {

void click(const GameState& g) { playSound(g, clip::kClick); }

// Where a page stands on the screen. Its texts are centred on one column;
// the rows lie a hundred pixels apart, and the mouse finds a row in a box
// somewhat taller than its line of text, so the pointer need not be exact.
namespace layout {
constexpr int kCentreX = 512;
constexpr int kHeadingY = 90;
constexpr int kRuleY = 100;  // the underline beneath the heading
constexpr int kFirstRowY = 200;
constexpr int kRowPitch = 100;
constexpr int kBoxHalfWidth = 199;
constexpr int kBoxAbove = 9;    // the box reaches this far above the row's text
constexpr int kBoxBelow = 39;   // and this far below the text's top
constexpr int kRowMiddle = 15;  // half a line of text: the sparkles circle here
constexpr int kSparkleRadiusX = 200;
constexpr int kSparkleRadiusY = 40;
constexpr int kHelpX = 100;
constexpr int kHelpY = 300;
constexpr int kHelpPitch = 50;
constexpr int kFooterX = 750;
constexpr int kVersionY = 660;
constexpr int kCreditY = 700;

// The top of row r's text, rows counted from 1.
constexpr int rowTop(int row) { return kFirstRowY + kRowPitch * (row - 1); }
}  // namespace layout

bool insideRow(const GameState& g, int row) {
  using namespace layout;
  return kCentreX - kBoxHalfWidth <= g.cursorX && g.cursorX <= kCentreX + kBoxHalfWidth &&
         rowTop(row) - kBoxAbove <= g.cursorY && g.cursorY <= rowTop(row) + kBoxBelow;
}

void openPage(GameState& g, int page) {
  g.menuCode = page * 10 + 1;
  g.menuItem = 1;
}

void continueGame(GameState& g) {
  startPlaying(g);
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
    drawText(g, text(kLines[i]), layout::kHelpX,
             layout::kHelpY + layout::kHelpPitch * static_cast<int>(i), TextStyle::Left);
  }
}

// Six points of an ellipse around the highlighted row, in three pairs a
// degree apart; spawned four times so the ring looks dense.
// Sparkles are particles, so they take the game stream like any other.
void spawnSparkles(GameState& g) {
  static const std::array<int, 6> kOffsets{120, 240, 360, 121, 241, 361};
  for (int round = 0; round < 4; ++round) {
    for (int o : kOffsets) {
      int alpha = R(100) + 150;
      int size = R(7) + 3;
      float rad = static_cast<float>(g.spinAngle + o) * g.degToRad;
      int x = roundi(std::cos(rad) * float{layout::kSparkleRadiusX}) + layout::kCentreX;
      int y = layout::rowTop(g.menuItem) + layout::kRowMiddle +
              roundi(std::sin(rad) * float{layout::kSparkleRadiusY});
      AddParticle(g, sprite::kMenuSparkle, size, x, y, 0, 0, alpha);
    }
  }
}

}  // namespace

void endMenuClick(GameState& g) { g.menuClicked = 0; }

void hoverMenu(GameState& g) {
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
  using namespace layout;
  drawText(g, text(Text::Version), kFooterX, kVersionY, TextStyle::Centred);
  drawText(g, text(Text::Credit), kFooterX, kCreditY, TextStyle::Centred);

  int page = g.menuCode / 10;
  Page p = pageContents(g, page);
  drawText(g, p.heading, kCentreX, kHeadingY, TextStyle::Centred);
  drawText(g, p.rule, kCentreX, kRuleY, TextStyle::Centred);
  for (int r = 1; r <= p.rowCount; ++r) {
    drawText(g, p.rows[static_cast<std::size_t>(r - 1)], kCentreX, rowTop(r), TextStyle::Centred);
  }
  if (page == menu::kHelpPage) drawHelpLines(g);

  platform::beginBatch();
  platform::drawQuad(sprite::kPointer, g.cursorX, g.cursorY, 255);
  platform::endBatch();
}
