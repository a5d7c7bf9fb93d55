/*
 * Splits a level script into lanes, reads single characters, title cards and the end card out of
 * them, and tests a script against the rules it must keep. checkLevel is the way in: it hands one
 * problem list to a row of small checks, and each appends its own lines to it. The checks on
 * bonuses and the ending measure from the end card, so they run only once its column is known.
 * Columns count from 1 while the strings count from 0, and laneChar bridges the two.
 */
#include "journey/level_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/lane_spawns.h"
#include "journey/flight.h"
#include "platform/files.h"

namespace journey {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Names at most eight columns and then the total: columns 1 to 9 read "1,2,3,4,5,6,7,8,... (9
// columns)".
std::string describeColumns(const std::vector<int>& columns) {
  std::ostringstream out;
  for (std::size_t i = 0; i < columns.size() && i < 8; ++i) out << (i ? "," : "") << columns[i];
  if (columns.size() > 8) out << ",... (" << columns.size() << " columns)";
  return out.str();
}

// What may stand in a lane: the star lane a star kind, the density, nebula,
// card and object lanes a digit or a blank, the bonus lanes their letter.
bool allowed(int l, char c) {
  switch (l) {
    // The one lane where a blank is refused, so a space here is reported as an unknown code.
    case lane::kStarKind:
      return c >= '0' && c <= '7';
    case lane::kWeaponOrCard:
    case lane::kPoints:
    case lane::kShield:
    case lane::kRingBomb:
      return c == ' ' || bonusKindAt(l, c) != 0;
    default:
      return c == ' ' || isDigit(c);
  }
}

}  // namespace

// Bytes that run out early leave the remaining lanes empty, and lines past the last lane are
// ignored. Neither is an error here; empty lanes beside filled ones come out in checkLengths.
Lanes lanesFromBytes(const std::string& bytes) {
  Lanes lanes;
  std::size_t pos = 0;
  for (int l = 1; l <= lane::kCount && pos < bytes.size(); ++l) {
    platform::LineSpan line = platform::lineAt(bytes, pos);
    lanes[l] = bytes.substr(line.begin, line.end - line.begin);
    pos = line.next;
  }
  return lanes;
}

bool readLanesFile(const std::string& path, Lanes& lanes) {
  // Binary mode keeps the line ends as they are in the file, so the line rule sees the real bytes.
  // An empty file still counts as read.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  lanes = lanesFromBytes(bytes);
  return true;
}

char laneChar(const Lanes& lanes, int lane, int column) {
  const std::string& s = lanes[lane];
  // Column 0 needs its own test: it would pass the size comparison and then index one before the
  // start.
  if (column < 1 || static_cast<std::size_t>(column) > s.size()) return ' ';
  return s[column - 1];
}

int cardCodeAt(const Lanes& lanes, int column) {
  char a = laneChar(lanes, lane::kCard, column), b = laneChar(lanes, lane::kCard, column + 1);
  // The sum below only holds for digits. A digit in the lane's last column is paired with a blank
  // and gives 0.
  if (!isDigit(a) || !isDigit(b)) return 0;
  int v = (a - '0') * 10 + (b - '0');
  return v >= card::kFirstCode && v <= card::kLastCode ? v : 0;
}

std::vector<Card> cards(const Lanes& lanes) {
  std::vector<Card> out;
  int width = static_cast<int>(lanes[lane::kCard].size());
  for (int col = 1; col <= width; ++col) {
    int code = cardCodeAt(lanes, col);
    // A pair that is no code moves on by a single column, so its second digit can still begin one.
    if (code == 0) continue;
    out.push_back({col, code});
    ++col;  // the pair's second digit starts no code of its own
  }
  return out;
}

// The first end card counts, later ones are ignored. Columns start at 1, so 0 is free to mean
// none.
int endCardColumn(const Lanes& lanes) {
  for (const Card& c : cards(lanes))
    if (c.code == card::kEnd) return c.column;
  return 0;
}

