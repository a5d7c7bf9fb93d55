// The five spawn operations. Every argument is an integer in field order;
// float fields store the exact float of the integer given, so callers round
// computed positions and angles (roundi) before they spawn.
#pragma once

struct GameState;
struct Star;
struct WorldObject;
struct Shot;
struct ScorePopup;
struct Particle;
struct SpawnTemplate;

// Where something new enters: just past the right edge, spread over 200 px
// so that a wave does not arrive as a wall. Draws one R(200).
int spawnX(const GameState& g);

// base + R(spread); a spread of 0 is a fixed value and draws nothing.
int withSpread(int base, int spread);
// An object of `kind` and `size` at (x, y) made from template t, not yet in
// any list. Draws t's random terms in field order: velocity, heading,
// rotation, spin. The size is the caller's, who may have to draw the
// position between it and the rest.
WorldObject newObject(const SpawnTemplate& t, int kind, int size, int x, int y);

Star& AddStar(GameState& g, int sprite, int x, int y, int depth);
WorldObject& AddObject(GameState& g, int kind, int size, int energy, int x, int y, int velocity,
                       int heading, int rotation, int spin, int wobble, int alpha, int scoreValue);
Shot& AddShot(GameState& g, int sprite, int x, int y, int velocity, int heading, int age,
              int fadeEnd, int power, int hostile);
ScorePopup& AddPopup(GameState& g, int value, int x, int y, int alpha);
Particle& AddParticle(GameState& g, int sprite, int size, int x, int y, int velocity, int angle,
                      int alpha);
