#include "files/high_scores.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/file_names.h"
#include "core/game_state.h"
#include "core/rules.h"
#include "platform/headless/headless.h"
#include "support/program_dir.h"

namespace {

const std::string kTable = file::kHighScores;

// One table line as the game writes it: name 20, score 10, distance 5.
std::string row(const std::string& name, const std::string& score, const std::string& km) {
  auto field = [](std::string s, std::size_t w) {
    if (s.size() < w) s.resize(w, ' ');
    return s;
  };
  return field(name, 20) + field(score, 10) + field(km, 5) + "\r\n";
}

class HighScores : public ::testing::Test {
 protected:
  void SetUp() override { headless::reset(); }
  void commit(const std::string& playerName, int points, int km) {
    g.playerName = playerName;
    g.points = points;
    g.km = km;
    commitHighScore(g);
  }
  TempProgramDir dir;
  GameState g;
};

TEST_F(HighScores, FirstGameEverWritesTheEntryAndTheClosingLine) {
  commit("ACE_", 500, 25);
  EXPECT_EQ(dir.read(kTable), "ACE                 500       5    \r\n\r\n");
}

TEST_F(HighScores, NewEntryStandsAtItsPlace) {
  const std::string ann = row("ANN", "300", "9");
  const std::string bob = row("BOB", "200", "7");
  const std::string zed = row("ZED", "0", "1");
  struct Case {
    const char* what;
    std::optional<std::string> before;
    std::string name;
    int points;
    int km;
    std::string after;
  };
  const Case cases[] = {
      {"no file", std::nullopt, "NEW_", 250, 30, row("NEW", "250", "10") + "\r\n"},
      {"empty file", "", "NEW_", 250, 30, row("NEW", "250", "10") + "\r\n"},
      {"best of all", ann + bob + "\r\n", "NEW_", 301, 20,
       row("NEW", "301", "0") + ann + bob + "\r\n"},
      {"between", ann + bob + "\r\n", "NEW_", 250, 20, ann + row("NEW", "250", "0") + bob + "\r\n"},
      {"equal goes below", ann + bob + "\r\n", "NEW_", 200, 20,
       ann + bob + row("NEW", "200", "0") + "\r\n"},
      {"zero below the zeros", ann + zed + "\r\n", "NEW_", 0, 20,
       ann + zed + row("NEW", "0", "0") + "\r\n"},
      {"empty name is 20 blanks", ann + "\r\n", "_", 5, 21, ann + row("", "5", "1") + "\r\n"},
      {"empty line ends the table", ann + "\r\n" + bob + "\r\n", "NEW_", 100, 20,
       ann + row("NEW", "100", "0") + "\r\n"},
      {"closing line added", ann + bob, "NEW_", 100, 20,
       ann + bob + row("NEW", "100", "0") + "\r\n"},
      {"last line without its line end", "ANN                 300       9    ", "NEW_", 100, 20,
       ann + row("NEW", "100", "0") + "\r\n"},
      {"hand-edited LF lines",
       "ANN                 300       9    \nBOB                 200       7    \n", "NEW_", 250,
       20, ann + row("NEW", "250", "0") + bob + "\r\n"},
      {"score longer than its field", ann + "\r\n", "MAX_", 2147483647, 20,
       "MAX                 21474836470    \r\n" + ann + "\r\n"},
      // Columns 20 to 27 hold seven digits, so 123456789 ranks as 1234567.
      {"only seven digits count", row("BIG", "123456789", "3") + "\r\n", "NEW_", 2000000, 20,
       row("NEW", "2000000", "0") + row("BIG", "123456789", "3") + "\r\n"},
      {"full name", ann + "\r\n", std::string(19, 'N') + "_", 400, 20,
       row(std::string(19, 'N'), "400", "0") + ann + "\r\n"},
      // A hand-edited save can bring a negative score; it is still entered.
      {"negative score", ann + "\r\n", "NEG_", -5, 20, ann + row("NEG", "-5", "0") + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir.native(kTable));
    if (c.before) dir.write(kTable, *c.before);
    commit(c.name, c.points, c.km);
    EXPECT_EQ(dir.read(kTable), c.after);
  }
}

// Name entry shows the lines as they stand: unlike the commit, it does not
// stop at an empty line, and it never changes the file.
TEST_F(HighScores, ShownLinesAreTheFirstOnesAsTheyStand) {
  struct Case {
    const char* file;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"A\r\nB\r\nC\r\n", {"A", "B"}},
      {"A\r\n\r\nB\r\n", {"A", ""}},
      {"\r\nA\r\n", {"", "A"}},
      {"A", {"A", ""}},
      {"", {"", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    dir.write(kTable, c.file);
    EXPECT_EQ(highScoreLines(2), c.lines);
    EXPECT_EQ(dir.read(kTable), c.file);
  }
}

TEST_F(HighScores, AMissingTableIsShownEmptyAndCreated) {
  std::filesystem::remove(dir.native(kTable));
  EXPECT_EQ(highScoreLines(3), std::vector<std::string>(3, ""));
  EXPECT_TRUE(dir.exists(kTable));
  EXPECT_EQ(dir.read(kTable), "");
}

TEST_F(HighScores, CommitEndsTheSavedGameAndLeavesNoCopyBehind) {
  dir.write(file::kAutosave, "1\r\n");
  dir.write(file::kOldHighScoreCopy, row("OLD", "999", "1") + "\r\n");
  commit("ACE_", 10, 20);
  EXPECT_FALSE(dir.exists(file::kAutosave));
  EXPECT_FALSE(dir.exists(file::kOldHighScoreCopy));
  // A stale copy is not a table: only the current file counts.
  EXPECT_EQ(dir.read(kTable), row("ACE", "10", "0") + "\r\n");
}

TEST_F(HighScores, ASaveThatCannotBeDeletedIsSaid) {
  // A folder with a file inside cannot be removed as the save.
  dir.write(std::string(file::kAutosave) + "\\inner", "x");
  ::testing::internal::CaptureStderr();
  commit("ACE_", 10, 20);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(dir.read(kTable), row("ACE", "10", "0") + "\r\n");
  EXPECT_EQ(said,
            "keldorax: " + dir.native(file::kAutosave) + " not deleted: Directory not empty\n");
  // Without any save there is nothing to say.
  std::filesystem::remove_all(dir.native(file::kAutosave));
  ::testing::internal::CaptureStderr();
  commit("ACE_", 10, 20);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(HighScores, TableThatCannotBeReplacedStaysAsItWas) {
  // The table's name taken by a folder: nothing can be renamed over it.
  std::filesystem::create_directories(dir.native(kTable));
  dir.write(std::string(file::kHighScores) + "\\keep", "x");
  dir.write(file::kAutosave, "1\r\n");
  ::testing::internal::CaptureStderr();
  commit("ACE_", 10, 20);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(std::filesystem::is_directory(dir.native(kTable)));
  EXPECT_EQ(dir.read(std::string(file::kHighScores) + "\\keep"), "x");
  // The result is lost, yet the finished game still cannot be continued.
  EXPECT_FALSE(dir.exists(file::kAutosave));
  EXPECT_EQ(said, "keldorax: " + dir.native(kTable) + " not written: Is a directory\n");
}

TEST_F(HighScores, FullDiskLeavesTheOldTableByteForByte) {
  const std::string old = row("ANN", "300", "9") + row("BOB", "200", "7") + "\r\n";
  dir.write(kTable, old);
  // Root ignores folder permissions, so the disk fills up instead: no file
  // may grow beyond the old table's size while the commit runs.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = old.size();
  setrlimit(RLIMIT_FSIZE, &small);
  dir.write(file::kAutosave, "1\r\n");
  ::testing::internal::CaptureStderr();
  commit("ACE_", 250, 20);
  setrlimit(RLIMIT_FSIZE, &saved);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(dir.read(kTable), old);
  EXPECT_FALSE(dir.exists(file::kAutosave));
  EXPECT_EQ(said, "keldorax: " + dir.native(kTable) + " not written: File too large\n");
}

// A table the game cannot see must not be replaced by one line; the
// finished game is over all the same.
TEST_F(HighScores, UnreadableTableIsNotReplacedButTheSaveStillGoes) {
  struct Case {
    const char* what;
    // Spoils the table at that native path; false when this machine cannot.
    bool (*spoil)(const std::string& table);
    bool linked;  // the table's name is a link, and stays one
  };
  const Case cases[] = {
      {"not readable",
       [](const std::string& t) {
         chmod(t.c_str(), 0);
         return ::access(t.c_str(), R_OK) != 0;  // root reads every file
       },
       false},
      // Reading it fails with an I/O error, for root too.
      {"reading fails",
       [](const std::string& t) {
         std::filesystem::remove(t);
         std::filesystem::create_symlink("/proc/self/mem", t);
         char c = 0;
         return !std::ifstream(t).get(c);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempProgramDir fresh;
    const std::string old = row("ANN", "300", "9") + "\r\n";
    fresh.write(kTable, old);
    fresh.write(file::kAutosave, "1\r\n");
    if (!c.spoil(fresh.native(kTable))) continue;
    ::testing::internal::CaptureStderr();
    commit("ACE_", 250, 20);
    const std::string said = ::testing::internal::GetCapturedStderr();
    chmod(fresh.native(kTable).c_str(), 0644);
    if (c.linked) {
      EXPECT_TRUE(std::filesystem::is_symlink(fresh.native(kTable)));
    } else {
      EXPECT_EQ(fresh.read(kTable), old);
    }
    EXPECT_FALSE(fresh.exists(file::kAutosave));
    EXPECT_EQ(said, "keldorax: " + fresh.native(kTable) +
                        " not written: the old table could not be read\n");
  }
}

// Whatever happens to the table, the finished game is over: the save goes,
// and only a table that did not land is said, by its file and the reason.
TEST_F(HighScores, EveryCommitEndsTheSaveAndSaysATableThatDidNotLand) {
  struct Case {
    const char* what;
    void (*spoil)(const TempProgramDir&);
    const char* reason;  // nullptr: the table lands
  };
  const Case cases[] = {
      {"table writable", [](const TempProgramDir&) {}, nullptr},
      {"table name taken by a folder",
       [](const TempProgramDir& d) { d.write(std::string(file::kHighScores) + "\\keep", "x"); },
       "Is a directory"},
      {"TXT folder read-only",
       [](const TempProgramDir& d) { chmod(d.native("TXT").c_str(), 0555); }, "Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempProgramDir fresh;
    fresh.write(file::kAutosave, "1\r\n");
    c.spoil(fresh);
    const bool rootWritesAnyway =
        c.reason != nullptr && ::geteuid() == 0 && std::string(c.reason) == "Permission denied";
    if (rootWritesAnyway) continue;
    ::testing::internal::CaptureStderr();
    commit("ACE_", 10, 20);
    const std::string said = ::testing::internal::GetCapturedStderr();
    chmod(fresh.native("TXT").c_str(), 0755);
    EXPECT_FALSE(fresh.exists(file::kAutosave));
    if (c.reason == nullptr) {
      EXPECT_EQ(fresh.read(kTable), row("ACE", "10", "0") + "\r\n");
      EXPECT_EQ(said, "");
    } else {
      EXPECT_EQ(said, "keldorax: " + fresh.native(kTable) + " not written: " + c.reason + "\n");
    }
  }
}

}  // namespace
