// The installed layout: shipped data in one folder, the player's files in
// another that is read first, and the choice of folders from where the
// executable sits.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "core/file_names.h"
#include "platform/files.h"
#include "support/program_dir.h"

namespace fs = std::filesystem;

namespace {

std::string readNative(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeNative(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// Every file under a folder with its bytes, to show a folder was left alone.
std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = readNative(e.path());
  return files;
}

// A shipped data folder and a player's folder inside one temporary root.
class LayeredFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    data.write(file::kConfig, "shipped config\r\n");
    data.write(file::kLevelScript, "shipped level\r\n");
    data.write(file::kHighScores, "shipped table\r\n");
    player = root.path() + "/home/keldorax";
    platform::setFileFolders({data.path(), player}, {file::kConfig});
    shipped = snapshot(data.path());
  }
  void TearDown() override {
    EXPECT_EQ(snapshot(data.path()), shipped) << "the data folder is never written";
  }
  // A game name's file in the player's folder.
  std::string own(const std::string& gameName) const {
    return player + "/" + nativeGameName(gameName);
  }

  TempProgramDir root;
  TempProgramDir data;
  std::string player;
  std::map<std::string, std::string> shipped;
};

TEST_F(LayeredFiles, ThePlayersCopyIsReadFirstThenTheShippedOne) {
  writeNative(own(file::kLevelScript), "my level\r\n");
  struct Case {
    const char* name;
    std::optional<std::string> content;  // nullopt: in neither folder
  };
  const Case cases[] = {
      {file::kLevelScript, "my level\r\n"},  // the player's replaces the shipped one
      {file::kHighScores, "shipped table\r\n"},
      {"TXT\\none.txt", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::fileExists(c.name), c.content.has_value());
    EXPECT_EQ(platform::readWholeFile(c.name), c.content.value_or(""));
    platform::File f = platform::openRead(c.name);
    EXPECT_EQ(platform::isOpen(f), c.content.has_value());
    platform::closeFile(f);
  }
  EXPECT_EQ(platform::nativePath(file::kLevelScript), own(file::kLevelScript));
  EXPECT_EQ(platform::nativePath(file::kHighScores), data.native(file::kHighScores));
  // A file nobody has yet is made in the player's folder (the screenshot).
  EXPECT_EQ(platform::nativePath(file::kScreenshot), own(file::kScreenshot));
}

TEST_F(LayeredFiles, EveryWriteLandsInThePlayersFolder) {
  EXPECT_TRUE(platform::replaceFile(file::kAutosave, "[autosave]\r\n"));
  EXPECT_TRUE(platform::replaceFile(file::kLevelScript, "rewritten\r\n"));

  EXPECT_EQ(readNative(own(file::kAutosave)), "[autosave]\r\n");
  EXPECT_EQ(readNative(own(file::kLevelScript)), "rewritten\r\n");
  EXPECT_EQ(platform::readWholeFile(file::kLevelScript), "rewritten\r\n");

  // Deleting reaches the player's copy only; the shipped one shows again.
  EXPECT_TRUE(platform::deleteFile(file::kLevelScript));
  EXPECT_FALSE(platform::deleteFile(file::kLevelScript));
  EXPECT_EQ(platform::readWholeFile(file::kLevelScript), "shipped level\r\n");
}

TEST_F(LayeredFiles, AnUpdatedFileStartsAsTheShippedOne) {
  platform::File table = platform::openUpdate(file::kHighScores);
  EXPECT_EQ(platform::readLine(table), "shipped table");
  platform::closeFile(table);
  EXPECT_EQ(readNative(own(file::kHighScores)), "shipped table\r\n");

  platform::File fresh = platform::openUpdate("TXT\\fresh.txt");
  EXPECT_TRUE(platform::isOpen(fresh));
  EXPECT_EQ(platform::readLine(fresh), "");
  EXPECT_TRUE(platform::hasFailed(fresh));
  platform::closeFile(fresh);
  EXPECT_TRUE(fs::is_regular_file(own("TXT\\fresh.txt")));
}

TEST_F(LayeredFiles, ThePlayersFolderIsMadeAndSeededWithTheConfigurationOnce) {
  EXPECT_EQ(readNative(own(file::kConfig)), "shipped config\r\n");
  EXPECT_FALSE(fs::exists(own(file::kHighScores))) << "only the named files are seeded";
  writeNative(own(file::kConfig), "my config\r\n");
  platform::setFileFolders({data.path(), player}, {file::kConfig});
  EXPECT_EQ(readNative(own(file::kConfig)), "my config\r\n");

  EXPECT_EQ(platform::writtenFolders(), (std::vector<std::string>{player, own("TXT")}));
}

