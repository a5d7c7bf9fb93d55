#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/file_names.h"
#include "platform/keys.h"
#include "platform/replay/play.h"
#include "platform/replay/read.h"
#include "platform/replay/write.h"
#include "support/program_dir.h"
#include "support/run_program.h"

namespace {

using namespace platform::replay;

TEST(ReplayFormat, Crc32IsTheUsualOne) {
  EXPECT_EQ(crc32("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(crc32("", 0), 0u);
}

Frame busyFrame() {
  Frame f;
  f.input.keys[platform::key::kEscape] = f.input.keys[platform::key::kEnter] = true;
  f.input.keys[255] = true;  // the last key there is
  f.input.dx = -70000;
  f.input.dy = 3;
  f.input.left = true;
  f.events.ticks = {4000000000u, 5, 4000000001u};  // the clock may also go back
  f.events.quitAt = 2;
  return f;
}

Recording sampleRecording() {
  Recording r;
  r.header.gameVersion = "1.1.0";
  r.header.seed = 0xDEADBEEF;
  r.header.files = {{file::kConfig, std::string("a\0b\r\n", 5)}, {file::kAutosave, ""}};
  r.header.prelude.ticks = {17};
  for (int i = 0; i < 700; ++i) r.frames.push_back(i % 97 == 5 ? busyFrame() : Frame{});
  r.frames[699].input.right = true;
  r.checkpoints = {{0, {{"ship", 1}, {"objects", 2}}}, {600, {{"ship", 3}, {"objects", 4}}}};
  r.finished = true;
  r.end = {700, {{"ship", 5}, {"objects", ~0ull}}};
  return r;
}

void expectSame(const Recording& a, const Recording& b) {
  EXPECT_EQ(a.header, b.header);
  EXPECT_EQ(a.frames, b.frames);
  ASSERT_EQ(a.checkpoints.size(), b.checkpoints.size());
  for (std::size_t i = 0; i < a.checkpoints.size(); ++i) {
    EXPECT_EQ(a.checkpoints[i].frame, b.checkpoints[i].frame);
    ASSERT_EQ(a.checkpoints[i].digest.size(), b.checkpoints[i].digest.size());
    for (std::size_t k = 0; k < a.checkpoints[i].digest.size(); ++k) {
      EXPECT_EQ(a.checkpoints[i].digest[k].name, b.checkpoints[i].digest[k].name);
      EXPECT_EQ(a.checkpoints[i].digest[k].hash, b.checkpoints[i].digest[k].hash);
    }
  }
  EXPECT_EQ(a.finished, b.finished);
  EXPECT_EQ(a.end.frame, b.end.frame);
  EXPECT_EQ(a.end.digest.back().hash, b.end.digest.back().hash);
}

TEST(ReplayFormat, ARecordingComesBackAsItWent) {
  const Recording r = sampleRecording();
  const std::string bytes = encode(r);
  ReadResult back = decode(bytes);
  ASSERT_TRUE(back.ok) << back.reason;
  expectSame(r, back.recording);
  EXPECT_EQ(encode(back.recording), bytes);
}

TEST(ReplayFormat, AnIdleFrameCostsOneByte) {
  std::vector<Frame> idle(kFramesPerBlock);
  std::vector<Frame> held(kFramesPerBlock);
  for (Frame& f : held)
    f.input.keys[platform::key::kSpace] = f.input.left = true;  // held, not changing
  const std::size_t overhead = 1 + 4 + 4 + 1 + 4;  // type, length, first, count, checksum
  EXPECT_EQ(encodeFrames(0, idle).size(), overhead + kFramesPerBlock);
  EXPECT_EQ(encodeFrames(0, held).size(), overhead + kFramesPerBlock + 2);  // one key toggled once
}

// The Writer appends each block as it fills: a game killed in the middle
// leaves a file that plays up to the last whole block.
TEST(ReplayFormat, AKilledRecordingKeepsItsWholeBlocks) {
  TempProgramDir dir;
  const std::string path = dir.path() + "/killed.kxr";
  {
    Writer w;
    std::string reason;
    ASSERT_TRUE(w.open(path, reason)) << reason;
    w.header(sampleRecording().header);
    w.checkpoint({{"ship", 9}});
    for (int i = 0; i < kFramesPerBlock * 2 + 7; ++i) w.frame(busyFrame());
    // No finish(): the process dies here.
  }
  std::string bytes;
  std::string reason;
  ASSERT_TRUE(readNative(path, bytes, reason)) << reason;
  ReadResult r = decode(bytes);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.playable);
  EXPECT_EQ(r.recording.frames.size(), static_cast<std::size_t>(kFramesPerBlock * 2));
  EXPECT_EQ(r.reason, "truncated: the recording stops after frame 120 without its end block");
}

// The end block goes into the file the blocks went into: no second copy is
// ever written beside it, which a kill during the end would leave behind.
TEST(ReplayFormat, AFinishedRecordingEndsInTheFileItAppendedTo) {
  TempProgramDir dir;
  const std::string path = dir.path() + "/done.kxr";
  const std::string oldPlace = platform::nativePath(file::kAutosave);
  Writer w;
  std::string reason;
  ASSERT_TRUE(w.open(path, reason));
  w.header(sampleRecording().header);
  for (const Frame& f : sampleRecording().frames) w.frame(f);
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  ASSERT_TRUE(w.finish({{"ship", 1}}, reason)) << reason;
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced, not ended";
  EXPECT_EQ(platform::nativePath(file::kAutosave), oldPlace) << "the program folder moved";
  std::string bytes;
  ASSERT_TRUE(readNative(path, bytes, reason));
  ReadResult r = decode(bytes);
  ASSERT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(r.recording.frames, sampleRecording().frames);
  EXPECT_EQ(r.recording.end.frame, 700u);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.is_regular_file()) ++files;
  EXPECT_EQ(files, 1);
}

// A write that fails in the middle of a run is known when it happens (so
// the game can say so then), and the end reports the same cause.
TEST(ReplayFormat, AFailedWriteIsKnownAtOnce) {
  TempProgramDir dir;
  const std::string path = dir.path() + "/full.kxr";
  // A file size limit stands in for a disk that fills up during the run.
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  Writer w;
  std::string reason;
  const bool opened = w.open(path, reason);
  w.header(sampleRecording().header);
  int frames = 0;
  while (w.failure().empty() && frames < 100000) {
    w.frame(busyFrame());
    ++frames;
  }
  const std::string failure = w.failure();
  const bool finished = w.finish({{"ship", 1}}, reason);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  ASSERT_TRUE(opened);
  EXPECT_LT(frames, 4096 / 10 + kFramesPerBlock) << "told only long after the limit";
  EXPECT_EQ(failure, "cannot write the recording " + path + ": File too large");
  EXPECT_FALSE(finished);
  EXPECT_EQ(reason, failure);
}

TEST(ReplayFormat, BadTargetsAreToldBeforeAnythingRuns) {
  Writer w;
  std::string reason;
  EXPECT_FALSE(w.open("/nonexistent-folder/x.kxr", reason));
  EXPECT_NE(reason.find("/nonexistent-folder/x.kxr"), std::string::npos) << reason;
  EXPECT_FALSE(w.open("/tmp/", reason));
  EXPECT_NE(reason.find("not a file name"), std::string::npos) << reason;
}

// A block of the game's holds at most a second of frames and is small: a
// forged one that claims more is refused before its frames are held.
TEST(ReplayFormat, OversizedBlocksAreRefused) {
  std::vector<Frame> tooMany(kFramesPerBlock + 1);
  std::vector<Frame> tooLarge(kFramesPerBlock);
  for (Frame& f : tooLarge) f.events.ticks.assign(kMaxBlockBytes / kFramesPerBlock, 7);
  const std::string start = fileStart() + encodeHeader(sampleRecording().header);
  const std::string end = encodeCheckpoint({0, {}}, 'E');
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
  } cases[] = {
      {"sixty frames",
       start + encodeFrames(0, std::vector<Frame>(kFramesPerBlock)) +
           encodeCheckpoint({static_cast<std::uint32_t>(kFramesPerBlock), {}}, 'E'),
       true},
      {"one frame more", start + encodeFrames(0, tooMany), false},
      {"over a megabyte", start + encodeFrames(0, tooLarge), false},
      {"nothing but the end", start + end, true},
  };
  for (const Case& c : cases) {
    ReadResult r = decode(c.bytes);
    EXPECT_EQ(r.ok, c.ok) << c.what << ": " << r.reason;
    if (!c.ok) {
      EXPECT_EQ(r.reason, "damaged: malformed block at byte " + std::to_string(start.size()))
          << c.what;
    }
  }
}

