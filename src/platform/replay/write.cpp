/*
 * Turns a recording into bytes, each block built in memory as a type, a length, a payload and a
 * CRC. The encode functions make single blocks and keep no state; encode() strings them together
 * for a whole Recording, while Writer does the same during a game. Writer expects open(),
 * header(), then frames and checkpoints, and finish() last. Frames wait in pending_ until a block
 * is full or a checkpoint or the end needs them on disk. The first write error stays in cause_ and
 * stops later writes, so callers may go on recording and ask at the end.
 */
#include "platform/replay/write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

#include "platform/common/paths.h"
#include "platform/replay/wire.h"

namespace platform::replay {

namespace {

// The CRC is taken before it is appended, so it covers type, length and payload but not itself: a
// payload of 3 bytes gives 1 + 4 + 3 + 4 = 12.
std::string block(char type, const std::string& payload) {
  Out o;
  o.u8(static_cast<unsigned char>(type));
  o.u32(static_cast<std::uint32_t>(payload.size()));
  o.bytes += payload;
  o.u32(crc32(o.bytes.data(), o.bytes.size()));
  return o.bytes;
}

// No presence marks are written here: the caller must have put eventFlags() of the same events
// before this, or a reader cannot tell which fields follow.
void encodeEvents(Out& o, const Events& e) {
  if (e.quitAt >= 0) o.varint(static_cast<std::uint32_t>(e.quitAt));
  if (!e.ticks.empty()) {
    o.varint(static_cast<std::uint32_t>(e.ticks.size()));
    o.varint(e.ticks[0]);
    // Later ticks are stored as signed steps: 1000, 1016, 1016 becomes count 3, then 1000, +16, 0.
    // The subtraction is unsigned, so a clock that wraps past 32 bits still gives a small step.
    for (std::size_t i = 1; i < e.ticks.size(); ++i)
      o.zigzag(static_cast<std::int32_t>(e.ticks[i] - e.ticks[i - 1]));
  }
}

std::uint8_t eventFlags(const Events& e) {
  return static_cast<std::uint8_t>((e.quitAt >= 0 ? kQuit : 0) | (e.ticks.empty() ? 0 : kTicks));
}

void encodeDigest(Out& o, const Digest& d) {
  o.u8(static_cast<std::uint32_t>(d.size()));
  for (const DigestPart& p : d) {
    o.text(p.name);
    o.u64(p.hash);
  }
}

}  // namespace

std::string fileStart() {
  Out o;
  o.bytes.assign(kMagic, sizeof kMagic);
  o.u16(kFormat);
  return o.bytes;
}

std::string encodeHeader(const Header& h) {
  Out o;
  o.u16(static_cast<std::uint32_t>(h.gameVersion.size()));
  o.bytes += h.gameVersion;
  o.u32(h.seed);
  o.u8(static_cast<std::uint32_t>(h.files.size()));
  for (const StartFile& f : h.files) {
    o.text(f.name);
    o.u32(static_cast<std::uint32_t>(f.bytes.size()));
    o.bytes += f.bytes;
  }
  o.u8(eventFlags(h.prelude));
  encodeEvents(o, h.prelude);
  return block('H', o.bytes);
}

// Each block starts from no keys held, so it decodes on its own.
std::string encodeFrames(std::uint32_t first, const std::vector<Frame>& frames) {
  Out o;
  o.u32(first);
  o.varint(static_cast<std::uint32_t>(frames.size()));
  Input before;
  for (const Frame& f : frames) {
    std::vector<int> toggled;
    // Only changes against the frame before are stored: a key held for ten frames costs bytes in
    // the first and in the one that releases it.
    const std::bitset<256> changed = f.input.keys ^ before.keys;
    for (int k = 0; k < 256 && changed.any(); ++k)
      if (changed[static_cast<std::size_t>(k)]) toggled.push_back(k);
    std::uint8_t flags = eventFlags(f.events);
    if (!toggled.empty()) flags |= kKeys;
    if (f.input.dx != 0) flags |= kMoveX;
    if (f.input.dy != 0) flags |= kMoveY;
    // The buttons are states, not toggles, and live wholly in the flags byte.
    if (f.input.left) flags |= kLeft;
    if (f.input.right) flags |= kRight;
    o.u8(flags);
    if (!toggled.empty()) {
      o.varint(static_cast<std::uint32_t>(toggled.size()));
      for (int k : toggled) o.u8(static_cast<std::uint32_t>(k));
    }
    // Keys, dx, dy, events: the flags say what is present but not where, so this order is part of
    // the format.
    if (f.input.dx != 0) o.zigzag(f.input.dx);
    if (f.input.dy != 0) o.zigzag(f.input.dy);
    encodeEvents(o, f.events);
    before = f.input;
  }
  return block('F', o.bytes);
}

std::string encodeCheckpoint(const Checkpoint& c, char type) {
  Out o;
  o.u32(c.frame);
  encodeDigest(o, c.digest);
  return block(type, o.bytes);
}

std::string encode(const Recording& r) {
  std::string out = fileStart() + encodeHeader(r.header);
  std::size_t next = 0;  // checkpoint
  std::size_t done = 0;  // frames written
  auto framesUpTo = [&](std::size_t upTo) {
    while (done < upTo) {
      std::size_t n = std::min(upTo - done, static_cast<std::size_t>(kFramesPerBlock));
      std::vector<Frame> part(r.frames.begin() + static_cast<std::ptrdiff_t>(done),
                              r.frames.begin() + static_cast<std::ptrdiff_t>(done + n));
      out += encodeFrames(static_cast<std::uint32_t>(done), part);
      done += n;
    }
  };
  for (; next < r.checkpoints.size(); ++next) {
    // A checkpoint past the last frame is clamped here, so the slice never runs beyond the frames.
    // With 25 frames, a checkpoint at 10 and blocks large enough, the order is frames 0-9, digest,
    // frames 10-24.
    framesUpTo(std::min<std::size_t>(r.checkpoints[next].frame, r.frames.size()));
    out += encodeCheckpoint(r.checkpoints[next], 'D');
  }
  framesUpTo(r.frames.size());
  if (r.finished) out += encodeCheckpoint(r.end, 'E');
  return out;
}

// --- Writer

Writer::~Writer() {
  // Frames still pending are not written here, nor is an end block; that takes finish().
  if (out_) std::fclose(out_);
}

namespace {

constexpr char kPipe[] = "a pipe, and a recording must be a file";

// The recording's target for writing, or -1 with why not. A FIFO would hold
// the game at its open until someone reads, and what passes through it is
// no file to play back or verify: it is opened without waiting and asked
// again what it is, in case the name changed meanwhile.
int openTarget(const std::string& path, std::string& why) {
  struct stat st {};
  // stat follows links, so a link to a pipe is refused too. A failing stat is no refusal, since
  // the file may not exist yet.
  if (::stat(path.c_str(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) {
    why = kPipe;
    return -1;
  }
  // An existing recording is emptied at this point, even if a later step of open() fails.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    why = std::strerror(errno);
    return -1;
  }
  if (::fstat(fd, &st) != 0 || S_ISFIFO(st.st_mode)) {
    ::close(fd);
    why = kPipe;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

bool Writer::open(const std::string& path, std::string& reason) {
  auto refuse = [&](const std::string& why) {
    reason = "cannot record to " + path + ": " + why;
    return false;
  };
  const std::string base = path::nameOf(path);
  if (base.empty() || base == "." || base == "..") return refuse("not a file name");
  std::string why;
  const int fd = openTarget(path, why);
  if (fd < 0) return refuse(why);
  out_ = ::fdopen(fd, "wb");
  if (out_ == nullptr) {
    // Saved first, because close may overwrite errno.
    const int err = errno;
    ::close(fd);
    return refuse(std::strerror(err));
  }
  // Set before the first append, since failed() puts the path into its message.
  path_ = path;
  // A full disk shows at the first write, not at the open.
  append(fileStart());
  if (!cause_.empty()) return refuse(cause_);
  return true;
}

void Writer::failed() {
  // Keeps the first cause; an error that follows from it, such as one at closing, does not replace
  // it.
  if (!cause_.empty()) return;
  cause_ = std::strerror(errno);
  failure_ = "cannot write the recording " + path_ + ": " + cause_;
}

void Writer::append(const std::string& bytes) {
  if (out_ == nullptr || !cause_.empty()) return;
  // Every block reaches the file at once: a killed game keeps what was said.
  if (std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size() || std::fflush(out_) != 0)
    failed();
}

void Writer::header(const Header& h) { append(encodeHeader(h)); }

void Writer::frame(const Frame& f) {
  pending_.push_back(f);
  // Counted before the flush, which works out the block's first frame from count_.
  ++count_;
  if (pending_.size() >= static_cast<std::size_t>(kFramesPerBlock)) flushFrames();
}

void Writer::flushFrames() {
  if (pending_.empty()) return;
  // With 13 frames counted and 3 pending, the block starts at frame 10.
  append(encodeFrames(count_ - static_cast<std::uint32_t>(pending_.size()), pending_));
  pending_.clear();
}

void Writer::checkpoint(const Digest& digest) {
  // The frames before the checkpoint have to be in the file ahead of it, as its frame number is
  // count_.
  flushFrames();
  append(encodeCheckpoint({count_, digest}, 'D'));
}

void Writer::discard() {
  if (out_) std::fclose(out_);
  out_ = nullptr;
  struct stat st {};
  // lstat looks at the name itself, so a link or a device given as the target stays in place.
  if (::lstat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path_.c_str());
}

bool Writer::finish(const Digest& end, std::string& reason) {
  flushFrames();
  append(encodeCheckpoint({count_, end}, 'E'));
  // The end block goes where every other block went; what only the page
  // cache holds is not finished yet. A pipe or a terminal has nothing to sync.
  if (out_ && cause_.empty() && ::fsync(fileno(out_)) != 0 && errno != EINVAL) failed();
  // Closes even after an earlier failure, and a close that fails counts as a failed recording.
  // Clearing out_ then keeps the destructor from closing it twice.
  if (out_ && std::fclose(out_) != 0) failed();
  out_ = nullptr;
  reason = failure_;
  return cause_.empty();
}

}  // namespace platform::replay
