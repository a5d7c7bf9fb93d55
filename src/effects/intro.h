#pragma once
struct GameState;
void playIntro(GameState& g);  // its own loop; returns when the intro is over
