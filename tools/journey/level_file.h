// The level script as the tools see it: the 22 lanes read the way the game
// reads them, and the check that finds the mistakes a hand edit or a
// generator slip makes before a flight runs into them.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace journey {

inline constexpr int kLanes = 22;
// Lanes 1..22; [0] unused, like GameState::levelLanes.
using Lanes = std::array<std::string, kLanes + 1>;

// The first column each start level reads (the start table plus one).
inline constexpr std::array<int, 5> kLevelFirstColumn{21, 120, 195, 315, 414};
inline constexpr int kEndCardCode = 61;
inline constexpr int kCardColumns = 5;  // a card shows 500 frames, 5 km at 100 frames a km
inline constexpr int kMinCardGap = 6;
inline constexpr int kMaxKmWithoutBonus = 15;

// Splits file bytes into lanes with the game's line rules: LF, NUL or the
// end end a line; a CR ends it and swallows the byte after it.
Lanes lanesFromBytes(const std::string& bytes);
// False when the file cannot be read.
bool readLanesFile(const std::string& path, Lanes& lanes);

// The character at a 1-based column, blank past the end of the lane.
char laneChar(const Lanes& lanes, int lane, int column);
bool isObjectLane(int lane);
bool isBonusLane(int lane);

// A card code as the interpreter sees it at a column: the two characters
// there, or 0 when they are no code from 11 to 99.
int cardCodeAt(const Lanes& lanes, int column);

struct Card {
  int column;
  int code;
};
// Every code in lane 4 (first column of each pair).
std::vector<Card> cards(const Lanes& lanes);
// The column of the end card, or 0.
int endCardColumn(const Lanes& lanes);

// One line per problem; empty when the script is sound.
std::vector<std::string> checkLevel(const Lanes& lanes);

}  // namespace journey
