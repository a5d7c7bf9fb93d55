#pragma once
struct GameState;
void readLevelScript(GameState& g);  // "TXT\LEVEL.txt" into levelLanes 1..22
