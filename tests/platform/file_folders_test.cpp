// The installed layout: shipped data in one folder, the player's files in
// another that is read first, and the choice of folders from where the
// executable sits.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
  platform::File made = platform::createFile("TXT\\new.txt");
  platform::writeLine(made, "made");
  platform::closeFile(made);
  EXPECT_TRUE(platform::copyFile("TXT\\konfig.txt", "TXT\\copy.txt"));

  EXPECT_EQ(readNative(own("autosave.txt")), "[autosave]\r\n");
  EXPECT_EQ(readNative(own("TXT/LEVEL.txt")), "rewritten\r\n");
  EXPECT_EQ(readNative(own("TXT/new.txt")), "made\r\n");
  EXPECT_EQ(readNative(own("TXT/copy.txt")), "shipped config\r\n");
  EXPECT_EQ(platform::readWholeFile("TXT\\LEVEL.txt"), "rewritten\r\n");

  // Deleting reaches the player's copy only; the shipped one shows again.
  EXPECT_TRUE(platform::deleteFile("TXT\\LEVEL.txt"));
  EXPECT_FALSE(platform::deleteFile("TXT\\LEVEL.txt"));
  EXPECT_EQ(platform::readWholeFile("TXT\\LEVEL.txt"), "shipped level\r\n");
}

TEST_F(LayeredFiles, AnUpdatedFileStartsAsTheShippedOne) {
  platform::File table = platform::openUpdate("TXT\\HS.txt");
  EXPECT_EQ(platform::readLine(table), "shipped table");
  platform::writeLine(table, "added");
  platform::closeFile(table);
  EXPECT_EQ(readNative(own("TXT/HS.txt")), "shipped table\r\nadded\r\n");

  platform::File fresh = platform::openUpdate("TXT\\fresh.txt");
  EXPECT_TRUE(platform::isOpen(fresh));
  EXPECT_TRUE(platform::atEnd(fresh));
  platform::closeFile(fresh);
  EXPECT_TRUE(fs::is_regular_file(own("TXT/fresh.txt")));
}

TEST_F(LayeredFiles, ThePlayersFolderIsMadeAndSeededWithTheConfigurationOnce) {
  EXPECT_EQ(readNative(own("TXT/konfig.txt")), "shipped config\r\n");
  EXPECT_FALSE(fs::exists(own("TXT/HS.txt"))) << "only the named files are seeded";
  writeNative(own("TXT/konfig.txt"), "my config\r\n");
  platform::setFileFolders({data.path(), player}, {"TXT\\konfig.txt"});
  EXPECT_EQ(readNative(own("TXT/konfig.txt")), "my config\r\n");

  EXPECT_EQ(platform::programDirectory(), player);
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
