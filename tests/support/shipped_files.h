// The game's own data files as this source tree ships them, under data/, by
// their game names: readShipped(file::kConfig) is data/TXT/konfig.txt.
// Needs KX_SOURCE_DIR from the build.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "support/program_dir.h"

inline std::string shippedPath(const std::string& gameName) {
  return std::string(KX_SOURCE_DIR) + "/data/" + nativeGameName(gameName);
}

// "" when the file is missing.
inline std::string readShipped(const std::string& gameName) {
  std::ifstream in(shippedPath(gameName), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
