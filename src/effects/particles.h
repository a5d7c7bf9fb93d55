#pragma once
struct GameState;
void runParticlePass(GameState& g);
void runPopupPass(GameState& g);