// Every single damaged byte and every cut is caught and told in words;
// nothing crashes, nothing is taken for a sound file.
TEST(ReplayFormat, DamageAndTruncationAnywhereAreCaught) {
  const std::string good = encode(sampleRecording());
  for (std::size_t i = 0; i < good.size(); ++i) {
    for (unsigned char flip : {0x01, 0x80}) {
      std::string bad = good;
      bad[i] = static_cast<char>(bad[i] ^ flip);
      ReadResult r = decode(bad);
      ASSERT_FALSE(r.ok) << "byte " << i;
      ASSERT_FALSE(r.reason.empty());
      ASSERT_EQ(r.reason.find('\n'), std::string::npos);
    }
  }
  for (std::size_t n = 0; n < good.size(); ++n) {
    ReadResult r = decode(good.substr(0, n));
    ASSERT_FALSE(r.ok) << "cut at " << n;
    ASSERT_EQ(r.reason.rfind(n == 0 ? "not a" : "truncated", 0), 0u) << n << ": " << r.reason;
  }
}

TEST(ReplayFormat, ForeignAndNewerFilesAreNamedSo) {
  std::string newer = encode(sampleRecording());
  newer[8] = 2;
  EXPECT_EQ(decode(newer).reason, "replay format 2 is newer than this build reads (1)");
  EXPECT_EQ(decode("GIF89a and so on").reason, "not a KELDORAX replay (no replay signature)");
}

