#include "platform/replay/read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <iterator>

#include "platform/replay/wire.h"

namespace platform::replay {

namespace {

// The limits keep a forged count from asking for more than the block holds.
bool decodeEvents(In& in, std::uint8_t flags, Events& e) {
  if (flags & kQuit) {
    std::uint32_t q = in.varint();
    if (q > INT_MAX) return false;
    e.quitAt = static_cast<int>(q);
  }
  if (flags & kTicks) {
    std::uint32_t n = in.varint();
    if (n == 0 || n > in.end - in.pos) return false;
    e.ticks.reserve(n);
    e.ticks.push_back(in.varint());
    for (std::uint32_t i = 1; i < n && !in.bad; ++i)
      e.ticks.push_back(e.ticks.back() + static_cast<std::uint32_t>(in.zigzag()));
  }
  return !in.bad;
}

bool decodeDigest(In& in, Digest& d) {
  std::uint32_t n = in.u8();
  for (std::uint32_t i = 0; i < n && !in.bad; ++i) {
    DigestPart p;
    p.name = in.text();
    p.hash = in.u64();
    d.push_back(p);
  }
  return !in.bad;
}

// The header block walked straight from the source, its checksum taken on
// the way. The header carries whole files and can be as large as the file:
// read like the other blocks it would be held twice, as read and as taken
// apart, and a second pass would hold it once more beside the first.
// Here a carried file is read once, into its own string, or only summed.
class HeaderCursor {
 public:
  HeaderCursor(const Source& source, std::size_t pos, std::size_t end)
      : source_(source), pos_(pos), end_(end) {}

  // Exactly n more bytes of the block into out, or nowhere; false past the
  // block's end (the payload does not parse) or when the file was cut.
  bool take(std::size_t n, std::string* out) {
    if (bad_ || end_ - pos_ < n) {
      bad_ = true;
      return false;
    }
    std::string& into = out ? *out : piece_;
    for (std::size_t done = 0; done < n;) {
      const std::size_t step = out ? n : std::min<std::size_t>(n - done, 1u << 16);
      if (!source_.read(pos_, step, into)) {
        bad_ = true;
        return false;
      }
      crc_ = crc32(into.data(), step, crc_);
      pos_ += step;
      done += step;
    }
    return true;
  }
  std::uint32_t u8() { return take(1, &piece_) ? static_cast<unsigned char>(piece_[0]) : 0; }
  std::uint32_t u16() {
    const std::uint32_t lo = u8();
    return lo | u8() << 8;
  }
  std::uint32_t u32() {
    const std::uint32_t lo = u16();
    return lo | u16() << 16;
  }
  std::string text(std::size_t n) {
    std::string s;
    take(n, &s);
    return s;
  }
  std::size_t left() const { return end_ - pos_; }
  bool bad() const { return bad_; }

  // The rest of the block summed, whatever stopped the parse; false when
  // the file was cut since it was opened.
  bool finish() {
    bad_ = false;
    return take(end_ - pos_, nullptr);
  }
  std::uint32_t crc() const { return crc_; }

