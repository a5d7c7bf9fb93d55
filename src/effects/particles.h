#pragma once
struct GameState;
// How the sparks of one walk move and burn down.
enum class Sparks {
  Flying,   // in a game: heading 0 points down the screen, full burn
  Hanging,  // behind the menu: in place, burning half as fast
  Logo,     // the intro: heading 0 points right, half burn, the fast ones dimmer
};
// Moves, burns down, draws and retires every particle, into the batch open
// now and with its blending as it stands.
void runParticles(GameState& g, Sparks sparks);
// The frame's pass: additive sparks in a batch of their own.
void runParticlePass(GameState& g, Sparks sparks);
void runPopupPass(GameState& g);
// Sparks and popups of a game that stands still, as the passes last drew
// them: nothing moves, burns down or goes.
void drawStillSparks(const GameState& g);
