#include "frontend/name_entry.h"

#include <string>

#include "assets/text.h"
#include "core/game_state.h"
#include "core/rules.h"
#include "platform/platform.h"

namespace {

constexpr int kBackKey = 14;
constexpr int kEnterKey = 28;
// Nineteen characters and the cursor, so the name field of the table always
// ends in a blank.
constexpr std::size_t kMaxNameWithCursor = 20;

void appendPadded(std::string& text, const std::string& value, std::size_t width) {
  text += value;
  if (value.size() < width) text.append(width - value.size(), ' ');
}

}  // namespace

void handleNameKeys(GameState& g) {
  if (g.gameOverPhase != 1) return;

  for (const KeyEntry& key : g.keyTable) {
    // Every key is asked each frame, even with a full name: a key left
    // unasked would keep its release and type itself after the next erase.
    if (!platform::keyReleased(key.scanCode)) continue;
    if (g.playerName.size() >= kMaxNameWithCursor) continue;
    if (!g.playerName.empty()) g.playerName.pop_back();
    g.playerName += key.character;
    g.playerName += '_';
  }

  if (platform::keyReleased(kBackKey)) {
    if (g.playerName.size() >= 2)
      g.playerName.resize(g.playerName.size() - 2);
    else
      g.playerName.clear();
    g.playerName += '_';
  }

  if (platform::keyReleased(kEnterKey)) g.gameOverPhase = 2;
}

void drawNameEntry(GameState& g) {
  if (g.gameOverPhase != 1) return;

  // The same columns as the table below it: "NAME: " is as wide as the rank
  // field, then name (with cursor), score and distance as in the file.
  std::string line = "NAME: ";
  appendPadded(line, g.playerName, 20);
  appendPadded(line, std::to_string(g.points), 10);
  appendPadded(line, std::to_string(wrapAdd(g.km, -20)), 5);
  drawText(g, line, 50, 100, 1);

  // Opened for update so that a missing table appears as an empty file; an
  // existing one is only read.
  platform::File table = platform::openUpdate("TXT\\HS.txt");
  for (int rank = 1; rank <= 10; ++rank) {
    std::string row;
    appendPadded(row, std::to_string(rank), 6);
    row += platform::readLine(table);
    drawText(g, row, 50, 150 + 50 * rank, 1);
  }
  platform::closeFile(table);
}
