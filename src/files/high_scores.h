#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>
struct GameState;
// Enters playerName and points into "TXT\HS.txt"; once the new table is in
// place, deletes the autosave.
void commitHighScore(const GameState& g);
// The table's first `count` lines as they stand, "" for each it lacks (an
// empty line inside the table is shown as one). Opened for update, so a
// missing table appears as an empty file from then on.
std::vector<std::string> highScoreLines(int count);

// A field filled with blanks up to its width; a longer value is written whole
// and pushes the following fields to the right.
void appendField(std::string& line, std::string_view value, std::size_t width);
// The columns of a table line: name, score and kilometres. Name entry shows
// its line in the same columns, so it stands aligned above the table.
std::string scoreRow(std::string_view name, int points, int km);
