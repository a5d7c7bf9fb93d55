// The replay file (docs/replay.md): what the game read from the platform in
// every frame, with digests of the game state to check a playback against.
// Backend-neutral, so that any headless program (tests, the autopilot) can
// write and read replays with the same code the game uses.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace platform::replay {

inline constexpr char kMagic[8] = {'K', 'L', 'D', 'X', 'R', 'P', 'L', 'Y'};
inline constexpr std::uint16_t kFormat = 1;
inline constexpr int kFramesPerBlock = 60;  // a killed recording loses at most this
inline constexpr int kDigestEvery = 600;
// Half an hour takes well under 1 MB; anything near these is not ours, and
// they bound what a forged file can make a reader hold (some 300 MB).
inline constexpr std::size_t kMaxFileBytes = 64u << 20;
inline constexpr std::size_t kMaxFrames = 1u << 22;  // 19 hours
// A frame, digest or end block: a frame block of the game's is a few
// hundred bytes. Only the header, which carries files, may be larger.
inline constexpr std::size_t kMaxBlockBytes = 1u << 20;

std::uint32_t crc32(const void* data, std::size_t size, std::uint32_t crc = 0);

// What one pollInput handed the game.
struct Input {
  std::bitset<256> keys;  // held, by set-1 scan code
  int dx = 0, dy = 0;     // mouse motion in picture pixels
  bool left = false, right = false;
  bool operator==(const Input&) const = default;
};

// What the game asked for between one poll and the next.
struct Events {
  std::vector<std::uint32_t> ticks;  // every ticks() answer, in order
  int quitAt = -1;                   // the quitRequested() query (0 = first) that first said yes
  bool operator==(const Events&) const = default;
};

std::bitset<256> keySet(const std::array<bool, 256>& down);
std::array<bool, 256> keyArray(const std::bitset<256>& keys);

struct Frame {
  Input input;
  Events events;  // after this frame's poll, up to the next one
  bool operator==(const Frame&) const = default;
};

struct StartFile {
  std::string name;  // the game's name for it ("TXT\konfig.txt"), a plainGameName
  std::string bytes;
  bool operator==(const StartFile&) const = default;
};

// A name a recording may carry a file under: a game name in the program
// folder or one folder below it, of letters, digits, '_', '-' and '.', never
// "." or "..". A playback writes nothing under any other name.
bool plainGameName(const std::string& name);

struct Header {
  std::string gameVersion;
  std::uint32_t seed = 0;
  std::vector<StartFile> files;  // only those present
  Events prelude;                // asked for before the first poll
  bool operator==(const Header&) const = default;
};

struct Checkpoint {
  std::uint32_t frame = 0;  // taken as frame `frame` began: that many polls before it
  Digest digest;
};

struct Recording {
  Header header;
  std::vector<Frame> frames;
  std::vector<Checkpoint> checkpoints;  // in frame order
  bool finished = false;                // the end block was there: the run ended normally
  Checkpoint end;                       // valid when finished: frame = all frames
};

// As bytes: a plain API for any program.
std::string encodeHeader(const Header& h);
std::string encodeFrames(std::uint32_t first, const std::vector<Frame>& frames);
std::string encodeCheckpoint(const Checkpoint& c, char type);
std::string fileStart();  // magic and format version
// The whole file as the Writer lays it out (blocks of kFramesPerBlock
// frames, each checkpoint after the frames before it).
std::string encode(const Recording& r);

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
  // The signature and the header block.
  bool start();
  const Header& header() const { return header_; }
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
  bool readBlock(char& type, std::string& payload);

  const Source* source_;
  Header header_;
  std::size_t pos_ = 0;
  std::uint32_t frames_ = 0;
  bool digestHere_ = false;  // a digest block stands at frames_ already
  bool finished_ = false;
  bool ok_ = false;
  bool playable_ = false;
  std::string reason_;
  std::string buffer_;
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
