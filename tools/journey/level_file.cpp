#include "journey/level_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace journey {

namespace {

// The card codes the title cards know.
const std::set<int> kKnownCards{11, 12, 13, 14, 21, 22, 23, 31, 32, 33, 41, 42, 43, 51, 52, 53, 61};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string describeColumns(const std::vector<int>& columns) {
  std::ostringstream out;
  for (std::size_t i = 0; i < columns.size() && i < 8; ++i) out << (i ? "," : "") << columns[i];
  if (columns.size() > 8) out << ",... (" << columns.size() << " columns)";
  return out.str();
}

// What may stand in a lane: lane 1 a star kind, lanes 2, 3 and 9..22 a digit
// or a blank, lane 4 digits and blanks, the bonus lanes their letter.
bool allowed(int lane, char c) {
  switch (lane) {
    case 1:
      return c >= '0' && c <= '7';
    case 4:
      return c == ' ' || isDigit(c);
    case 5:
      return c == ' ' || c == 'F' || c == 'O';
    case 6:
      return c == ' ' || c == 'G';
    case 7:
      return c == ' ' || c == 'S';
    case 8:
      return c == ' ' || c == 'C';
    default:
      return c == ' ' || isDigit(c);
  }
}

}  // namespace

Lanes lanesFromBytes(const std::string& bytes) {
  Lanes lanes;
  std::size_t pos = 0;
  for (int lane = 1; lane <= kLanes && pos < bytes.size(); ++lane) {
    std::string& line = lanes[lane];
    while (pos < bytes.size()) {
      char c = bytes[pos++];
      if (c == '\n' || c == '\0') break;
      if (c == '\r') {
        ++pos;  // the byte after a CR is skipped, LF or not
        break;
      }
      line.push_back(c);
    }
  }
  return lanes;
}

bool readLanesFile(const std::string& path, Lanes& lanes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  lanes = lanesFromBytes(bytes);
  return true;
}

char laneChar(const Lanes& lanes, int lane, int column) {
  const std::string& s = lanes[lane];
  if (column < 1 || static_cast<std::size_t>(column) > s.size()) return ' ';
  return s[column - 1];
}

bool isObjectLane(int lane) { return lane >= 9 && lane <= 22; }
bool isBonusLane(int lane) { return lane >= 5 && lane <= 8; }

int cardCodeAt(const Lanes& lanes, int column) {
  char a = laneChar(lanes, 4, column), b = laneChar(lanes, 4, column + 1);
  if (!isDigit(a) || !isDigit(b)) return 0;
  int v = (a - '0') * 10 + (b - '0');
  return v >= 11 && v <= 99 ? v : 0;
}

std::vector<Card> cards(const Lanes& lanes) {
  std::vector<Card> out;
  int width = static_cast<int>(lanes[4].size());
  for (int col = 1; col <= width; ++col) {
    int code = cardCodeAt(lanes, col);
    if (code == 0) continue;
    out.push_back({col, code});
    ++col;  // the pair's second digit starts no code of its own
  }
  return out;
}

int endCardColumn(const Lanes& lanes) {
  for (const Card& c : cards(lanes))
    if (c.code == kEndCardCode) return c.column;
  return 0;
}

std::vector<std::string> checkLevel(const Lanes& lanes) {
  std::vector<std::string> problems;
  auto report = [&](const std::string& text) { problems.push_back(text); };

  std::size_t longest = 0, shortest = lanes[1].size();
  for (int lane = 1; lane <= kLanes; ++lane) {
    longest = std::max(longest, lanes[lane].size());
    shortest = std::min(shortest, lanes[lane].size());
  }
  if (longest != shortest) {
    std::ostringstream out;
    out << "lanes of unequal length:";
    for (int lane = 1; lane <= kLanes; ++lane)
      if (lanes[lane].size() != longest) out << " lane " << lane << " has " << lanes[lane].size();
    out << " (longest " << longest << ")";
    report(out.str());
  }

  for (int lane = 1; lane <= kLanes; ++lane) {
    std::vector<int> bad;
    for (std::size_t i = 0; i < lanes[lane].size(); ++i)
      if (!allowed(lane, lanes[lane][i])) bad.push_back(static_cast<int>(i) + 1);
    if (!bad.empty())
      report("lane " + std::to_string(lane) + ": unknown code in columns " + describeColumns(bad));
  }

  std::vector<Card> all = cards(lanes);
  for (const Card& c : all)
    if (!kKnownCards.count(c.code))
      report("lane 4: code " + std::to_string(c.code) + " at column " + std::to_string(c.column) +
             " has no title card");
  for (std::size_t i = 1; i < all.size(); ++i)
    if (all[i].column - all[i - 1].column < kMinCardGap)
      report("cards " + std::to_string(all[i - 1].code) + " at " +
             std::to_string(all[i - 1].column) + " and " + std::to_string(all[i].code) + " at " +
             std::to_string(all[i].column) + " stand closer than " + std::to_string(kMinCardGap) +
             " columns: the later one is missed");

  for (int level = 1; level <= 5; ++level) {
    int first = kLevelFirstColumn[level - 1];
    if (cardCodeAt(lanes, first) != level * 10 + 1)
      report("level " + std::to_string(level) + " starts at column " + std::to_string(first) +
             " without its card " + std::to_string(level * 10 + 1));
  }

  int end = endCardColumn(lanes);
  if (end == 0) {
    report("no end card " + std::to_string(kEndCardCode));
    return problems;
  }

  // A player should meet a letter at least every so many kilometres.
  int lastBonus = kLevelFirstColumn[0] - 1;
  for (int col = kLevelFirstColumn[0]; col <= end; ++col) {
    bool bonus = false;
    for (int lane = 5; lane <= 8; ++lane) bonus = bonus || laneChar(lanes, lane, col) != ' ';
    if (!bonus && col < end) continue;
    if (col - lastBonus - 1 > kMaxKmWithoutBonus)
      report("columns " + std::to_string(lastBonus + 1) + " to " + std::to_string(col - 1) + ": " +
             std::to_string(col - lastBonus - 1) + " km without any bonus");
    lastBonus = col;
  }

  // From the end card on the journey ends in calm, and every lane must reach
  // past the card's last frame: an empty column spawns every object at once.
  int lastRead = end + kCardColumns;
  for (int lane = 1; lane <= kLanes; ++lane)
    if (static_cast<int>(lanes[lane].size()) < lastRead)
      report("lane " + std::to_string(lane) + " ends at column " +
             std::to_string(lanes[lane].size()) + ", before the end card's last column " +
             std::to_string(lastRead));
  std::vector<int> busy;
  for (int col = end; col <= lastRead; ++col)
    for (int lane = 9; lane <= kLanes; ++lane)
      if (laneChar(lanes, lane, col) != ' ' || static_cast<int>(lanes[lane].size()) < col) {
        busy.push_back(col);
        break;
      }
  if (!busy.empty())
    report("enemies from the end card (column " + std::to_string(end) + ") on, columns " +
           describeColumns(busy));
  return problems;
}

}  // namespace journey
