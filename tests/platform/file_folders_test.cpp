// The installed layout: shipped data in one folder, the player's files in
// another that is read first, and the choice of folders from where the
// executable sits.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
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

// The group of the test's own files, when it is a private one as Debian
// makes them (named after the user, nobody listed in it); else nullopt.
std::optional<gid_t> ownPrivateGroup() {
  const passwd* pw = ::getpwuid(::geteuid());
  const group* gr = ::getgrgid(::getegid());
  if (pw == nullptr || gr == nullptr || std::string(pw->pw_name) != gr->gr_name)
    return std::nullopt;
  for (char** m = gr->gr_mem; *m != nullptr; ++m)
    if (std::string(*m) != pw->pw_name) return std::nullopt;
  return ::getegid();
}

// A group nobody is in, which only root can give a folder: as shared as
// any, for the rule.
std::optional<gid_t> groupOfNobody() {
  if (::geteuid() != 0) return std::nullopt;
  for (gid_t g = 4242; g < 5000; ++g)
    if (::getgrgid(g) == nullptr) return g;
  return std::nullopt;
}

// A shipped data folder and a player's folder with a level and a picture of
// their own, and TXT when asked.
struct PlayersFolder {
  explicit PlayersFolder(bool withFiles) {
    data.write(file::kConfig, "shipped config\r\n");
    data.write(file::kLevelScript, "shipped level\r\n");
    fs::create_directories(player);
    if (!withFiles) return;
    writeNative(player + "/" + nativeGameName(file::kLevelScript), "planted level\r\n");
    writeNative(player + "/" + nativeGameName(file::kPointerPicture), "planted picture");
  }
  // setFileFolders, and what it said.
  std::string start() const {
    ::testing::internal::CaptureStderr();
    platform::setFileFolders({data.path(), player}, {file::kConfig});
    return ::testing::internal::GetCapturedStderr();
  }
  TempProgramDir data;
  TempProgramDir root;
  std::string player = root.path() + "/keldorax";
};

mode_t modeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// A player's folder another user owns is not used at all: nothing is made,
// written or read there, and every start says so, with what mends it.
TEST(UntrustedFolder, AnotherUsersIsNeitherWrittenNorReadAndSaidAtEveryStart) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  for (const bool withFiles : {true, false}) {
    SCOPED_TRACE(withFiles ? "with the player's files" : "empty");
    PlayersFolder f(withFiles);
    ASSERT_EQ(::chown(f.player.c_str(), ::geteuid() + 1, static_cast<gid_t>(-1)), 0);
    const auto before = snapshot(f.player);
    const std::string line = "keldorax: " + f.player +
                             " not used: it belongs to another user; nothing is saved until it "
                             "is a folder of your own that only you may write into, or "
                             "XDG_DATA_HOME names one\n";
    for (int start = 0; start < 2; ++start) {
      ::testing::internal::CaptureStderr();
      platform::setFileFolders({f.data.path(), f.player}, {file::kConfig});
      EXPECT_FALSE(platform::replaceFile(file::kAutosave, "x"));
      platform::reportNotWritten(file::kConfig, "whatever");
      EXPECT_EQ(platform::readWholeFile(file::kLevelScript), "shipped level\r\n");
      EXPECT_FALSE(platform::fileExists(file::kPointerPicture));
      EXPECT_EQ(platform::nativePath(file::kPointerPicture), f.data.native(file::kPointerPicture));
      EXPECT_TRUE(platform::writtenFolders().empty()) << "nothing to clean up there either";
      EXPECT_EQ(::testing::internal::GetCapturedStderr(), line);
    }
    EXPECT_EQ(snapshot(f.player), before);
    EXPECT_EQ(fs::exists(f.player + "/TXT"), withFiles) << "nothing is made in it";
  }
}

