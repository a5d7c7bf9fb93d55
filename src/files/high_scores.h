#pragma once
#include <cstddef>
#include <string>
#include <string_view>
struct GameState;
// Enters playerName and points into "TXT\HS.txt"; once the new table is in
// place, deletes the autosave.
void commitHighScore(const GameState& g);

// A field filled with blanks up to its width; a longer value is written whole
// and pushes the following fields to the right.
void appendField(std::string& line, std::string_view value, std::size_t width);
// The columns of a table line: name, score and kilometres. Name entry shows
// its line in the same columns, so it stands aligned above the table.
std::string scoreRow(std::string_view name, int points, int km);
