#include "files/high_scores.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/file_names.h"
#include "core/game_rules.h"
#include "core/game_state.h"
#include "core/rules.h"
#include "platform/files.h"

namespace {

std::string entryLine(const GameState& g) {
  std::string name = g.playerName;
  if (!name.empty()) name.pop_back();  // the input cursor
  return scoreRow(name, g.points, journeyKm(g));
}

// The key is columns 20 to 27, so it also sees the blank that ends the name
// field and at most seven digits of the score.
int lineScore(const std::string& line) {
  if (line.empty()) return -1;
  std::string_view key;
  if (line.size() > 19) key = std::string_view(line).substr(19, 8);
  while (!key.empty() && key.front() == ' ') key.remove_prefix(1);
  while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
  return laneNumber(key);
}

// The table as it stands, up to its first empty line. False when the file is
// there but could not be read: then nothing may be written over it.
bool readTable(std::vector<std::string>& lines) {
  platform::File f = platform::openRead(file::kHighScores);
  if (!platform::isOpen(f)) return !platform::fileExists(file::kHighScores);
  bool readable = true;
  for (;;) {
    std::string line = platform::readLine(f);
    if (platform::readError(f)) {
      readable = false;
      break;
    }
    if (line.empty()) break;
    lines.push_back(std::move(line));
  }
  platform::closeFile(f);
  return readable;
}

}  // namespace

void appendField(std::string& line, std::string_view value, std::size_t width) {
  line += value;
  if (value.size() < width) line.append(width - value.size(), ' ');
}

std::string scoreRow(std::string_view name, int points, int km) {
  std::string line;
  appendField(line, name, 20);
  appendField(line, std::to_string(points), 10);
  appendField(line, std::to_string(km), 5);
  return line;
}

std::vector<std::string> highScoreLines(int count) {
  std::vector<std::string> lines;
  platform::File table = platform::openUpdate(file::kHighScores);
  for (int i = 0; i < count; ++i) lines.push_back(platform::readLine(table));
  platform::closeFile(table);
  return lines;
}

namespace {

// The new table with the entry at its place: the old lines before the first
// one that scores lower, the entry, the rest, and the closing empty line.
std::string tableWith(const std::vector<std::string>& old, const std::string& entry, int points) {
  std::string bytes;
  bool inserted = false;
  for (const std::string& line : old) {
    if (!inserted && lineScore(line) < points) {
      bytes += entry + "\r\n";
      inserted = true;
    }
    bytes += line + "\r\n";
  }
  if (!inserted) bytes += entry + "\r\n";
  bytes += "\r\n";
  return bytes;
}

}  // namespace

void commitHighScore(const GameState& g) {
  // The new table lands first and only then does the save go: a crash in
  // between leaves the result in the table or the game still to be
  // continued, never neither.
  std::vector<std::string> old;
  if (readTable(old))
    platform::replaceFile(file::kHighScores, tableWith(old, entryLine(g), g.points));
  else
    platform::reportNotWritten(file::kHighScores, "the old table could not be read");

  // A finished game can no longer be continued, whether or not its result
  // made it into the table: otherwise it could be played to the end once
  // more. A save that stays is said.
  const platform::Deletion save = platform::deleteFile(file::kAutosave);
  if (save.outcome == platform::Deletion::Outcome::Failed)
    platform::reportNotDeleted(file::kAutosave, save.reason);
  // Left behind by an older build that rebuilt the table through a copy.
  platform::deleteFile(file::kOldHighScoreCopy);
}
