// Reading replays: a whole file in memory, or block by block from a file,
// trusting nothing it says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/replay/format.h"

namespace platform::replay {

struct ReadResult {
  bool ok = false;        // the whole file is sound and finished
  bool playable = false;  // a sound header and whole blocks up to `reason`
  std::string reason;     // one line when !ok
  Recording recording;
};
// Whole file in memory: for programs and tests that want every frame at once.
ReadResult decode(const std::string& bytes);

// The bytes of a replay: a file, or bytes in memory that outlive it.
class Source {
 public:
  Source() = default;
  explicit Source(std::string_view bytes) : bytes_(bytes), size_(bytes.size()) {}
  ~Source();
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  // A regular file only, bounded by kMaxFileBytes: a FIFO or a device is
  // refused before anything could wait on it, and a link is not followed.
  bool openFile(const std::string& path, std::string& reason);
  std::size_t size() const { return size_; }
  // Exactly n bytes at pos, or false.
  bool read(std::size_t pos, std::size_t n, std::string& out) const;

 private:
  int fd_ = -1;
  std::string_view bytes_;
  std::size_t size_ = 0;
};

struct Block {
  char type = 0;              // 'F' frames, 'D' digest, 'E' end
  std::uint32_t first = 0;    // 'F': frames before it
  std::vector<Frame> frames;  // 'F', at most kFramesPerBlock
  Checkpoint checkpoint;      // 'D', 'E'
};

// Reads a replay one block at a time, so a long recording costs no more
// memory than a short one: only the header and the current block are held.
class Decoder {
 public:
  explicit Decoder(const Source& source) : source_(&source) {}
  // The signature and the header block. A decoder that only streams the
  // blocks of a file already checked leaves the carried files' bytes where
  // they are: they may be as large as the file.
  enum class Carried { Keep, Skip };
  bool start(Carried carried = Carried::Keep);
  const Header& header() const { return header_; }
  Header takeHeader() { return std::move(header_); }
  // The block after the last one; false at the end of the file, or at a
  // fault, which `reason` then names.
  bool next(Block& block);
  // After next() said false: the file was whole and finished.
  bool ok() const { return ok_; }
  // A sound header and whole blocks up to the fault.
  bool playable() const { return playable_; }
  const std::string& reason() const { return reason_; }
  std::uint32_t frames() const { return frames_; }  // read so far
  bool finished() const { return finished_; }

 private:
  bool fail(std::string reason, bool playable);
  // The type and length of the block at pos_, which has to end inside the file.
  bool blockHead(char& type, std::uint32_t& length);
  // The next block into buffer_, its payload behind the type and length.
  bool readBlock(char& type, std::uint32_t& length);

  const Source* source_;
  Header header_;
  std::size_t pos_ = 0;
  std::uint32_t frames_ = 0;
  bool digestHere_ = false;  // a digest block stands at frames_ already
  bool finished_ = false;
  bool ok_ = false;
  bool playable_ = false;
  std::string reason_;
  std::string buffer_;  // the block at hand, whole
};

// The whole of a file, checked once from start to end without holding its
// frames: what a playback needs to know before it starts.
struct Summary {
  bool ok = false;
  bool playable = false;
  std::string reason;
  Header header;
  std::uint32_t frames = 0;  // up to the end or the fault
  bool finished = false;
  Checkpoint end;
};
Summary summarize(const Source& source);

// Reads a native path whole (through Source's checks).
bool readNative(const std::string& path, std::string& bytes, std::string& reason);

}  // namespace platform::replay