TEST_F(LayeredFiles, OneProgramFolderAgainMeansThatFolderAlone) {
  TempProgramDir alone;  // setProgramDir, as playback of a replay does
  EXPECT_FALSE(platform::fileExists(file::kHighScores));
  EXPECT_TRUE(platform::replaceFile(file::kAutosave, "x"));
  EXPECT_TRUE(alone.exists(file::kAutosave));
  EXPECT_FALSE(fs::exists(own(file::kAutosave)));
  EXPECT_EQ(platform::writtenFolders(),
            (std::vector<std::string>{alone.path(), alone.path() + "/TXT"}));
}

// The first start puts the shipped configuration into the player's folder
// whole or not at all; whatever is not a whole copy of the player's own is
// seeded (again).
TEST_F(LayeredFiles, TheSeedReplacesAnythingButThePlayersOwnFile) {
  const std::string victim = root.path() + "/victim";
  struct Case {
    const char* what;
    void (*plant)(const std::string& config, const std::string& victim);
    std::string after;
    bool saysLink;
  };
  const Case cases[] = {
      {"missing", [](const std::string& k, const std::string&) { fs::remove(k); },
       "shipped config\r\n", false},
      // What an interrupted plain copy of older builds left.
      {"empty", [](const std::string& k, const std::string&) { writeNative(k, ""); },
       "shipped config\r\n", false},
      {"the player's own", [](const std::string& k, const std::string&) { writeNative(k, "mine"); },
       "mine", false},
      {"dangling link",
       [](const std::string& k, const std::string& v) {
         fs::remove(k);
         fs::create_symlink(v, k);
       },
       "shipped config\r\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string config = own(file::kConfig);
    c.plant(config, victim);
    ::testing::internal::CaptureStderr();
    platform::setFileFolders({data.path(), player}, {file::kConfig});
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(fs::is_symlink(config));
    EXPECT_EQ(readNative(config), c.after);
    EXPECT_FALSE(fs::exists(victim)) << "written through the link";
    EXPECT_EQ(said.find("not followed") != std::string::npos, c.saysLink) << said;
  }
}

TEST_F(LayeredFiles, ASeedCutShortLeavesNoFileSaysSoAndIsDoneNextStart) {
  fs::remove(own(file::kConfig));
  const std::string config = "shipped config\r\n" + std::string(4096, '#') + "\r\n";
  writeNative(data.native(file::kConfig), config);
  shipped = snapshot(data.path());
  // A disk too full for the copy (but not for the line on stderr).
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 1024;
  setrlimit(RLIMIT_FSIZE, &small);
  ::testing::internal::CaptureStderr();
  platform::setFileFolders({data.path(), player}, {file::kConfig});
  setrlimit(RLIMIT_FSIZE, &saved);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(fs::exists(own(file::kConfig)));
  EXPECT_EQ(said, "keldorax: " + own(file::kConfig) + " not written: File too large\n");
  // Meanwhile the game reads the shipped copy, as on any first start.
  EXPECT_EQ(platform::readWholeFile(file::kConfig), config);

  platform::setFileFolders({data.path(), player}, {file::kConfig});
  EXPECT_EQ(readNative(own(file::kConfig)), config);
}

// Links in the player's folder may have been planted by someone else: the
// game neither reads what they point at nor writes there.
TEST_F(LayeredFiles, LinksInThePlayersFolderAreNeitherReadNorWrittenThrough) {
  const std::string secret = root.path() + "/secret";
  writeNative(secret, "secret\r\n");
  fs::create_symlink(secret, own(file::kLevelScript));
  const std::string victim = root.path() + "/victim";
  fs::create_symlink(victim, own(file::kHighScores));

  EXPECT_EQ(platform::readWholeFile(file::kLevelScript), "shipped level\r\n");
  platform::File read = platform::openRead(file::kLevelScript);
  EXPECT_EQ(platform::readLine(read), "shipped level");
  platform::closeFile(read);
  EXPECT_EQ(platform::nativePath(file::kLevelScript), data.native(file::kLevelScript));

  // Without a shipped copy to put in its place, a link is not opened at all.
  fs::create_symlink(victim, own("TXT\\own.txt"));
  platform::File update = platform::openUpdate("TXT\\own.txt");
  EXPECT_FALSE(platform::isOpen(update));
  EXPECT_FALSE(fs::exists(victim));

  // Written files take the link's place, and the player hears of it.
  fs::create_symlink(victim, own(std::string(file::kConfig) + ".new"));
  fs::rename(own(std::string(file::kConfig) + ".new"), own(file::kConfig));
  ::testing::internal::CaptureStderr();
  platform::File table = platform::openUpdate(file::kHighScores);
  EXPECT_EQ(platform::readLine(table), "shipped table");
  platform::closeFile(table);
  EXPECT_TRUE(platform::replaceFile(file::kConfig, "config\r\n"));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(fs::exists(victim));
  EXPECT_FALSE(fs::is_symlink(own(file::kHighScores)));
  EXPECT_FALSE(fs::is_symlink(own(file::kConfig)));
  EXPECT_EQ(readNative(own(file::kConfig)), "config\r\n");
  const std::string link = " not followed: it was a link; the file now stands in its place\n";
  EXPECT_EQ(said, "keldorax: " + own(file::kHighScores) + link + "keldorax: " + own(file::kConfig) +
                      link);
  EXPECT_EQ(readNative(secret), "secret\r\n");
}

// A player's folder someone else can write into is not used at all: nothing
// is written there, nothing read from it, and it is said once, with why.
TEST(UntrustedFolder, IsNeitherWrittenNorReadAndSaidOnce) {
  struct Case {
    const char* what;
    const char* folder;  // relative to the player's folder
    void (*spoil)(const std::string& folder);
    const char* reason;
  };
  const Case cases[] = {
      {"group-writable", "", [](const std::string& f) { ::chmod(f.c_str(), 0775); },
       "its group may write into it"},
      {"writable by all", "", [](const std::string& f) { ::chmod(f.c_str(), 0757); },
       "other users may write into it"},
      {"TXT group-writable", "/TXT", [](const std::string& f) { ::chmod(f.c_str(), 0775); },
       "its group may write into it"},
      {"another user's", "",
       [](const std::string& f) {
         if (::chown(f.c_str(), ::geteuid() + 1, static_cast<gid_t>(-1)) != 0) {
           // Only root can give a folder away; this case then has nothing to show.
         }
       },
       "it belongs to another user"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempProgramDir data;
    TempProgramDir root;
    data.write(file::kConfig, "shipped config\r\n");
    data.write(file::kLevelScript, "shipped level\r\n");
    const std::string player = root.path() + "/keldorax";
    writeNative(player + "/" + nativeGameName(file::kLevelScript), "planted level\r\n");
    writeNative(player + "/" + nativeGameName(file::kPointerPicture), "planted picture");
    const std::string spoilt = player + c.folder;
    c.spoil(spoilt);
    struct stat st {};
    ::stat(spoilt.c_str(), &st);
    if (std::string(c.what) == "another user's" && st.st_uid == ::geteuid()) continue;
    const auto before = snapshot(player);

    ::testing::internal::CaptureStderr();
    platform::setFileFolders({data.path(), player}, {file::kConfig});
    EXPECT_FALSE(platform::replaceFile(file::kAutosave, "x"));
    platform::reportNotWritten(file::kConfig, "whatever");
    EXPECT_EQ(platform::readWholeFile(file::kLevelScript), "shipped level\r\n");
    EXPECT_FALSE(platform::fileExists(file::kPointerPicture));
    EXPECT_EQ(platform::nativePath(file::kPointerPicture), data.native(file::kPointerPicture));
    EXPECT_TRUE(platform::writtenFolders().empty()) << "nothing to clean up there either";
    const std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(said, "keldorax: " + spoilt + " not used: " + c.reason + "\n");
    EXPECT_EQ(snapshot(player), before);
    ::chmod(spoilt.c_str(), 0755);
  }
}

// A player's folder that cannot be made is one line with the real reason,
// not one "No such file or directory" for every file the game then misses.
TEST(UnmadeFolder, IsSaidOnceWithItsReason) {
  TempProgramDir data;
  TempProgramDir root;
  data.write(file::kConfig, "shipped config\r\n");
  writeNative(root.path() + "/file", "a file, not a folder");
  const std::string player = root.path() + "/file/keldorax";
  ::testing::internal::CaptureStderr();
  platform::setFileFolders({data.path(), player}, {file::kConfig});
  EXPECT_FALSE(platform::replaceFile(file::kAutosave, "x"));
  EXPECT_FALSE(platform::replaceFile(file::kConfig, "x"));
  platform::File table = platform::openUpdate(file::kHighScores);
  EXPECT_FALSE(platform::isOpen(table));
  EXPECT_EQ(platform::readWholeFile(file::kConfig), "shipped config\r\n");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "keldorax: " + player + " not made: Not a directory\n");
}

// New files get what the player's umask allows; mkstemp alone would make
// every one of them private.
TEST(NewFiles, HonourTheUmask) {
  struct Case {
    mode_t umask;
    mode_t mode;
  };
  const Case cases[] = {{077, 0600}, {022, 0644}, {002, 0664}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.umask);
    TempProgramDir data;
    TempProgramDir root;
    data.write(file::kConfig, "shipped config\r\n");
    const std::string player = root.path() + "/keldorax";
    const mode_t old = ::umask(c.umask);
    platform::setFileFolders({data.path(), player}, {file::kConfig});
    ::umask(old);
    EXPECT_TRUE(platform::replaceFile(file::kAutosave, "x"));
    EXPECT_TRUE(platform::replaceFile(file::kScreenshot, "x"));
    for (const char* name : {file::kAutosave, file::kScreenshot, file::kConfig}) {
      SCOPED_TRACE(name);
      struct stat st {};
      ASSERT_EQ(::stat((player + "/" + nativeGameName(name)).c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, c.mode);
    }
    // The folder the game made is the player's alone, whatever the umask.
    struct stat st {};
    ::stat(player.c_str(), &st);
    EXPECT_EQ(st.st_mode & 022, 0u);
  }
}

TEST(ChooseFileFolders, PortableInstalledOrNothingFound) {
  TempProgramDir root;
  const std::string r = root.path();
  const std::string level = nativeGameName(file::kLevelScript);
  writeNative(r + "/portable/" + level, "l");
  writeNative(r + "/usr/share/games/keldorax/" + level, "l");
  fs::create_directories(r + "/usr/games");
  fs::create_directories(r + "/empty");
  const std::string user = r + "/home/.local/share/keldorax";
  const std::string installed = r + "/usr/share/games/keldorax";
  struct Case {
    std::string exeDir;
    std::string userDir;
    std::string data;
    std::string write;
  };
  const Case cases[] = {
      // A portable folder the player can write to behaves as it always did.
      {r + "/portable/", user, r + "/portable/", r + "/portable/"},
      {r + "/portable", "", r + "/portable", r + "/portable"},
      {r + "/usr/games/", user, installed, user},
      {r + "/usr/games", user, installed, user},
      {r + "/usr/games/", "", installed, installed},
      {r + "/empty/", user, r + "/empty/", r + "/empty/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exeDir + " / " + c.userDir);
    platform::FileFolders f = platform::chooseFileFolders(c.exeDir, c.userDir, file::kLevelScript);
    EXPECT_EQ(f.data, c.data);
    EXPECT_EQ(f.write, c.write);
  }
}

TEST(ChooseFileFolders, APortableFolderOthersMayWriteIntoWritesToThePlayersFolder) {
  TempProgramDir root;
  const std::string portable = root.path() + "/portable";
  writeNative(portable + "/" + nativeGameName(file::kLevelScript), "l");
  for (const char* sub : {"", "/TXT"}) {
    SCOPED_TRACE(std::string("group-writable ") + sub);
    ::chmod((portable + sub).c_str(), 0775);
    platform::FileFolders f =
        platform::chooseFileFolders(portable, "/home/x/keldorax", file::kLevelScript);
    ::chmod((portable + sub).c_str(), 0755);
    EXPECT_EQ(f.data, portable);
    EXPECT_EQ(f.write, "/home/x/keldorax");
  }
}

TEST(ChooseFileFolders, AReadOnlyPortableFolderWritesToThePlayersFolder) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write into any folder";
  TempProgramDir root;
  const std::string portable = root.path() + "/portable";
  writeNative(portable + "/" + nativeGameName(file::kLevelScript), "l");
  ::chmod((portable + "/TXT").c_str(), 0555);
  platform::FileFolders f =
      platform::chooseFileFolders(portable, "/home/x/keldorax", file::kLevelScript);
  ::chmod((portable + "/TXT").c_str(), 0755);
  EXPECT_EQ(f.data, portable);
  EXPECT_EQ(f.write, "/home/x/keldorax");
}

TEST(UserFolder, FollowsXdgDataHomeElseHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  const std::string keptXdg = oldXdg ? oldXdg : "";
  const std::string keptHome = oldHome ? oldHome : "";
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* folder;
  };
  const Case cases[] = {
      {"/data/xdg", "/home/p", "/data/xdg/keldorax"},
      {"/data/xdg/", "/home/p", "/data/xdg/keldorax"},
      {nullptr, "/home/p", "/home/p/.local/share/keldorax"},
      {"", "/home/p/", "/home/p/.local/share/keldorax"},
      {"relative/xdg", "/home/p", "/home/p/.local/share/keldorax"},  // not absolute: ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    if (c.xdg) {
      setenv("XDG_DATA_HOME", c.xdg, 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    setenv("HOME", c.home, 1);
    EXPECT_EQ(platform::userFolder(), c.folder);
  }
  if (oldXdg) {
    setenv("XDG_DATA_HOME", keptXdg.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  if (oldHome) {
    setenv("HOME", keptHome.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
}

}  // namespace
