#include "files/config.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/file_names.h"
#include "core/game_state.h"
#include "core/level_layout.h"
#include "core/rules.h"
#include "platform/platform.h"

namespace {

// Columns 41 to 45, blanks (and only blanks) trimmed at both ends.
int fieldValue(std::string_view line) {
  if (line.size() < 41) return 0;
  std::string_view field = line.substr(40, 5);
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  return laneNumber(field);
}

std::string difficultyLine(int actionOdds) {
  // A hand-edited difficulty stays as it was typed.
  if (findDifficulty(actionOdds) == nullptr) return "";
  return "Aktionenswahrscheinlichkeit 1 zu x    | " + std::to_string(actionOdds) + "    | 20";
}

std::string startLevelLine(int startLevel) {
  return "Start-Level                           | " + std::to_string(startLevel) + "     | 1";
}

// The new file is what the old in-place rewrite would leave: walk over the
// lines as the reader sees them, put the difficulty text in place of line 2
// and the start-level text in place of line 7, keep every other byte. A line
// of another length is replaced whole rather than overwritten into the next
// one, and lines the file does not have are appended where reading ended.
std::string rewrittenConfig(std::string_view old, int actionOdds, int startLevel) {
  std::string out;
  std::size_t pos = 0;
  bool lineOpen = false;     // the bytes kept so far end inside a line
  bool skipPending = false;  // ... or in a CR whose skipped byte is still to come
  auto keepLine = [&] {
    platform::LineSpan span = platform::lineAt(old, pos);
    out.append(old.substr(span.begin, span.next - span.begin));
    if (span.next > span.begin) {
      lineOpen = !span.terminated;
      skipPending = span.skipsPastEnd;
    }
    pos = span.next;
  };
  auto putLine = [&](const std::string& text) {
    // An unfinished last line gets its line end first, so the new text
    // stands on a line of its own instead of being glued onto it.
    // A file ending in a lone CR gets the LF the reader will skip, or the
    // text would lose its first character.
    platform::LineSpan span = platform::lineAt(old, pos);
    if (span.begin == old.size() && lineOpen) out += "\r\n";
    if (span.begin == old.size() && skipPending) out += "\n";
    out += text;
    out += "\r\n";
    lineOpen = false;
    skipPending = false;
    pos = span.next;
  };

  keepLine();
  std::string line2 = difficultyLine(actionOdds);
  if (line2.empty())
    keepLine();
  else
    putLine(line2);
  for (int line = 3; line <= 6; ++line) keepLine();
  putLine(startLevelLine(startLevel));
  out.append(old.substr(pos));
  return out;
}

}  // namespace

void readConfig(GameState& g) {
  platform::File config = platform::openRead(file::kConfig);
  int values[9] = {};
  for (int line = 1; line <= 8; ++line) values[line] = fieldValue(platform::readLine(config));
  platform::closeFile(config);
  g.framesPerKm = values[1];
  g.actionOdds = values[2];
  g.particleDensity = values[3];
  g.soundOn = values[5];
  g.startLevel = values[7];
}

void writeConfig(const GameState& g) {
  std::string old;
  if (platform::fileExists(file::kConfig)) {
    platform::File config = platform::openRead(file::kConfig);
    bool readable = platform::isOpen(config);
    long size = platform::remainingBytes(config);
    platform::closeFile(config);
    // Never replace a file we could not read in full: the player's
    // settings are worth more than the two values we came to write.
    if (!readable) {
      platform::reportNotWritten(file::kConfig, "the old file cannot be read");
      return;
    }
    old = platform::readWholeFile(file::kConfig);
    if (size < 0 || old.size() != static_cast<std::size_t>(size)) {
      platform::reportNotWritten(file::kConfig, "the old file cannot be read in full");
      return;
    }
  }
  platform::replaceFile(file::kConfig, rewrittenConfig(old, g.actionOdds, g.startLevel));
}
