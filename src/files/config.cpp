#include "files/config.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/game_state.h"
#include "core/rules.h"
#include "platform/platform.h"

namespace {

const char* const kConfigFile = "TXT\\konfig.txt";

// Columns 41 to 45, blanks (and only blanks) trimmed at both ends.
int fieldValue(std::string_view line) {
  if (line.size() < 41) return 0;
  std::string_view field = line.substr(40, 5);
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  return laneNumber(field);
}

// Where one line sits in the file, by the same rules as the line reader:
// LF ends a line, so does NUL; a CR ends it and takes the next byte with it.
struct LineSpan {
  std::size_t begin = 0;
  std::size_t end = 0;  // behind the line's end bytes
  bool terminated = false;
  bool skipsPastEnd = false;  // a CR as the last byte: the skipped byte is missing
};

LineSpan spanAt(std::string_view bytes, std::size_t pos) {
  LineSpan span{pos, pos, false};
  while (span.end < bytes.size()) {
    char c = bytes[span.end++];
    if (c == '\n' || c == '\0') {
      span.terminated = true;
      return span;
    }
    if (c == '\r') {
      if (span.end < bytes.size())
        ++span.end;
      else
        span.skipsPastEnd = true;
      span.terminated = true;
      return span;
    }
  }
  return span;
}

std::string difficultyLine(int actionOdds) {
  switch (actionOdds) {
    case 14:
      return "Aktionenswahrscheinlichkeit 1 zu x    | 14    | 20";
    case 20:
      return "Aktionenswahrscheinlichkeit 1 zu x    | 20    | 20";
    case 30:
      return "Aktionenswahrscheinlichkeit 1 zu x    | 30    | 20";
    default:
      return "";  // a hand-edited difficulty stays as it was typed
  }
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
    LineSpan span = spanAt(old, pos);
    out.append(old.substr(span.begin, span.end - span.begin));
    if (span.end > span.begin) {
      lineOpen = !span.terminated;
      skipPending = span.skipsPastEnd;
    }
    pos = span.end;
  };
  auto putLine = [&](const std::string& text) {
    // An unfinished last line gets its line end first, so the new text
    // stands on a line of its own instead of being glued onto it.
    // A file ending in a lone CR gets the LF the reader will skip, or the
    // text would lose its first character.
    LineSpan span = spanAt(old, pos);
    if (span.begin == old.size() && lineOpen) out += "\r\n";
    if (span.begin == old.size() && skipPending) out += "\n";
    out += text;
    out += "\r\n";
    lineOpen = false;
    skipPending = false;
    pos = span.end;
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
  platform::File file = platform::openRead(kConfigFile);
  int values[9] = {};
  for (int line = 1; line <= 8; ++line) values[line] = fieldValue(platform::readLine(file));
  platform::closeFile(file);
  g.framesPerKm = values[1];
  g.actionOdds = values[2];
  g.particleDensity = values[3];
  g.soundOn = values[5];
  g.startLevel = values[7];
}

void writeConfig(const GameState& g) {
  std::string old;
  if (platform::fileExists(kConfigFile)) {
    platform::File file = platform::openRead(kConfigFile);
    bool readable = platform::isOpen(file);
    long size = platform::remainingBytes(file);
    platform::closeFile(file);
    // Never replace a file we could not read in full: the player's
    // settings are worth more than the two values we came to write.
    if (!readable) {
      platform::reportNotWritten(kConfigFile, "the old file cannot be read");
      return;
    }
    old = platform::readWholeFile(kConfigFile);
    if (size < 0 || old.size() != static_cast<std::size_t>(size)) {
      platform::reportNotWritten(kConfigFile, "the old file cannot be read in full");
      return;
    }
  }
  platform::replaceFile(kConfigFile, rewrittenConfig(old, g.actionOdds, g.startLevel));
}
