#pragma once
struct GameState;
void readConfig(GameState& g);         // "TXT\konfig.txt" into the configuration values
void writeConfig(const GameState& g);  // rewrites the difficulty and start-level lines