// A player's own folder stays in use: one in their private group as it is
// (what umask 002 makes on Debian), one others could write into closed to
// them first, with one line.
TEST(PlayersOwnFolder, IsKeptAndClosedToOthersWhenItIsOpen) {
  struct Case {
    const char* what;
    const char* folder;  // relative to the player's folder
    mode_t mode;
    std::optional<gid_t> (*group)();  // nullopt: this machine cannot show it
    mode_t after;
    const char* said;  // "" for nothing
  };
  const auto keepGroup = []() -> std::optional<gid_t> { return ::getegid(); };
  const Case cases[] = {
      {"group-writable, private group", "", 0775, ownPrivateGroup, 0775, ""},
      {"TXT group-writable, private group", "/TXT", 0775, ownPrivateGroup, 0775, ""},
      {"group-writable, shared group", "", 0775, groupOfNobody, 0755,
       "users of its group could write into it"},
      {"TXT group-writable, shared group", "/TXT", 0770, groupOfNobody, 0750,
       "users of its group could write into it"},
      {"writable by all", "", 0757, keepGroup, 0755, "other users could write into it"},
      {"TXT writable by all", "/TXT", 0703, keepGroup, 0701, "other users could write into it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<gid_t> group = c.group();
    if (!group) continue;
    PlayersFolder f(true);
    const std::string loose = f.player + c.folder;
    ASSERT_EQ(::chown(loose.c_str(), static_cast<uid_t>(-1), *group), 0);
    ASSERT_EQ(::chmod(loose.c_str(), c.mode), 0);

    const std::string said = f.start();
    const std::string line = *c.said ? "keldorax: " + loose + " closed to others: " + c.said +
                                           "; now only you may write into it\n"
                                     : "";
    EXPECT_EQ(said, line);
    EXPECT_EQ(modeOf(loose), c.after);
    EXPECT_EQ(platform::readWholeFile(file::kLevelScript), "planted level\r\n");
    EXPECT_TRUE(platform::replaceFile(file::kAutosave, "x"));
    EXPECT_EQ(readNative(f.player + "/" + nativeGameName(file::kAutosave)), "x");
    EXPECT_EQ(f.start(), "") << "closed once, nothing to say the next time";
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
  }
}

// Folders the game makes are private, each one on the way to the player's
// folder too, whatever the umask; folders that were there keep their mode.
TEST(NewFolders, AreThePlayersAloneAllTheWayDown) {
  for (const mode_t umask : {mode_t{0}, mode_t{002}, mode_t{022}}) {
    SCOPED_TRACE(umask);
    TempProgramDir data;
    TempProgramDir root;
    data.write(file::kConfig, "shipped config\r\n");
    ::chmod(root.path().c_str(), 0755);
    const std::string player = root.path() + "/home/.local/share/keldorax";
    const mode_t old = ::umask(umask);
    platform::setFileFolders({data.path(), player}, {file::kConfig});
    ::umask(old);
    for (const std::string& made : {root.path() + "/home", root.path() + "/home/.local",
                                    root.path() + "/home/.local/share", player, player + "/TXT"}) {
      SCOPED_TRACE(made);
      EXPECT_EQ(modeOf(made), 0700u);
    }
    EXPECT_EQ(modeOf(root.path()), 0755u);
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

// A portable folder unpacked by the player stays the program's folder, also
// when others could write into it (it is closed to them when used); one that
// belongs to someone else leaves the player's files to their own folder.
TEST(ChooseFileFolders, APortableFolderOfThePlayersOwnIsUsed) {
  struct Case {
    const char* what;
    const char* folder;
    mode_t mode;
    uid_t owner;  // -1: the player
    bool portable;
  };
  const uid_t player = static_cast<uid_t>(-1);
  const Case cases[] = {
      {"group-writable", "", 0775, player, true},
      {"TXT group-writable", "/TXT", 0775, player, true},
      {"writable by all", "", 0777, player, true},
      {"another user's", "", 0755, ::geteuid() + 1, false},
      {"TXT another user's", "/TXT", 0777, ::geteuid() + 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.owner != player && ::geteuid() != 0) continue;  // only root can give it away
    TempProgramDir root;
    const std::string portable = root.path() + "/portable";
    writeNative(portable + "/" + nativeGameName(file::kLevelScript), "l");
    ASSERT_EQ(::chmod((portable + c.folder).c_str(), c.mode), 0);
    ASSERT_EQ(::chown((portable + c.folder).c_str(), c.owner, static_cast<gid_t>(-1)), 0);
    platform::FileFolders f =
        platform::chooseFileFolders(portable, "/home/x/keldorax", file::kLevelScript);
    EXPECT_EQ(f.data, portable);
    EXPECT_EQ(f.write, c.portable ? portable : "/home/x/keldorax");
  }
}

// Unpacked under umask 002, the usual one where every user has a private
// group, a portable folder reads and writes its own configuration.
TEST(ChooseFileFolders, APortableFolderUnpackedUnderAGroupUmaskKeepsItsConfiguration) {
  if (!ownPrivateGroup()) GTEST_SKIP() << "this user's group is shared";
  TempProgramDir root;
  const std::string portable = root.path() + "/portable";
  const std::string user = root.path() + "/home/keldorax";
  const mode_t old = ::umask(002);
  writeNative(portable + "/" + nativeGameName(file::kLevelScript), "level\r\n");
  writeNative(portable + "/" + nativeGameName(file::kConfig), "portable config\r\n");
  ::testing::internal::CaptureStderr();
  platform::setFileFolders(platform::chooseFileFolders(portable, user, file::kLevelScript),
                           {file::kConfig});
  ::umask(old);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(platform::readWholeFile(file::kConfig), "portable config\r\n");
  EXPECT_TRUE(platform::replaceFile(file::kConfig, "changed\r\n"));
  EXPECT_EQ(readNative(portable + "/" + nativeGameName(file::kConfig)), "changed\r\n");
  EXPECT_FALSE(fs::exists(user));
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
