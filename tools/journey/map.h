// The level script as a picture: km along x, one row per lane with the
// objects and letters as coloured marks (brighter = more often), warp
// stretches, level starts and cards marked, and below them where the flights
// of a statistics run ended.
#pragma once

#include <string>
#include <vector>

#include "journey/flight.h"
#include "journey/level_file.h"

namespace journey {

bool writeMap(const std::string& path, const Lanes& lanes, const std::vector<FlightResult>& runs);

}  // namespace journey