 private:
  const Source& source_;
  std::size_t pos_;
  std::size_t end_;
  std::uint32_t crc_ = 0;
  bool bad_ = false;
  std::string piece_;
};

bool decodeHeader(HeaderCursor& c, Header& h, Decoder::Carried carried) {
  h.gameVersion = c.text(c.u16());
  h.seed = c.u32();
  std::uint32_t files = c.u8();
  for (std::uint32_t i = 0; i < files && !c.bad(); ++i) {
    StartFile f;
    f.name = c.text(c.u8());
    const std::uint32_t size = c.u32();
    c.take(size, carried == Decoder::Carried::Keep ? &f.bytes : nullptr);
    if (!plainGameName(f.name)) return false;
    for (const StartFile& seen : h.files)
      if (seen.name == f.name) return false;
    h.files.push_back(std::move(f));
  }
  std::uint32_t flags = c.u8();
  if (c.bad() || (flags & ~static_cast<std::uint32_t>(kQuit | kTicks)) != 0) return false;
  // What is left is the prelude's events: small, and parsed as any block.
  std::string rest = c.text(c.left());
  In in{rest, 0, rest.size()};
  return decodeEvents(in, static_cast<std::uint8_t>(flags), h.prelude) && in.pos == in.end;
}

bool decodeFrames(In& in, std::uint32_t expectedFirst, std::vector<Frame>& frames) {
  if (in.u32() != expectedFirst) return false;
  std::uint32_t n = in.varint();
  if (n == 0 || n > static_cast<std::uint32_t>(kFramesPerBlock) || n > in.end - in.pos ||
      std::size_t{expectedFirst} + n > kMaxFrames)
    return false;
  frames.reserve(n);
  Input current;
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint32_t flags = in.u8();
    if (in.bad || (flags & kUnused)) return false;
    Frame f;
    if (flags & kKeys) {
      std::uint32_t count = in.varint();
      if (count == 0 || count > 256) return false;
      int previous = -1;
      for (std::uint32_t k = 0; k < count; ++k) {
        auto code = static_cast<int>(in.u8());
        if (in.bad || code <= previous) return false;  // strictly rising: each key once
        previous = code;
        current.keys.flip(static_cast<std::size_t>(code));
      }
    }
    current.dx = (flags & kMoveX) ? in.zigzag() : 0;
    current.dy = (flags & kMoveY) ? in.zigzag() : 0;
    current.left = (flags & kLeft) != 0;
    current.right = (flags & kRight) != 0;
    f.input = current;
    if (!decodeEvents(in, static_cast<std::uint8_t>(flags), f.events)) return false;
    frames.push_back(std::move(f));
  }
  return !in.bad;
}

std::string at(std::size_t pos) { return " at byte " + std::to_string(pos); }

// Why the signature and format version do not open a replay this build
// reads; "" when they do.
std::string fileStartProblem(const std::string& bytes) {
  if (bytes.size() < kBlocksStart) {
    bool prefix = std::memcmp(bytes.data(), kMagic, std::min(bytes.size(), sizeof kMagic)) == 0;
    return prefix && !bytes.empty() ? "truncated: the file ends inside its signature"
                                    : "not a KELDORAX replay (no replay signature)";
  }
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return "not a KELDORAX replay (no replay signature)";
  In top{bytes, sizeof kMagic, bytes.size()};
  const std::uint32_t format = top.u16();
  if (format > kFormat) {
    return "replay format " + std::to_string(format) + " is newer than this build reads (" +
           std::to_string(kFormat) + ")";
  }
  if (format == 0) return "damaged: replay format 0 does not exist";
  return "";
}

}  // namespace

// --- Source

Source::~Source() {
  if (fd_ >= 0) ::close(fd_);
}

bool Source::openFile(const std::string& path, std::string& reason) {
  // A FIFO would hold the open until someone writes to it, a device might
  // never end: only a regular file is looked at beyond its kind. The kind is
  // asked again of what was opened, in case the name changed in between.
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    reason = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    reason = path + " is not a regular file";
    return false;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    reason = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    reason = path + " is not a regular file";
    return false;
  }
  if (static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes) {
    ::close(fd);
    reason = "not a KELDORAX replay (far too large)";
    return false;
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  bytes_ = {};
  size_ = static_cast<std::size_t>(st.st_size);
  return true;
}

bool Source::read(std::size_t pos, std::size_t n, std::string& out) const {
  if (pos > size_ || n > size_ - pos) return false;
  if (fd_ < 0) {
    out.assign(bytes_.substr(pos, n));
    return true;
  }
  out.resize(n);
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd_, out.data() + got, n - got, static_cast<off_t>(pos + got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;  // cut short since it was opened
    got += static_cast<std::size_t>(r);
  }
  return true;
}

// --- Decoder

bool Decoder::fail(std::string reason, bool playable) {
  reason_ = std::move(reason);
  playable_ = playable;
  ok_ = false;
  pos_ = source_->size();  // nothing more is read after a fault
  return false;
}

bool Decoder::blockHead(char& type, std::uint32_t& length) {
  const std::size_t where = pos_;
  const std::size_t left = source_->size() - pos_;
  const bool haveHeader = pos_ > kBlocksStart;
  std::string head;
  if (left < kBlockFrame || !source_->read(pos_, 5, head))
    return fail("truncated: a block runs past the end of the file" + at(where), haveHeader);
  In h{head, 0, head.size()};
  type = static_cast<char>(h.u8());
  length = h.u32();
  if (length > left - kBlockFrame)
    return fail("truncated: a block runs past the end of the file" + at(where), haveHeader);
  return true;
}

// The next block whose checksum holds; false, with the reason, when there
// is none.
bool Decoder::readBlock(char& type, std::uint32_t& length) {
  const std::size_t where = pos_;
  const bool haveHeader = pos_ > kBlocksStart;
  if (!blockHead(type, length)) return false;
  // Bounded before it is read: no block but the header is ever this large.
  if (haveHeader && length > kMaxBlockBytes)
    return fail("damaged: malformed block" + at(where), false);
  if (!source_->read(pos_, kBlockFrame + length, buffer_))
    return fail("truncated: a block runs past the end of the file" + at(where), haveHeader);
  In crcIn{buffer_, 5 + length, buffer_.size()};
  if (crc32(buffer_.data(), 5 + length) != crcIn.u32())
    return fail("damaged: checksum mismatch in the block" + at(where), false);
  pos_ += kBlockFrame + length;
  return true;
}

