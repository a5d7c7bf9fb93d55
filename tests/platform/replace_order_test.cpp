// Every file the game rewrites reaches the disk before it takes the old
// one's name: after a power cut the name holds the old bytes or the new,
// never an empty file. This program is linked with fsync and rename wrapped,
// so it sees both calls in the order they were made.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/file_names.h"
#include "core/game_state.h"
#include "core/ids.h"
#include "files/autosave.h"
#include "files/config.h"
#include "files/high_scores.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/replay/play.h"
#include "support/program_dir.h"

namespace fs = std::filesystem;

namespace {

struct Call {
  std::string what;  // "fsync" or "rename"
  std::string path;  // the synced file; the renamed one
  std::string to;    // rename: its new name
};
std::vector<Call> g_calls;

std::string canonical(const std::string& path) {
  std::error_code ec;
  const fs::path p = fs::canonical(path, ec);
  return ec ? path : p.string();
}

}  // namespace

extern "C" {
int __real_fsync(int fd);
int __real_rename(const char* from, const char* to);

int __wrap_fsync(int fd) {
  char path[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(link.c_str(), path, sizeof path - 1);
  g_calls.push_back({"fsync", n > 0 ? std::string(path, static_cast<std::size_t>(n)) : "?", ""});
  return __real_fsync(fd);
}

int __wrap_rename(const char* from, const char* to) {
  g_calls.push_back({"rename", canonical(from), to});
  return __real_rename(from, to);
}
}

namespace {

TEST(EveryReplace, SyncsTheNewFileBeforeItTakesTheName) {
  struct Case {
    const char* what;
    const char* file;
    void (*write)(GameState& g, const TempProgramDir& dir);
  };
  const Case cases[] = {
      {"configuration", file::kConfig, [](GameState& g, const TempProgramDir&) { writeConfig(g); }},
      {"autosave", file::kAutosave, [](GameState& g, const TempProgramDir&) { writeAutosave(g); }},
      {"high scores", file::kHighScores,
       [](GameState& g, const TempProgramDir&) { commitHighScore(g); }},
      {"screenshot", file::kScreenshot,
       [](GameState&, const TempProgramDir&) {
         platform::grabScreen(sprite::kScreenshot, 0, 0, 4, 4);
         platform::saveSprite(sprite::kScreenshot, file::kScreenshot);
       }},
      {"the player's first configuration", file::kConfig,
       [](GameState&, const TempProgramDir& dir) {
         TempProgramDir data;
         data.write(file::kConfig, "shipped\r\n");
         data.write(file::kLevelScript, "level\r\n");
         platform::setFileFolders({data.path(), dir.path() + "/home/keldorax"}, {file::kConfig});
       }},
      {"a playback's copy of the files it carries", file::kLevelScript,
       [](GameState&, const TempProgramDir& dir) {
         std::string reason;
         EXPECT_TRUE(platform::session::begin(
             platform::Session::Verify, std::string(KX_SOURCE_DIR) + "/tests/replays/menu.kxr",
             dir.path(), reason))
             << reason;
         platform::session::reset();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    headless::reset();
    TempProgramDir dir;
    dir.write(file::kConfig, std::string(8, '\n'));
    GameState g;
    g.playerName = "ACE_";
    g_calls.clear();
    c.write(g, dir);
    std::vector<Call> calls = g_calls;
    g_calls.clear();

    if (calls.empty()) {
      ADD_FAILURE() << "nothing written";
      continue;
    }
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                            [&](const Call& call) {
                              return call.what == "rename" &&
                                     fs::path(call.to).filename() ==
                                         fs::path(nativeGameName(c.file)).filename();
                            }))
        << c.file << " never took its name";
    // Each rename comes right after the sync of the very file it renames.
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].what != "rename") continue;
      SCOPED_TRACE(calls[i].to);
      const bool synced =
          i > 0 && calls[i - 1].what == "fsync" && calls[i - 1].path == calls[i].path;
      EXPECT_TRUE(synced) << calls[i].path << " renamed without its sync right before";
    }
  }
}

}  // namespace
