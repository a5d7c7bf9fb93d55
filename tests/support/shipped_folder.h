// A program folder for replays: the shipped configuration and level script of this
// source tree, and the build's pictures and sounds linked in, so that a
// recording made there plays back on any machine with the same build.
// Needs KX_SOURCE_DIR and KX_GAME_DIR from the build.
#pragma once

#include <filesystem>
#include <string>

#include "core/file_names.h"
#include "support/shipped_files.h"

inline void fillWithShippedGame(const std::string& folder) {
  namespace fs = std::filesystem;
  fs::create_directories(folder + "/TXT");
  for (const char* name : {file::kConfig, file::kLevelScript})
    fs::copy_file(shippedPath(name), folder + "/" + nativeGameName(name),
                  fs::copy_options::overwrite_existing);
  for (const char* shared : {"BMP", "WAV"}) {
    fs::remove_all(folder + "/" + shared);
    fs::create_directory_symlink(std::string(KX_GAME_DIR) + "/" + shared, folder + "/" + shared);
  }
}
