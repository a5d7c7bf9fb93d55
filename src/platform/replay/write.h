// Writing replays: the blocks as bytes, a plain API for any program, and
// the Writer the game records with.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/replay/format.h"

namespace platform::replay {

std::string encodeHeader(const Header& h);
std::string encodeFrames(std::uint32_t first, const std::vector<Frame>& frames);
std::string encodeCheckpoint(const Checkpoint& c, char type);
std::string fileStart();  // magic and format version
// The whole file as the Writer lays it out (blocks of kFramesPerBlock
// frames, each checkpoint after the frames before it).
std::string encode(const Recording& r);

// A recording on its way to disk. Blocks are appended to the target and
// flushed as they fill, so a killed game leaves a file that plays up to its
// last flush; finish() adds the end block and syncs the file to disk.
class Writer {
 public:
  Writer() = default;
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Creates the target and writes its signature now, so a bad path or a
  // full disk is told before the game starts.
  bool open(const std::string& path, std::string& reason);
  bool isOpen() const { return out_ != nullptr; }
  // Why a write failed, once one has, as one line; from then on nothing is
  // written.
  const std::string& failure() const { return failure_; }
  void header(const Header& h);
  void frame(const Frame& f);
  void checkpoint(const Digest& digest);  // at the current frame count
  bool finish(const Digest& end, std::string& reason);
  // Closes and removes the file: nothing was recorded that could play back.
  void discard();

 private:
  void flushFrames();
  void append(const std::string& block);
  void failed();  // from errno

  std::FILE* out_ = nullptr;
  std::string path_;
  std::string cause_;  // the system's words
  std::string failure_;
  std::vector<Frame> pending_;
  std::uint32_t count_ = 0;
};

}  // namespace platform::replay
