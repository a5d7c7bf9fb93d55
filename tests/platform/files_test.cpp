/*
 * Exercises the file layer on real files. Tests that touch the disk first build a TempProgramDir,
 * write files into it by their backslash names, call the platform functions, and then look at the
 * result through dir or std::filesystem, so a wrong answer cannot hide behind the layer under
 * test. One table of byte strings drives both the file reader and the span rule, which keeps the
 * two in step. The replace tests also list whole folders, because a stray temporary file would
 * show only there.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/file_names.h"
#include "support/program_dir.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Not a game file: the folder NOPE does not exist.
const char* const kInMissingFolder = "NOPE\\konfig.txt";

// Direct entries only, nothing from subfolders. A set makes the listing order irrelevant, and
// comparing it whole exposes an extra name as well as a missing one.
std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

struct LineCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* what;
  std::optional<std::string> bytes;  // nullopt: no file at all
  std::vector<std::string> lines;
};

class LineReader : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineReader, ReadsLinesThenEmptyTextsPastTheEnd) {
  TempProgramDir dir;
  const LineCase& c = GetParam();
  // Without bytes nothing is written, so the reads below run on a file that never opened and must
  // still give empty texts.
  if (c.bytes) dir.write("TXT\\lines.txt", *c.bytes);
  platform::File f = platform::openRead("TXT\\lines.txt");
  EXPECT_EQ(platform::isOpen(f), c.bytes.has_value());
  for (const std::string& expected : c.lines) {
    EXPECT_EQ(platform::readLine(f), expected);
    // Matters most for a last line without a line end: in "ab\ncd" reading "cd" reaches the end of
    // the file but still counts as a success.
    EXPECT_FALSE(platform::hasFailed(f)) << "a real line must not count as reading past the end";
  }
  // An empty line also reads as "", so only the failed state tells the end from real content.
  // Repeated reads must stay harmless.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(platform::readLine(f), "");
  EXPECT_TRUE(platform::hasFailed(f));
  platform::closeFile(f);
}

// Readers of whole files (configuration, level tools) split bytes with the
// span rule; it must cut exactly the lines the file reader reads.
TEST_P(LineReader, TheSpanRuleCutsTheSameLines) {
  const LineCase& c = GetParam();
  // A missing file counts as empty here: the loop does not run and the expected list is empty too.
  const std::string bytes = c.bytes.value_or("");
  std::vector<std::string> lines;
  for (std::size_t pos = 0; pos < bytes.size();) {
    platform::LineSpan span = platform::lineAt(bytes, pos);
    // An ASSERT rather than an EXPECT, since a span that stood still would keep this loop running
    // forever.
    ASSERT_GT(span.next, pos) << "a span must move on";
    // The end excludes the line end and next lies past it: "ab\r\ncd\r\n" gives "ab" from 0 to 2,
    // next 4, then "cd" from 4 to 6, next 8.
    lines.push_back(bytes.substr(span.begin, span.end - span.begin));
    pos = span.next;
  }
  EXPECT_EQ(lines, c.lines);
}

// A CR takes the following byte with it whatever that is, so "ab\rXcd" loses the X and "\r\r" is
// one line end, not two. A NUL ends a line as well; that row needs the s suffix, or the string
// would stop at "ab".
INSTANTIATE_TEST_SUITE_P(
    EndRules, LineReader,
    ::testing::Values(
        LineCase{"LF", "ab\ncd\n", {"ab", "cd"}}, LineCase{"CRLF", "ab\r\ncd\r\n", {"ab", "cd"}},
        LineCase{"LoneCrSwallowsNextByte", "ab\rXcd\n", {"ab", "cd"}},
        LineCase{"CrSwallowsACr", "ab\r\rcd", {"ab", "cd"}},
        LineCase{"CrAtEndOfFile", "ab\r", {"ab"}}, LineCase{"Nul", "ab\0cd"s, {"ab", "cd"}},
        LineCase{"NoFinalLineEnd", "ab\ncd", {"ab", "cd"}},
        LineCase{"EmptyLines", "\n\r\n\n", {"", "", ""}},
        LineCase{"BytesKeptAsTheyAre", "\xC4\xD6\xDC\xDF\x80\n", {"\xC4\xD6\xDC\xDF\x80"}},
        LineCase{"NoLengthLimit", std::string(100000, 'x') + "\r\n", {std::string(100000, 'x')}},
        LineCase{"EmptyFile", "", {}}, LineCase{"MissingFile", std::nullopt, {}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(UpdateMode, CreatesAMissingFileEmpty) {
  TempProgramDir dir;
  platform::File f = platform::openUpdate(file::kAutosave);
  ASSERT_TRUE(platform::isOpen(f));
  // Checked before closing: opening alone must create the file.
  EXPECT_TRUE(dir.exists(file::kAutosave));
  EXPECT_EQ(platform::readLine(f), "");
  platform::closeFile(f);
  EXPECT_EQ(dir.read(file::kAutosave), "");
}

TEST(Int32, ReadsLittleEndian) {
  TempProgramDir dir;
  const std::vector<std::int32_t> values = {0, 1, -1, 0x12345678, INT_MIN, INT_MAX};
  // Same order as the values above, four bytes each, lowest byte first: 0x12345678 is stored as 78
  // 56 34 12. The s suffix keeps the NUL bytes, with which the data begins.
  dir.write("ints.bin",
            "\x00\x00\x00\x00"
            "\x01\x00\x00\x00"
            "\xFF\xFF\xFF\xFF"
            "\x78\x56\x34\x12"
            "\x00\x00\x00\x80"
            "\xFF\xFF\xFF\x7F"s);

  platform::File in = platform::openRead("ints.bin");
  EXPECT_EQ(platform::remainingBytes(in), 24);
  for (std::int32_t v : values) {
    // Not one of the expected values, so a read that reports success without storing anything is
    // caught.
    std::int32_t got = 7;
    ASSERT_TRUE(platform::readInt(in, got));
    EXPECT_EQ(got, v);
  }
  EXPECT_EQ(platform::remainingBytes(in), 0);
  platform::closeFile(in);
}

TEST(Int32, ShortReadFailsAndLeavesTheValue) {
  TempProgramDir dir;
  // One byte short of an integer.
  dir.write("short.bin", "\x01\x02\x03"s);
  platform::File f = platform::openRead("short.bin");
  std::int32_t value = 42;
  EXPECT_FALSE(platform::readInt(f, value));
  EXPECT_EQ(value, 42);
  EXPECT_TRUE(platform::hasFailed(f));
  platform::closeFile(f);

  platform::File missing = platform::openRead("none.bin");
  EXPECT_FALSE(platform::readInt(missing, value));
  EXPECT_EQ(value, 42);
  EXPECT_EQ(platform::remainingBytes(missing), 0);
}

TEST(GameNames, BackslashesResolveUnderTheProgramDir) {
  TempProgramDir dir;
  EXPECT_EQ(platform::nativePath(file::kConfig), dir.path() + "/TXT/konfig.txt");
  // A trailing slash on the folder must not turn into a double slash in the resolved path.
  platform::setProgramDir(dir.path() + "/");
  EXPECT_EQ(platform::nativePath(file::kScreenshot), dir.path() + "/BILD.jpg");
  dir.write(file::kConfig, "1\r\n");
  EXPECT_TRUE(platform::fileExists(file::kConfig));
  EXPECT_FALSE(platform::fileExists("TXT"));  // a folder is not a file
  EXPECT_FALSE(platform::fileExists("TXT\\missing.txt"));
}

TEST(DeleteFile, RemovesOnlyWhatIsThere) {
  TempProgramDir dir;
  dir.write(file::kOldHighScoreCopy, "an older table\r\n");
  EXPECT_TRUE(platform::deleteFile(file::kOldHighScoreCopy));
  EXPECT_FALSE(dir.exists(file::kOldHighScoreCopy));
  EXPECT_FALSE(platform::deleteFile(file::kOldHighScoreCopy));
}

TEST(ReadWholeFile, StopsAtTheBound) {
  TempProgramDir dir;
  dir.write("TXT\\big.txt", "0123456789");
  EXPECT_EQ(platform::readWholeFile("TXT\\big.txt"), "0123456789");
  // The bound cuts the content without any error. A missing file and a folder both give "", which
  // a caller cannot tell from an empty file.
  EXPECT_EQ(platform::readWholeFile("TXT\\big.txt", 4), "0123");
  EXPECT_EQ(platform::readWholeFile("TXT\\missing.txt"), "");
  EXPECT_EQ(platform::readWholeFile("TXT"), "");
}

TEST(ReplaceFile, SwapsInTheNewContentKeepingThePermissions) {
  TempProgramDir dir;
  dir.write(file::kConfig, "old\r\n");
  ::chmod(dir.native(file::kConfig).c_str(), 0640);
  EXPECT_TRUE(platform::replaceFile(file::kConfig, "new\r\n"));
  EXPECT_EQ(dir.read(file::kConfig), "new\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(dir.native(file::kConfig).c_str(), &st), 0);
  // The mask drops the file type bits. 0640 differs from the usual 0644 of a new file and from the
  // 0600 of mkstemp, so it can only have come from the old file.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(namesIn(dir.path() + "/TXT"), std::set<std::string>{"konfig.txt"});

  // With no old file there are no permissions to carry over, and empty content must still create
  // the file.
  EXPECT_TRUE(platform::replaceFile("TXT\\fresh.txt", ""));
  EXPECT_TRUE(dir.exists("TXT\\fresh.txt"));
}

TEST(ReplaceFile, FailureLeavesEverythingAsItWas) {
  TempProgramDir dir;
  // The target is a folder holding a file: the rename cannot land.
  dir.write(std::string(file::kHighScores) + "\\inner.txt", "keep me\r\n");
  EXPECT_FALSE(platform::replaceFile(file::kHighScores, "new table\r\n"));
  EXPECT_EQ(dir.read(std::string(file::kHighScores) + "\\inner.txt"), "keep me\r\n");
  // The temporary file must be gone after the failed rename, leaving only the folder that blocked
  // it.
  EXPECT_EQ(namesIn(dir.path() + "/TXT"), std::set<std::string>{"HS.txt"});
  EXPECT_EQ(namesIn(dir.native(file::kHighScores)), std::set<std::string>{"inner.txt"});

  // No folder to write the temporary file into.
  EXPECT_FALSE(platform::replaceFile(kInMissingFolder, "x"));
  EXPECT_FALSE(fs::exists(dir.path() + "/NOPE"));
}

TEST(ReplaceFile, AFailureSaysWhichFileAndWhy) {
  TempProgramDir dir;
  dir.write(std::string(file::kHighScores) + "\\inner.txt", "keep me\r\n");
  ::testing::internal::CaptureStderr();
  platform::replaceFile(file::kHighScores, "new table\r\n");
  platform::replaceFile(kInMissingFolder, "x");
  // Inside the capture on purpose: a success must add nothing to the two messages compared below.
  EXPECT_TRUE(platform::replaceFile(file::kConfig, "fine"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "keldorax: " + dir.native(file::kHighScores) + " not written: Is a directory\n" +
                "keldorax: " + dir.native(kInMissingFolder) +
                " not written: No such file or directory\n");
}

TEST(WriterLeftovers, OnlyItsOwnTemporaryFilesGoAndOnlyWhereTheGameWrites) {
  TempProgramDir dir;
  // A name goes only if it is ".keldorax-" plus exactly six letters or digits, and lies in the
  // program folder itself or in TXT. Five or seven characters, a "!", a capital K or the BMP
  // folder each spare the file.
  struct Case {
    const char* name;
    bool removed;
  };
  const Case cases[] = {
      {".keldorax-a1B2c3", true},   {"TXT\\.keldorax-ZZZZZZ", true},  {".keldorax-a1B2c", false},
      {".keldorax-a1B2c3d", false}, {"keldorax-a1B2c3", false},       {".keldorax-a1B2c!", false},
      {".Keldorax-a1B2c3", false},  {"BMP\\.keldorax-a1B2c3", false}, {file::kAutosave, false},
      {file::kHighScores, false},
  };
  for (const Case& c : cases) dir.write(c.name, "x");
  // A folder and a link of that name are not the writer's.
  fs::create_directories(dir.native("TXT\\.keldorax-Folder"));
  // "Folder" and "Linked" have six letters each, so both names fit the pattern and only the kind
  // of entry saves them.
  fs::create_symlink(dir.native(file::kAutosave), dir.native(".keldorax-Linked"));

  platform::removeWriterLeftovers();
  for (const Case& c : cases) EXPECT_EQ(dir.exists(c.name), !c.removed) << c.name;
  EXPECT_TRUE(fs::is_directory(dir.native("TXT\\.keldorax-Folder")));
  EXPECT_TRUE(fs::is_symlink(dir.native(".keldorax-Linked")));
  EXPECT_EQ(dir.read(file::kAutosave), "x");
}

}  // namespace
