/*
 * Paints the level script and the end points of simulated flights into one picture and saves it as
 * a PNG. Script columns run along x and share one scale with the km of the flights, so a peak in
 * the lower chart lines up with the lane marks above it. The longest lane sets the width. Lanes,
 * marks and deaths are then painted in that order onto the same picture, later paint covering
 * earlier, and the result of the PNG write is handed back to the caller.
 */
#include "journey/map.h"

#include <algorithm>
#include <array>

#include "core/kinds.h"
#include "core/lane_spawns.h"
#include "journey/png.h"

namespace journey {

namespace {

constexpr int kColumnPx = 3;
constexpr int kLeft = 36;
constexpr int kTop = 24;
constexpr int kLaneH = 12;
constexpr int kHistH = 160;

// One colour per object lane, so a kind is recognisable along the way.
constexpr std::array<std::uint32_t, lane::kLastObject - lane::kFirstObject + 1> kObjectColours{
    0x9a8060, 0xb09070, 0xe04040, 0xff7030, 0xffd040, 0xc060ff, 0x40c0ff,
    0x4080ff, 0xff40c0, 0x40ff80, 0x80ffff, 0xff8080, 0xffffff, 0xc0a080};

// Zero means there is no bonus to draw: drawLanes tests the colour itself, so an effect given pure
// black would vanish from the map.
std::uint32_t bonusColour(int lane, char letter) {
  switch (kindRow(bonusKindAt(lane, letter)).effect) {
    case BonusEffect::Weapon:
      return 0xff3030;
    case BonusEffect::Card:
      return 0xffa020;
    case BonusEffect::Points:
      return 0xffff40;
    case BonusEffect::Shield:
      return 0x40ffff;
    case BonusEffect::RingBomb:
      return 0x40ff40;
    case BonusEffect::None:
      break;
  }
  return 0;
}

// Columns count from 1, so column 1 starts at x = 36 and column 10 at 36 + 9 * 3 = 63.
int colX(int col) { return kLeft + (col - 1) * kColumnPx; }
int laneY(int l) { return kTop + (l - 1) * kLaneH; }
constexpr int kLanesBottom = kTop + lane::kCount * kLaneH;
constexpr int kHistTop = kLanesBottom + 16;

// Lane labels and warp stretches behind everything, then what each column of
// each lane holds.
void drawLanes(Picture& pic, const Lanes& lanes, int columns) {
  for (int l = 1; l <= lane::kCount; ++l) pic.text(4, laneY(l) + 3, std::to_string(l), 0x808080);
  // A full pass of its own: the stripes span all lanes and would cover marks already drawn.
  for (int col = 1; col <= columns; ++col)
    if (laneChar(lanes, lane::kStarKind, col) == '0')
      pic.fill(colX(col), kTop, kColumnPx, kLanesBottom - kTop, 0x202060);

  for (int col = 1; col <= columns; ++col) {
    for (int l : {lane::kStarDensity, lane::kNebula}) {
      char c = laneChar(lanes, l, col);
      if (c >= '0' && c <= '9') {
        // Equal red, green and blue give a grey: '0' yields 40 + 9 * 12 = 148, '9' yields 40.
        int v = 40 + (9 - (c - '0')) * 12;
        pic.fill(colX(col), laneY(l) + 2, kColumnPx, kLaneH - 4,
                 static_cast<std::uint32_t>(v << 16 | v << 8 | v));
      }
    }
    // These marks are 5 px wide on a 3 px column, so they spill one pixel to each side and stand
    // out from the object marks.
    for (int l = lane::kWeaponOrCard; l <= lane::kRingBomb; ++l)
      if (std::uint32_t c = bonusColour(l, laneChar(lanes, l, col)))
        pic.fill(colX(col) - 1, laneY(l) + 1, kColumnPx + 2, kLaneH - 2, c);
    for (int l = lane::kFirstObject; l <= lane::kLastObject; ++l) {
      char c = laneChar(lanes, l, col);
      if (c < '0' || c > '9') continue;
      // 0 is one object a frame, 9 the rarest: brighter for more.
      int alpha = 255 - (c - '0') * 22;
      // Alpha runs from 255 for '0' down to 57 for '9', so even the rarest object leaves a visible
      // tint.
      pic.blend(colX(col), laneY(l) + 1, kColumnPx, kLaneH - 2,
                kObjectColours[static_cast<std::size_t>(l - lane::kFirstObject)], alpha);
    }
  }
}

// Cards, level starts and km ticks.
void drawMarks(Picture& pic, const Lanes& lanes, int columns) {
  for (const Card& c : cards(lanes)) {
    pic.fill(colX(c.column), laneY(lane::kCard), 2 * kColumnPx, kLaneH, 0xffffff);
    pic.text(colX(c.column), kTop - 8, std::to_string(c.code), 0xffff80);
  }
  for (int level = 1; level <= kLevelCount; ++level) {
    int x = colX(levelFirstColumn(level));
    // The height cancels the raised start, so the line ends exactly at the bottom of the
    // histogram.
    pic.fill(x, kTop - 20, 1, kHistTop + kHistH - kTop + 20, 0x80ff80);
    pic.text(x + 3, 2, "L" + std::to_string(level), 0x80ff80, 2);
  }
  for (int km = 0; km <= columns; km += 10) {
    // There is no column 0, so the tick for km 0 sits on column 1.
    int x = colX(km == 0 ? 1 : km);
    pic.fill(x, kHistTop + kHistH + 2, 1, km % 50 == 0 ? 8 : 4, 0xa0a0a0);
    if (km % 50 == 0) pic.text(x - 4, kHistTop + kHistH + 12, std::to_string(km), 0xc0c0c0, 2);
  }
}

// Where flights ended, per km: the expert's in red, the novice's in blue,
// each scaled to its own busiest km.
void drawDeaths(Picture& pic, const std::vector<FlightResult>& runs, int columns) {
  // Indexed directly by km, 1 to columns. The spare slots also keep the vectors non-empty, which
  // max_element needs below.
  std::vector<int> expert(static_cast<std::size_t>(columns + 2)),
      novice(static_cast<std::size_t>(columns + 2));
  for (const FlightResult& r : runs) {
    if (r.finishedJourney || r.kmReached < 1 || r.kmReached > columns) continue;
    // The parked ship is a yardstick for the pilots, not a way to play.
    if (r.plan.skill == Skill::Parked) continue;
    (r.plan.skill == Skill::Expert ? expert : novice)[static_cast<std::size_t>(r.kmReached)]++;
  }
  pic.fill(kLeft, kHistTop, columns * kColumnPx, kHistH, 0x181820);
  // At least 1, so a chart without deaths does not divide by zero.
  int maxE = std::max(1, *std::max_element(expert.begin(), expert.end()));
  int maxN = std::max(1, *std::max_element(novice.begin(), novice.end()));
  int half = kHistH / 2;
  for (int col = 1; col <= columns; ++col) {
    // Each half is 80 px and the tallest bar 78. With 4 deaths at the busiest km, a single death
    // gives 78 / 4 = 19 px, rounded down.
    int he = expert[static_cast<std::size_t>(col)] * (half - 2) / maxE;
    int hn = novice[static_cast<std::size_t>(col)] * (half - 2) / maxN;
    // Expert bars grow up from the middle line, the others down from it.
    pic.fill(colX(col), kHistTop + half - he, kColumnPx, he, 0xff5050);
    pic.fill(colX(col), kHistTop + half, kColumnPx, hn, 0x5080ff);
  }
  pic.text(4, kHistTop + 4, "EXP", 0xff5050);
  pic.text(4, kHistTop + half + 4, "NOV", 0x5080ff);
}

}  // namespace

bool writeMap(const std::string& path, const Lanes& lanes, const std::vector<FlightResult>& runs) {
  int columns = 0;
  for (int l = 1; l <= lane::kCount; ++l)
    columns = std::max(columns, static_cast<int>(lanes[l].size()));
  Picture pic(kLeft + columns * kColumnPx + 8, kHistTop + kHistH + 40, 0x101018);
  drawLanes(pic, lanes, columns);
  drawMarks(pic, lanes, columns);
  drawDeaths(pic, runs, columns);
  return writePng(path, pic);
}

}  // namespace journey
