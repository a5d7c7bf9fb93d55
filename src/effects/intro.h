#pragma once
#include <array>
struct GameState;
// The title lettering: 3 blocks x 7 rows x 29 columns, 8 lit and 1 dark.
extern const std::array<int, 3 * 7 * 29> titleLogo;
void playIntro(GameState& g);  // its own loop; returns when the intro is over
