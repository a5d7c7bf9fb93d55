#pragma once
struct GameState;
// Runs start-up up to the frame loop. False when a service check, the
// screen or the pictures failed: the box was shown and the process ends
// with a failure.
bool startup(GameState& g);
// Initial values of a fresh game (also used by tests).
void setInitialState(GameState& g);
void shutdown(GameState& g);  // rewrites the configuration, releases services
