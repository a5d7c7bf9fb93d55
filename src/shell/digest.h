// A fingerprint of the whole game state in named parts, so that a replay
// that drifts from its recording says where: "ship" or "objects" rather than
// just "different". Values only, never addresses; programDir is left out
// because a playback runs in a folder of its own.
#pragma once

#include "platform/platform.h"

struct GameState;

platform::Digest digestOf(const GameState& g);