namespace {

using Problems = std::vector<std::string>;

void checkLengths(const Lanes& lanes, Problems& problems) {
  // The shortest starts from a real lane; starting from 0 it would never equal the longest.
  std::size_t longest = 0, shortest = lanes[1].size();
  for (int l = 1; l <= lane::kCount; ++l) {
    longest = std::max(longest, lanes[l].size());
    shortest = std::min(shortest, lanes[l].size());
  }
  if (longest == shortest) return;
  std::ostringstream out;
  out << "lanes of unequal length:";
  for (int l = 1; l <= lane::kCount; ++l)
    if (lanes[l].size() != longest) out << " lane " << l << " has " << lanes[l].size();
  out << " (longest " << longest << ")";
  problems.push_back(out.str());
}

void checkCodes(const Lanes& lanes, Problems& problems) {
  for (int l = 1; l <= lane::kCount; ++l) {
    // Gathered lane by lane, so a lane full of bad codes still makes a single problem line.
    std::vector<int> bad;
    for (std::size_t i = 0; i < lanes[l].size(); ++i)
      if (!allowed(l, lanes[l][i])) bad.push_back(static_cast<int>(i) + 1);
    if (!bad.empty())
      problems.push_back("lane " + std::to_string(l) + ": unknown code in columns " +
                         describeColumns(bad));
  }
}

void checkCards(const Lanes& lanes, Problems& problems) {
  std::vector<Card> all = cards(lanes);
  for (const Card& c : all)
    if (findCard(c.code) == nullptr)
      problems.push_back("lane " + std::to_string(lane::kCard) + ": code " +
                         std::to_string(c.code) + " at column " + std::to_string(c.column) +
                         " has no title card");
  // The distance runs between the first columns of neighbours: with a gap of 6, cards at 40 and 46
  // pass, while 40 and 45 are reported.
  for (std::size_t i = 1; i < all.size(); ++i)
    if (all[i].column - all[i - 1].column < kMinCardGap)
      problems.push_back("cards " + std::to_string(all[i - 1].code) + " at " +
                         std::to_string(all[i - 1].column) + " and " + std::to_string(all[i].code) +
                         " at " + std::to_string(all[i].column) + " stand closer than " +
                         std::to_string(kMinCardGap) + " columns: the later one is missed");
  for (int level = 1; level <= kLevelCount; ++level) {
    int first = levelFirstColumn(level);
    // A level's opening card is ten times its number plus one, so level 3 must have 31 exactly at
    // its first column.
    if (cardCodeAt(lanes, first) != level * 10 + 1)
      problems.push_back("level " + std::to_string(level) + " starts at column " +
                         std::to_string(first) + " without its card " +
                         std::to_string(level * 10 + 1));
  }
}

// A player should meet a letter at least every so many kilometres.
void checkBonusGaps(const Lanes& lanes, int end, Problems& problems) {
  int lastBonus = levelStartKm[0];
  for (int col = levelFirstColumn(1); col <= end; ++col) {
    bool bonus = false;
    // Relies on the bonus lanes having consecutive numbers. Whatever is not blank counts as a
    // bonus, even a code that checkCodes refuses.
    for (int l = lane::kWeaponOrCard; l <= lane::kRingBomb; ++l)
      bonus = bonus || laneChar(lanes, l, col) != ' ';
    // The end column goes through without a bonus too, or the stretch before the end card would go
    // unmeasured.
    if (!bonus && col < end) continue;
    if (col - lastBonus - 1 > kMaxKmWithoutBonus)
      problems.push_back("columns " + std::to_string(lastBonus + 1) + " to " +
                         std::to_string(col - 1) + ": " + std::to_string(col - lastBonus - 1) +
                         " km without any bonus");
    lastBonus = col;
  }
}

// From the end card on the journey ends in calm, and every lane must reach
// past the card's last frame: an empty column spawns every object at once.
void checkEnding(const Lanes& lanes, int end, Problems& problems) {
  int lastRead = end + kCardColumns;
  for (int l = 1; l <= lane::kCount; ++l)
    if (static_cast<int>(lanes[l].size()) < lastRead)
      problems.push_back("lane " + std::to_string(l) + " ends at column " +
                         std::to_string(lanes[l].size()) + ", before the end card's last column " +
                         std::to_string(lastRead));
  std::vector<int> busy;
  // Both ends are included. laneChar gives a blank past a lane's end, so the length is tested
  // separately to count such a column as busy.
  for (int col = end; col <= lastRead; ++col)
    for (int l = lane::kFirstObject; l <= lane::kLastObject; ++l)
      if (laneChar(lanes, l, col) != ' ' || static_cast<int>(lanes[l].size()) < col) {
        busy.push_back(col);
        break;
      }
  if (!busy.empty())
    problems.push_back("enemies from the end card (column " + std::to_string(end) +
                       ") on, columns " + describeColumns(busy));
}

// The calm at the end holds by construction, whatever the seed: what
// fires comes early enough to have left by the end card, and what homes or
// launches, which can circle the ship for as long as it lives, stays out of
// the last level, behind the warp that throws it off.
void checkCalmEnd(const Lanes& lanes, int end, Problems& problems) {
  int lastLevel = levelFirstColumn(kLevelCount);
  for (int l = lane::kFirstObject; l <= lane::kLastObject; ++l) {
    const KindRow& row = kindRow(laneSpawn(l).kind);
    if (!restless(row.kind)) continue;
    // A restless kind that neither homes nor launches can only be here because it fires, and gets
    // the shorter ban.
    bool hunts = row.turnRate != 0 || row.launches;
    std::vector<int> late;
    // With the end card at 400 a gunner is barred from columns 382 to 399, a hunter from the whole
    // last level. The end column itself belongs to checkEnding.
    for (int col = hunts ? lastLevel : end - kCalmKms; col < end; ++col)
      if (laneChar(lanes, l, col) != ' ') late.push_back(col);
    if (!late.empty())
      problems.push_back("lane " + std::to_string(l) + " (" + row.name + ") " +
                         (hunts ? "in the last level" : "too close to the end card") +
                         ", columns " + describeColumns(late));
  }
}

}  // namespace

std::vector<std::string> checkLevel(const Lanes& lanes) {
  Problems problems;
  checkLengths(lanes, problems);
  checkCodes(lanes, problems);
  checkCards(lanes, problems);
  int end = endCardColumn(lanes);
  if (end == 0) {
    problems.push_back("no end card " + std::to_string(card::kEnd));
    // The remaining checks have no column to measure from, but the problems found so far are still
    // returned.
    return problems;
  }
  checkBonusGaps(lanes, end, problems);
  checkEnding(lanes, end, problems);
  checkCalmEnd(lanes, end, problems);
  return problems;
}

}  // namespace journey
