// How the level script is laid out and read: what each lane holds, where the
// five levels start, the title cards and the difficulty values. The game, the
// level tools and the tests all take these from here.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>

#include "core/texts.h"

// The 22 lanes (lines) of the level script; column c of a lane is kilometre c.
namespace lane {

inline constexpr int kStarKind = 1;      // a digit: which star pictures; 0 warps
inline constexpr int kStarDensity = 2;   // a digit: one star in d + 1 a frame
inline constexpr int kNebula = 3;        // a digit or blank
inline constexpr int kNebulaOdds = 5;    // digit d: one nebula in d + 6 a frame
inline constexpr int kCard = 4;          // two-digit title card codes
inline constexpr int kWeaponOrCard = 5;  // "F" weapon bonus, "O" turning card
inline constexpr int kPoints = 6;        // "G"
inline constexpr int kShield = 7;        // "S"
inline constexpr int kRingBomb = 8;      // "C"
// Lanes 9..22 each spawn one kind of opponent (see core/lane_spawns.h).
inline constexpr int kFirstObject = 9;
inline constexpr int kCarrier = 19;          // comes half as often again as its digit says
inline constexpr double kCarrierOdds = 1.5;  // times the odds its digit gives
inline constexpr int kMenuSphere = 21;
inline constexpr int kLastObject = 22;
inline constexpr int kCount = 22;

constexpr bool isObjectLane(int l) { return l >= kFirstObject && l <= kLastObject; }

}  // namespace lane

// The kilometre each start level begins at; the first column it reads is the
// next one. A new game starts at the first level's, so the journey's shown
// kilometres count from there.
inline constexpr std::array<int, 5> levelStartKm{20, 119, 194, 314, 413};
inline constexpr int kLevelCount = static_cast<int>(levelStartKm.size());
// Where every reset leaves the journey, and the zero of the kilometres the
// player is shown.
inline constexpr int kFirstKm = levelStartKm[0];
constexpr int levelFirstColumn(int level) {
  return levelStartKm[static_cast<std::size_t>(level - 1)] + 1;
}

// Title cards: a two-digit code in lane 4 shows a heading and a subtitle for
// a fixed number of frames; the end card closes the journey.
namespace card {

inline constexpr int kFirstCode = 11;
inline constexpr int kLastCode = 99;
inline constexpr int kEnd = 61;
inline constexpr int kFrames = 500;

}  // namespace card

struct TitleCard {
  int code = 0;
  Text heading;
  Text subtitle;
};
// The cards the game knows; a code in range without a card shows nothing.
std::span<const TitleCard> titleCards();
const TitleCard* findCard(int code);

// The difficulty values (`actionOdds`: one spawn in digit * odds + 1) in the
// order the options row steps through them, with the menu's names.
struct Difficulty {
  int actionOdds;
  const char* name;  // the German grade, as the level tools print it
  Text row;          // the options row that names it
};
inline constexpr std::array<Difficulty, 3> kDifficulties{{
    {14, "SCHWER", Text::SkillHard},
    {30, "EINFACH", Text::SkillEasy},
    {20, "MITTEL", Text::SkillMedium},
}};
inline constexpr int kEasyOdds = 30;
inline constexpr int kMediumOdds = 20;
inline constexpr int kHardOdds = 14;
// The difficulty with these odds, or nullptr for a value no row has.
const Difficulty* findDifficulty(int actionOdds);