bool Decoder::start(Carried carried) {
  std::string first;
  source_->read(0, std::min(source_->size(), kBlocksStart), first);
  std::string problem = fileStartProblem(first);
  if (!problem.empty()) return fail(std::move(problem), false);
  pos_ = kBlocksStart;
  if (pos_ == source_->size()) return fail("truncated: the file ends before its header", false);
  char type = 0;
  std::uint32_t length = 0;
  if (!blockHead(type, length)) return false;
  // The verdicts come in the order of every other block's: cut, then a
  // checksum that does not hold, then a payload that does not parse.
  const std::size_t crcAt = kBlocksStart + 5 + length;
  HeaderCursor c(*source_, kBlocksStart, crcAt);
  c.take(5, nullptr);
  const bool parsed = type == 'H' && decodeHeader(c, header_, carried);
  std::string stored;
  if (!c.finish() || !source_->read(crcAt, 4, stored))
    return fail("truncated: a block runs past the end of the file" + at(kBlocksStart), false);
  In crcIn{stored, 0, stored.size()};
  if (c.crc() != crcIn.u32())
    return fail("damaged: checksum mismatch in the block" + at(kBlocksStart), false);
  if (!parsed) return fail("damaged: malformed block" + at(kBlocksStart), false);
  pos_ = crcAt + 4;
  return true;
}

bool Decoder::next(Block& block) {
  if (pos_ >= source_->size()) {
    if (!reason_.empty()) return false;
    if (!finished_) {
      return fail("truncated: the recording stops after frame " + std::to_string(frames_) +
                      " without its end block",
                  true);
    }
    ok_ = true;
    playable_ = true;
    return false;
  }
  const std::size_t where = pos_;
  if (finished_) return fail("damaged: bytes after the end block" + at(where), false);
  std::uint32_t length = 0;
  if (!readBlock(block.type, length)) return false;
  In in{buffer_, 5, 5 + std::size_t{length}};
  block.frames.clear();
  bool good = false;
  if (block.type == 'F') {
    block.first = frames_;
    good = decodeFrames(in, frames_, block.frames);
    if (good) {
      frames_ += static_cast<std::uint32_t>(block.frames.size());
      digestHere_ = false;
    }
  } else if (block.type == 'D' || block.type == 'E') {
    block.checkpoint = {};
    block.checkpoint.frame = in.u32();
    good = block.checkpoint.frame == frames_ && decodeDigest(in, block.checkpoint.digest);
    // Two digests of one frame would say nothing new.
    if (block.type == 'D') good = good && !digestHere_;
    digestHere_ = true;
    finished_ = block.type == 'E';
  }
  if (!good || in.pos != in.end) return fail("damaged: malformed block" + at(where), false);
  return true;
}

ReadResult decode(const std::string& bytes) {
  ReadResult r;
  Source source{std::string_view(bytes)};
  Decoder d(source);
  if (d.start()) {
    r.recording.header = d.takeHeader();
    Block b;
    while (d.next(b)) {
      Recording& rec = r.recording;
      if (b.type == 'F') {
        std::move(b.frames.begin(), b.frames.end(), std::back_inserter(rec.frames));
      } else if (b.type == 'D') {
        rec.checkpoints.push_back(std::move(b.checkpoint));
      } else {
        rec.end = std::move(b.checkpoint);
        rec.finished = true;
      }
    }
  }
  r.ok = d.ok();
  r.playable = d.playable();
  r.reason = d.reason();
  return r;
}

Summary summarize(const Source& source) {
  Summary s;
  Decoder d(source);
  if (d.start()) {
    s.header = d.takeHeader();
    Block b;
    while (d.next(b))
      if (b.type == 'E') s.end = std::move(b.checkpoint);
  }
  s.ok = d.ok();
  s.playable = d.playable();
  s.reason = d.reason();
  s.frames = d.frames();
  s.finished = d.finished();
  return s;
}

bool readNative(const std::string& path, std::string& bytes, std::string& reason) {
  Source source;
  if (!source.openFile(path, reason)) return false;
  if (!source.read(0, source.size(), bytes)) {
    reason = "cannot read " + path;
    return false;
  }
  return true;
}

}  // namespace platform::replay
