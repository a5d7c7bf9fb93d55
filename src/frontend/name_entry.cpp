#include "frontend/name_entry.h"

#include <string>

#include "assets/text.h"
#include "core/game_rules.h"
#include "core/game_state.h"
#include "core/ids.h"
#include "core/mode.h"
#include "core/rules.h"
#include "core/texts.h"
#include "files/high_scores.h"
#include "platform/platform.h"

namespace {

// Nineteen characters and the cursor, so the name field of the table always
// ends in a blank.
constexpr std::size_t kMaxNameWithCursor = 20;

}  // namespace

void handleNameKeys(GameState& g) {
  for (const KeyEntry& key : g.keyTable) {
    // Every key is asked each frame, even with a full name: a key left
    // unasked would keep its release and type itself after the next erase.
    if (!platform::keyReleased(key.scanCode)) continue;
    if (g.playerName.size() >= kMaxNameWithCursor) continue;
    if (!g.playerName.empty()) g.playerName.pop_back();
    g.playerName += key.character;
    g.playerName += '_';
  }

  if (platform::keyReleased(key::kBack)) {
    if (g.playerName.size() >= 2)
      g.playerName.resize(g.playerName.size() - 2);
    else
      g.playerName.clear();
    g.playerName += '_';
  }

  if (platform::keyReleased(key::kEnter)) commitResult(g);
}

void drawNameEntry(const GameState& g, std::span<const std::string> table) {
  // The label is as wide as the rank field, so name (with cursor), score and
  // distance stand in the table's columns.
  drawText(g, text(Text::NameLabel) + scoreRow(g.playerName, g.points, journeyKm(g)), 50, 100,
           TextStyle::Left);

  int rank = 0;
  for (const std::string& line : table) {
    ++rank;
    std::string row;
    appendField(row, std::to_string(rank), 6);
    row += line;
    drawText(g, row, 50, 150 + 50 * rank, TextStyle::Left);
  }
}
