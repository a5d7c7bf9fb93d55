// An installed game's prefix, for the tests of an install: the executable
// in <prefix>/games, the shipped configuration, a quiet level script and the
// pointer in <prefix>/share/games/keldorax, and the player's own folder
// under <prefix>/xdg, where XDG_DATA_HOME points while this lives.
// Needs KX_SOURCE_DIR from the build.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/file_names.h"
#include "support/play_session.h"
#include "support/program_dir.h"
#include "support/shipped_files.h"

class InstalledPrefix {
 public:
  InstalledPrefix() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    hadXdg_ = xdg != nullptr;
    if (hadXdg_) keptXdg_ = xdg;
    setenv("XDG_DATA_HOME", (prefix_.path() + "/xdg").c_str(), 1);
    prefix_.write(kData + file::kConfig, readShipped(file::kConfig));
    prefix_.write(kData + file::kLevelScript, play_session::quietLevelScript());
    prefix_.writePicture(kData + file::kPointerPicture);
    std::filesystem::create_directories(prefix_.path() + "/games");
  }
  ~InstalledPrefix() {
    if (hadXdg_) {
      setenv("XDG_DATA_HOME", keptXdg_.c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
  }
  InstalledPrefix(const InstalledPrefix&) = delete;
  InstalledPrefix& operator=(const InstalledPrefix&) = delete;

  const std::string& path() const { return prefix_.path(); }
  std::string executable() const { return path() + "/games/keldorax"; }
  std::string data() const { return path() + "/share/games/keldorax"; }
  std::string player() const { return path() + "/xdg/keldorax"; }
  // A game file in the player's folder, by its game name.
  std::string players(const std::string& gameName) const {
    return player() + "/" + nativeGameName(gameName);
  }

 private:
  // The data folder under the prefix, as the start of a game name.
  static inline const std::string kData = "share\\games\\keldorax\\";

  TempProgramDir prefix_;
  bool hadXdg_ = false;
  std::string keptXdg_;
};
