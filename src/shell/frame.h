#pragma once
struct GameState;
void runFrame(GameState& g);      // one displayed frame, steps in fixed order
void runFrameLoop(GameState& g);  // until the quit action
