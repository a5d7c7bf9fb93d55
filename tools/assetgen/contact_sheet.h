// One picture for reviewing the art at a glance: every sprite on grey with
// its number, and a playfield scene with every text style on it.
#pragma once

#include <vector>

#include "art.h"

namespace gen {

Image drawContactSheet(const std::vector<Picture>& pictures);

}  // namespace gen
