// Rules of play that several subsystems apply to the same state and must
// apply the same way.
#pragma once

struct GameState;
struct WorldObject;

// The height at which an object is drawn, hit and touched: its y swayed by
// its wobble amplitude along the shared rotation phase.
float wobbleY(const GameState& g, const WorldObject& o);

// The kilometres shown to the player (heads-up display, name entry, the
// high-score table): counted from the first level's start, whatever level
// the game began at.
int journeyKm(const GameState& g);

// Plays a clip when sound is on.
void playSound(const GameState& g, int clip);
