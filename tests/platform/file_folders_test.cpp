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
    data.write("TXT\\konfig.txt", "shipped config\r\n");
    data.write("TXT\\LEVEL.txt", "shipped level\r\n");
    data.write("TXT\\HS.txt", "shipped table\r\n");
    player = root.path() + "/home/keldorax";
    platform::setFileFolders({data.path(), player}, {"TXT\\konfig.txt"});
    shipped = snapshot(data.path());
  }
  void TearDown() override {
    EXPECT_EQ(snapshot(data.path()), shipped) << "the data folder is never written";
  }
  std::string own(const std::string& rel) const { return player + "/" + rel; }

  TempProgramDir root;
  TempProgramDir data;
  std::string player;
  std::map<std::string, std::string> shipped;
};

TEST_F(LayeredFiles, ThePlayersCopyIsReadFirstThenTheShippedOne) {
  writeNative(own("TXT/LEVEL.txt"), "my level\r\n");
  struct Case {
    const char* name;
    std::optional<std::string> content;  // nullopt: in neither folder
  };
  const Case cases[] = {
      {"TXT\\LEVEL.txt", "my level\r\n"},  // the player's replaces the shipped one
      {"TXT\\HS.txt", "shipped table\r\n"},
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
  EXPECT_EQ(platform::nativePath("TXT\\LEVEL.txt"), own("TXT/LEVEL.txt"));
  EXPECT_EQ(platform::nativePath("TXT\\HS.txt"), data.native("TXT\\HS.txt"));
  // A file nobody has yet is made in the player's folder (the screenshot).
  EXPECT_EQ(platform::nativePath("BILD.jpg"), own("BILD.jpg"));
}

TEST_F(LayeredFiles, EveryWriteLandsInThePlayersFolder) {
  EXPECT_TRUE(platform::replaceFile("autosave.txt", "[autosave]\r\n"));
  EXPECT_TRUE(platform::replaceFile("TXT\\LEVEL.txt", "rewritten\r\n"));

  EXPECT_EQ(readNative(own("autosave.txt")), "[autosave]\r\n");
  EXPECT_EQ(readNative(own("TXT/LEVEL.txt")), "rewritten\r\n");
  EXPECT_EQ(platform::readWholeFile("TXT\\LEVEL.txt"), "rewritten\r\n");

  // Deleting reaches the player's copy only; the shipped one shows again.
  EXPECT_TRUE(platform::deleteFile("TXT\\LEVEL.txt"));
  EXPECT_FALSE(platform::deleteFile("TXT\\LEVEL.txt"));
  EXPECT_EQ(platform::readWholeFile("TXT\\LEVEL.txt"), "shipped level\r\n");
}

TEST_F(LayeredFiles, AnUpdatedFileStartsAsTheShippedOne) {
  platform::File table = platform::openUpdate("TXT\\HS.txt");
  EXPECT_EQ(platform::readLine(table), "shipped table");
  platform::closeFile(table);
  EXPECT_EQ(readNative(own("TXT/HS.txt")), "shipped table\r\n");

  platform::File fresh = platform::openUpdate("TXT\\fresh.txt");
  EXPECT_TRUE(platform::isOpen(fresh));
  EXPECT_EQ(platform::readLine(fresh), "");
  EXPECT_TRUE(platform::hasFailed(fresh));
  platform::closeFile(fresh);
  EXPECT_TRUE(fs::is_regular_file(own("TXT/fresh.txt")));
}

TEST_F(LayeredFiles, ThePlayersFolderIsMadeAndSeededWithTheConfigurationOnce) {
  EXPECT_EQ(readNative(own("TXT/konfig.txt")), "shipped config\r\n");
  EXPECT_FALSE(fs::exists(own("TXT/HS.txt"))) << "only the named files are seeded";
  writeNative(own("TXT/konfig.txt"), "my config\r\n");
  platform::setFileFolders({data.path(), player}, {"TXT\\konfig.txt"});
  EXPECT_EQ(readNative(own("TXT/konfig.txt")), "my config\r\n");

  EXPECT_EQ(platform::writtenFolders(), (std::vector<std::string>{player, own("TXT")}));
}

TEST_F(LayeredFiles, OneProgramFolderAgainMeansThatFolderAlone) {
  TempProgramDir alone;  // setProgramDir, as playback of a replay does
  EXPECT_FALSE(platform::fileExists("TXT\\HS.txt"));
  EXPECT_TRUE(platform::replaceFile("autosave.txt", "x"));
  EXPECT_TRUE(alone.exists("autosave.txt"));
  EXPECT_FALSE(fs::exists(own("autosave.txt")));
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
    void (*plant)(const std::string& konfig, const std::string& victim);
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
    const std::string konfig = own("TXT/konfig.txt");
    c.plant(konfig, victim);
    ::testing::internal::CaptureStderr();
    platform::setFileFolders({data.path(), player}, {"TXT\\konfig.txt"});
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(fs::is_symlink(konfig));
    EXPECT_EQ(readNative(konfig), c.after);
    EXPECT_FALSE(fs::exists(victim)) << "written through the link";
    EXPECT_EQ(said.find("not followed") != std::string::npos, c.saysLink) << said;
  }
}

