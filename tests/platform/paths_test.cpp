// Taking native paths apart: the edge cases are a bare name, the root and
// trailing separators, where a hand-written split goes wrong first.
#include "platform/common/paths.h"

#include <gtest/gtest.h>

#include <string>

#include "core/file_names.h"
#include "platform/files.h"

namespace {

using namespace platform;

// Pins down how native paths are split, joined and turned into data folders, by comparing strings.
// Splitting /a/b and joining the parts gives the same path back. In these cases folderOf leaves no
// separator at the end except for the root, whereas programFolderOf does, so that a relative name
// can be appended directly.
TEST(Paths, FolderAndNameOfAPath) {
  struct Case {
    std::string path, folder, name;
  };
  const Case cases[] = {
      {"/a/b/keldorax", "/a/b", "keldorax"},
      {"/keldorax", "/", "keldorax"},
      {"keldorax", ".", "keldorax"},
      {"rel/keldorax", "rel", "keldorax"},
      {"/a/b/", "/a", ""},
      {"/", "/", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(path::folderOf(c.path), c.folder) << c.path;
    EXPECT_EQ(path::nameOf(c.path), c.name) << c.path;
  }
}

TEST(Paths, JoiningNeverDoublesTheSeparator) {
  EXPECT_EQ(path::join("/a", "TXT/x"), "/a/TXT/x");
  EXPECT_EQ(path::join("/a/", "TXT/x"), "/a/TXT/x");
  EXPECT_EQ(path::join("/", "x"), "/x");
  EXPECT_EQ(path::join(path::folderOf("/a/b"), path::nameOf("/a/b")), "/a/b");
  EXPECT_EQ(path::fromGameName(file::kConfig), "TXT/konfig.txt");
}

TEST(Paths, TheProgramFolderEndsInOneSeparator) {
  EXPECT_EQ(programFolderOf("/opt/kx/keldorax"), "/opt/kx/");
  EXPECT_EQ(programFolderOf("/keldorax"), "/");
  EXPECT_EQ(programFolderOf("keldorax"), "./");
}

// The last folder of the path is replaced, with or without a trailing separator: /usr/games has
// the prefix /usr, and /games has the root.
TEST(Paths, AnInstalledGameKeepsItsDataBesideItsPrefix) {
  EXPECT_EQ(path::installedDataFolder("/usr/games"), "/usr/share/games/keldorax");
  EXPECT_EQ(path::installedDataFolder("/usr/games/"), "/usr/share/games/keldorax");
  EXPECT_EQ(path::installedDataFolder("/games"), "/share/games/keldorax");
}

}  // namespace