// Playback writes the carried files into its folder by these names, so a
// name that could reach outside it is refused, even with a good checksum.
TEST(ReplayFormat, StartFilesCarryOnlyPlainGameNames) {
  struct Case {
    std::string name;
    bool plain;
  };
  const Case cases[] = {
      {file::kConfig, true},
      {file::kAutosave, true},
      {file::kOldHighScoreCopy, true},
      {"..\\..\\evil.txt", false},
      {"TXT\\..", false},
      {"..", false},
      {"\\etc\\passwd", false},
      {nativeGameName(file::kConfig), false},  // a native path, not a game name
      {"TXT\\a\\b.txt", false},
      {"TXT\\", false},
      {"", false},
      {"TXT\\ko nfig.txt", false},  // no blanks in a game name
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plainGameName(c.name), c.plain) << c.name;
    Recording r = sampleRecording();
    r.header.files = {{c.name, "bytes"}};
    ReadResult read = decode(encode(r));
    EXPECT_EQ(read.ok, c.plain) << c.name << ": " << read.reason;
  }
}

// The field of /proc/self/status in KiB ("VmRSS", "VmHWM"), -1 without it.
long statusKiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  return -1;
}

// A playback checks its file whole, then streams it, and unpacks the files
// it carries: each carried byte is held at most twice on the way, however
// large the file. Measured as the process's peak above what it held before,
// which the kernel resets on request.
TEST(ReplayMemory, ACarriedFileIsCheckedInAtMostTwiceItsSize) {
  TempProgramDir dir;
  const std::string file = dir.path() + "/carrying.kxr";
  constexpr std::size_t kCarried = 24u << 20;
  {
    Recording r = sampleRecording();
    r.header.files.push_back({"TXT\\carried.txt", std::string(kCarried, 'k')});
    std::ofstream(file, std::ios::binary) << encode(r);
  }
  // Whatever the writing above freed goes back, so nothing held counts twice.
  ::malloc_trim(0);
  const long before = statusKiB("VmRSS");
  std::ofstream reset("/proc/self/clear_refs");
  const bool wasReset = reset << "5" << std::flush && statusKiB("VmHWM") <= before + 1024;
  if (!wasReset) GTEST_SKIP() << "this kernel does not reset the peak";
  std::string reason;
  ASSERT_TRUE(platform::session::begin(platform::Session::Verify, file, dir.path(), reason))
      << reason;
  const long peak = statusKiB("VmHWM");
  platform::session::reset();
  const long carried = static_cast<long>(kCarried / 1024);
  EXPECT_LE(peak - before, 2 * carried) << "KiB above " << before << ", for " << carried;
  std::printf("checking %ld KiB carried held %ld KiB more at its peak\n", carried, peak - before);
}

}  // namespace