TEST_F(LayeredFiles, ASeedCutShortLeavesNoFileSaysSoAndIsDoneNextStart) {
  fs::remove(own("TXT/konfig.txt"));
  const std::string config = "shipped config\r\n" + std::string(4096, '#') + "\r\n";
  writeNative(data.native("TXT\\konfig.txt"), config);
  shipped = snapshot(data.path());
  // A disk too full for the copy (but not for the line on stderr).
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 1024;
  setrlimit(RLIMIT_FSIZE, &small);
  ::testing::internal::CaptureStderr();
  platform::setFileFolders({data.path(), player}, {"TXT\\konfig.txt"});
  setrlimit(RLIMIT_FSIZE, &saved);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(fs::exists(own("TXT/konfig.txt")));
  EXPECT_EQ(said, "keldorax: " + own("TXT/konfig.txt") + " not written: File too large\n");
  // Meanwhile the game reads the shipped copy, as on any first start.
  EXPECT_EQ(platform::readWholeFile("TXT\\konfig.txt"), config);

  platform::setFileFolders({data.path(), player}, {"TXT\\konfig.txt"});
  EXPECT_EQ(readNative(own("TXT/konfig.txt")), config);
}

// Links in the player's folder may have been planted by someone else: the
// game neither reads what they point at nor writes there.
TEST_F(LayeredFiles, LinksInThePlayersFolderAreNeitherReadNorWrittenThrough) {
  const std::string secret = root.path() + "/secret";
  writeNative(secret, "secret\r\n");
  fs::create_symlink(secret, own("TXT/LEVEL.txt"));
  const std::string victim = root.path() + "/victim";
  fs::create_symlink(victim, own("TXT/HS.txt"));

  EXPECT_EQ(platform::readWholeFile("TXT\\LEVEL.txt"), "shipped level\r\n");
  platform::File read = platform::openRead("TXT\\LEVEL.txt");
  EXPECT_EQ(platform::readLine(read), "shipped level");
  platform::closeFile(read);
  EXPECT_EQ(platform::nativePath("TXT\\LEVEL.txt"), data.native("TXT\\LEVEL.txt"));

  // Without a shipped copy to put in its place, a link is not opened at all.
  fs::create_symlink(victim, own("TXT/own.txt"));
  platform::File update = platform::openUpdate("TXT\\own.txt");
  EXPECT_FALSE(platform::isOpen(update));
  EXPECT_FALSE(fs::exists(victim));

  // Written files take the link's place, and the player hears of it.
  fs::create_symlink(victim, own("TXT/konfig.txt.new"));
  fs::rename(own("TXT/konfig.txt.new"), own("TXT/konfig.txt"));
  ::testing::internal::CaptureStderr();
  platform::File table = platform::openUpdate("TXT\\HS.txt");
  EXPECT_EQ(platform::readLine(table), "shipped table");
  platform::closeFile(table);
  EXPECT_TRUE(platform::replaceFile("TXT\\konfig.txt", "config\r\n"));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(fs::exists(victim));
  EXPECT_FALSE(fs::is_symlink(own("TXT/HS.txt")));
  EXPECT_FALSE(fs::is_symlink(own("TXT/konfig.txt")));
  EXPECT_EQ(readNative(own("TXT/konfig.txt")), "config\r\n");
  const std::string link = " not followed: it was a link; the file now stands in its place\n";
  EXPECT_EQ(said,
            "keldorax: " + own("TXT/HS.txt") + link + "keldorax: " + own("TXT/konfig.txt") + link);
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
    data.write("TXT\\konfig.txt", "shipped config\r\n");
    data.write("TXT\\LEVEL.txt", "shipped level\r\n");
    const std::string player = root.path() + "/keldorax";
    writeNative(player + "/TXT/LEVEL.txt", "planted level\r\n");
    writeNative(player + "/BMP/Maus.bmp", "planted picture");
    const std::string spoilt = player + c.folder;
    c.spoil(spoilt);
    struct stat st {};
    ::stat(spoilt.c_str(), &st);
    if (std::string(c.what) == "another user's" && st.st_uid == ::geteuid()) continue;
    const auto before = snapshot(player);

    ::testing::internal::CaptureStderr();
    platform::setFileFolders({data.path(), player}, {"TXT\\konfig.txt"});
    EXPECT_FALSE(platform::replaceFile("autosave.txt", "x"));
    platform::reportNotWritten("TXT\\konfig.txt", "whatever");
    EXPECT_EQ(platform::readWholeFile("TXT\\LEVEL.txt"), "shipped level\r\n");
    EXPECT_FALSE(platform::fileExists("BMP\\Maus.bmp"));
    EXPECT_EQ(platform::nativePath("BMP\\Maus.bmp"), data.native("BMP\\Maus.bmp"));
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
  data.write("TXT\\konfig.txt", "shipped config\r\n");
  writeNative(root.path() + "/file", "a file, not a folder");
  const std::string player = root.path() + "/file/keldorax";
  ::testing::internal::CaptureStderr();
  platform::setFileFolders({data.path(), player}, {"TXT\\konfig.txt"});
  EXPECT_FALSE(platform::replaceFile("autosave.txt", "x"));
  EXPECT_FALSE(platform::replaceFile("TXT\\konfig.txt", "x"));
  platform::File table = platform::openUpdate("TXT\\HS.txt");
  EXPECT_FALSE(platform::isOpen(table));
  EXPECT_EQ(platform::readWholeFile("TXT\\konfig.txt"), "shipped config\r\n");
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
    data.write("TXT\\konfig.txt", "shipped config\r\n");
    const std::string player = root.path() + "/keldorax";
    const mode_t old = ::umask(c.umask);
    platform::setFileFolders({data.path(), player}, {"TXT\\konfig.txt"});
    ::umask(old);
    EXPECT_TRUE(platform::replaceFile("autosave.txt", "x"));
    EXPECT_TRUE(platform::replaceFile("BILD.jpg", "x"));
    for (const char* rel : {"autosave.txt", "BILD.jpg", "TXT/konfig.txt"}) {
      SCOPED_TRACE(rel);
      struct stat st {};
      ASSERT_EQ(::stat((player + "/" + rel).c_str(), &st), 0);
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
  writeNative(r + "/portable/TXT/LEVEL.txt", "l");
  writeNative(r + "/usr/share/games/keldorax/TXT/LEVEL.txt", "l");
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
    platform::FileFolders f = platform::chooseFileFolders(c.exeDir, c.userDir, "TXT\\LEVEL.txt");
    EXPECT_EQ(f.data, c.data);
    EXPECT_EQ(f.write, c.write);
  }
}

TEST(ChooseFileFolders, APortableFolderOthersMayWriteIntoWritesToThePlayersFolder) {
  TempProgramDir root;
  const std::string portable = root.path() + "/portable";
  writeNative(portable + "/TXT/LEVEL.txt", "l");
  for (const char* sub : {"", "/TXT"}) {
    SCOPED_TRACE(std::string("group-writable ") + sub);
    ::chmod((portable + sub).c_str(), 0775);
    platform::FileFolders f =
        platform::chooseFileFolders(portable, "/home/x/keldorax", "TXT\\LEVEL.txt");
    ::chmod((portable + sub).c_str(), 0755);
    EXPECT_EQ(f.data, portable);
    EXPECT_EQ(f.write, "/home/x/keldorax");
  }
}

TEST(ChooseFileFolders, AReadOnlyPortableFolderWritesToThePlayersFolder) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write into any folder";
  TempProgramDir root;
  const std::string portable = root.path() + "/portable";
  writeNative(portable + "/TXT/LEVEL.txt", "l");
  ::chmod((portable + "/TXT").c_str(), 0555);
  platform::FileFolders f =
      platform::chooseFileFolders(portable, "/home/x/keldorax", "TXT\\LEVEL.txt");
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
