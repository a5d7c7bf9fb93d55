/*
 * Turns a recording of game input into a file of checksummed blocks and back. Out and In handle
 * the bytes; encoders and their readers take the fields in the same order, so a change on one side
 * needs its match on the other. A file is the signature and format number, one 'H' block, then 'F'
 * and 'D' blocks and a closing 'E'. Writer appends these while the game runs, and encode builds
 * the same layout in memory. Decoder pulls blocks from a Source: decode and summarize call
 * start(), then next() until it returns false.
 */
#include "platform/common/replay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

#include "platform/common/paths.h"

namespace platform::replay {

namespace {

// Each entry is what eight single-bit steps of the reflected CRC-32 make of one byte value, so
// crc32() needs one lookup per byte.
constexpr std::array<std::uint32_t, 256> makeCrcTable() {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}
constexpr auto kCrcTable = makeCrcTable();

// Frame record flags; a frame with nothing in it is the one byte 0.
constexpr std::uint8_t kKeys = 1 << 0;
constexpr std::uint8_t kMoveX = 1 << 1;
constexpr std::uint8_t kMoveY = 1 << 2;
// This bit and kTicks also appear in the header, in the flags byte of its prelude.
constexpr std::uint8_t kQuit = 1 << 3;
constexpr std::uint8_t kTicks = 1 << 4;
// No encoder sets this bit, and decodeFrames refuses a frame that has it.
constexpr std::uint8_t kUnused = 1 << 5;
constexpr std::uint8_t kLeft = 1 << 6;
constexpr std::uint8_t kRight = 1 << 7;

// --- Writing, little-endian.
struct Out {
  std::string bytes;
  void u8(std::uint32_t v) { bytes.push_back(static_cast<char>(v & 0xFF)); }
  void u16(std::uint32_t v) {
    u8(v);
    u8(v >> 8);
  }
  void u32(std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  }
  void u64(std::uint64_t v) {
    u32(static_cast<std::uint32_t>(v));
    u32(static_cast<std::uint32_t>(v >> 32));
  }
  // Seven bits a byte, lowest first, with the top bit set on all but the last: 300 goes out as
  // 0xAC 0x02.
  void varint(std::uint32_t v) {
    while (v >= 0x80) {
      u8((v & 0x7F) | 0x80);
      v >>= 7;
    }
    u8(v);
  }
  // Folds the sign into bit 0 so that small negatives stay short: 3 becomes 6, -3 becomes 5.
  void zigzag(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    varint((u << 1) ^ (v < 0 ? 0xFFFFFFFFu : 0u));
  }
  void text(const std::string& s) {  // short texts: names, the version
    u8(static_cast<std::uint32_t>(s.size()));
    bytes += s.substr(0, 255);
  }
};

// --- Reading: every read is bounded by the block; a short one marks failure.
struct In {
  const std::string& bytes;
  std::size_t pos;
  std::size_t end;
  bool bad = false;

  // Once bad is set it stays set, and later reads give zero or empty text without moving pos, so a
  // caller may read several fields and test bad once. pos stays at or below end, which keeps the
  // subtraction from wrapping.
  bool has(std::size_t n) {
    if (bad || end - pos < n) bad = true;
    return !bad;
  }
  std::uint32_t u8() {
    if (!has(1)) return 0;
    return static_cast<unsigned char>(bytes[pos++]);
  }
  std::uint32_t u16() {
    // The low byte gets a statement of its own because C++ leaves the order of evaluation around |
    // open; the wider reads do the same.
    std::uint32_t lo = u8();
    return lo | (u8() << 8);
  }
  std::uint32_t u32() {
    std::uint32_t lo = u16();
    return lo | (u16() << 16);
  }
  std::uint64_t u64() {
    std::uint64_t lo = u32();
    return lo | (static_cast<std::uint64_t>(u32()) << 32);
  }
  std::uint32_t varint() {
    std::uint32_t v = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      std::uint32_t b = u8();
      if (bad) return 0;
      // The fifth byte has room for four bits, 28 + 4 = 32. A set top bit also lands here, so a
      // sixth byte is never read.
      if (shift == 28 && b > 0x0F) break;  // more than 32 bits
      v |= (b & 0x7F) << shift;
      if ((b & 0x80) == 0) return v;
    }
    bad = true;
    return 0;
  }
  std::int32_t zigzag() {
    std::uint32_t u = varint();
    // Undoes Out::zigzag: 5 gives 2 ^ 0xFFFFFFFF, which is -3.
    return static_cast<std::int32_t>((u >> 1) ^ (0u - (u & 1)));
  }
  std::string raw(std::size_t n) {
    if (!has(n)) return {};
    std::string s = bytes.substr(pos, n);
    pos += n;
    return s;
  }
  std::string text() { return raw(u8()); }
};

std::string block(char type, const std::string& payload) {
  Out o;
  o.u8(static_cast<unsigned char>(type));
  o.u32(static_cast<std::uint32_t>(payload.size()));
  o.bytes += payload;
  // The checksum covers type and length as well as the payload, so damage to any of them shows.
  o.u32(crc32(o.bytes.data(), o.bytes.size()));
  return o.bytes;
}

// Writes no flags itself: the caller must put eventFlags() of the same events ahead, or the reader
// cannot tell which fields follow. Ticks go as a count, the first value and then differences: 100,
// 116, 110 become 3, 100, +16, -6.
void encodeEvents(Out& o, const Events& e) {
  if (e.quitAt >= 0) o.varint(static_cast<std::uint32_t>(e.quitAt));
  if (!e.ticks.empty()) {
    o.varint(static_cast<std::uint32_t>(e.ticks.size()));
    o.varint(e.ticks[0]);
    for (std::size_t i = 1; i < e.ticks.size(); ++i)
      o.zigzag(static_cast<std::int32_t>(e.ticks[i] - e.ticks[i - 1]));
  }
}

std::uint8_t eventFlags(const Events& e) {
  return static_cast<std::uint8_t>((e.quitAt >= 0 ? kQuit : 0) | (e.ticks.empty() ? 0 : kTicks));
}

// The limits keep a forged count from asking for more than the block holds.
bool decodeEvents(In& in, std::uint8_t flags, Events& e) {
  if (flags & kQuit) {
    std::uint32_t q = in.varint();
    // A larger value could turn negative in the cast, and a negative quitAt means that no query
    // said yes.
    if (q > INT_MAX) return false;
    e.quitAt = static_cast<int>(q);
  }
  if (flags & kTicks) {
    std::uint32_t n = in.varint();
    // A tick takes at least one byte, so a count above the bytes left cannot be true. Zero is
    // refused because eventFlags sets kTicks only when there are ticks.
    if (n == 0 || n > in.end - in.pos) return false;
    e.ticks.reserve(n);
    e.ticks.push_back(in.varint());
    // The sum wraps modulo 2^32 just as the encoder's difference does, so ticks that step back or
    // pass the top of the range come out exact.
    for (std::uint32_t i = 1; i < n && !in.bad; ++i)
      e.ticks.push_back(e.ticks.back() + static_cast<std::uint32_t>(in.zigzag()));
  }
  return !in.bad;
}

void encodeDigest(Out& o, const Digest& d) {
  o.u8(static_cast<std::uint32_t>(d.size()));
  for (const DigestPart& p : d) {
    o.text(p.name);
    o.u64(p.hash);
  }
}

// Appends to d, so the caller passes an empty one. The count is a single byte, which caps the
// parts at 255.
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

// Both slashes fall outside the allowed characters, so a part stays one path component. The cast
// is needed because isalnum is undefined for negative values.
bool plainPart(std::string_view part) {
  if (part.empty() || part == "." || part == "..") return false;
  for (char c : part)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
      return false;
  return true;
}

bool decodeHeader(In& in, Header& h) {
  h.gameVersion = in.raw(in.u16());
  h.seed = in.u32();
  std::uint32_t files = in.u8();
  for (std::uint32_t i = 0; i < files && !in.bad; ++i) {
    StartFile f;
    f.name = in.text();
    f.bytes = in.raw(in.u32());
    // A name cut off by the end of the block arrives empty and is refused here too.
    if (!plainGameName(f.name)) return false;
    // A playback writes these files out by name, so a second one of the same name would replace
    // the first.
    for (const StartFile& seen : h.files)
      if (seen.name == f.name) return false;
    h.files.push_back(std::move(f));
  }
  std::uint32_t flags = in.u8();
  // The other flag bits describe input, which the prelude does not have.
  if (in.bad || (flags & ~static_cast<std::uint32_t>(kQuit | kTicks)) != 0) return false;
  return decodeEvents(in, static_cast<std::uint8_t>(flags), h.prelude);
}

bool decodeFrames(In& in, std::uint32_t expectedFirst, std::vector<Frame>& frames) {
  // The block must continue where the last one stopped. A short read gives 0, which passes for the
  // first block, but then n reads as 0 and is refused below.
  if (in.u32() != expectedFirst) return false;
  std::uint32_t n = in.varint();
  // Each frame has at least its flags byte, so n cannot exceed the bytes left. All the limits are
  // checked before anything is reserved.
  if (n == 0 || n > static_cast<std::uint32_t>(kFramesPerBlock) || n > in.end - in.pos ||
      std::size_t{expectedFirst} + n > kMaxFrames)
    return false;
  frames.reserve(n);
  // Carries the held keys from frame to frame, matching `before` in encodeFrames.
  Input current;
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint32_t flags = in.u8();
    if (in.bad || (flags & kUnused)) return false;
    Frame f;
    if (flags & kKeys) {
      std::uint32_t count = in.varint();
      if (count == 0 || count > 256) return false;
      // Below the lowest code, so that scan code 0 passes the first comparison.
      int previous = -1;
      for (std::uint32_t k = 0; k < count; ++k) {
        auto code = static_cast<int>(in.u8());
        if (in.bad || code <= previous) return false;  // strictly rising: each key once
        previous = code;
        // The codes listed are changes, not held keys: 30 listed in frames 0 and 2 is held in
        // frames 0 and 1 and released in frame 2.
        current.keys.flip(static_cast<std::size_t>(code));
      }
    }
    // Motion and buttons are set anew for each frame, unlike the keys; a missing motion flag means
    // 0, not the last value.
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

}  // namespace

// Splits at the first backslash only. In "A\B\C" the second part is "B\C", which plainPart
// refuses, so one folder level is the deepest allowed.
bool plainGameName(const std::string& name) {
  const auto cut = name.find('\\');
  if (cut == std::string::npos) return plainPart(name);
  const std::string_view whole(name);
  return plainPart(whole.substr(0, cut)) && plainPart(whole.substr(cut + 1));
}

std::bitset<256> keySet(const std::array<bool, 256>& down) {
  std::bitset<256> keys;
  for (std::size_t k = 0; k < down.size(); ++k) keys[k] = down[k];
  return keys;
}

std::array<bool, 256> keyArray(const std::bitset<256>& keys) {
  std::array<bool, 256> down{};
  for (std::size_t k = 0; k < down.size(); ++k) down[k] = keys[k];
  return down;
}

// Inverting on the way in and out lets a result be passed back as crc to go on: the checksum of a,
// then of b started from it, equals that of a and b joined.
std::uint32_t crc32(const void* data, std::size_t size, std::uint32_t crc) {
  const auto* p = static_cast<const unsigned char*>(data);
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = kCrcTable[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::string fileStart() {
  Out o;
  o.bytes.assign(kMagic, sizeof kMagic);
  o.u16(kFormat);
  return o.bytes;
}

std::string encodeHeader(const Header& h) {
  Out o;
  // The version has a two-byte length, read back by raw(u16()), while file names go through text()
  // with one byte.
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
    const std::bitset<256> changed = f.input.keys ^ before.keys;
    // Going upwards gives the strictly rising codes that decodeFrames insists on. The any() test
    // skips the scan for a frame without key changes.
    for (int k = 0; k < 256 && changed.any(); ++k)
      if (changed[static_cast<std::size_t>(k)]) toggled.push_back(k);
    std::uint8_t flags = eventFlags(f.events);
    if (!toggled.empty()) flags |= kKeys;
    if (f.input.dx != 0) flags |= kMoveX;
    if (f.input.dy != 0) flags |= kMoveY;
    if (f.input.left) flags |= kLeft;
    if (f.input.right) flags |= kRight;
    // The fields follow in flag-independent order: keys, dx, dy, events. With key 30 newly pressed
    // and dx = -3, the frame is the bytes 0x03, 1, 30, 5.
    o.u8(flags);
    if (!toggled.empty()) {
      o.varint(static_cast<std::uint32_t>(toggled.size()));
      for (int k : toggled) o.u8(static_cast<std::uint32_t>(k));
    }
    if (f.input.dx != 0) o.zigzag(f.input.dx);
    if (f.input.dy != 0) o.zigzag(f.input.dy);
    encodeEvents(o, f.events);
    before = f.input;
  }
  return block('F', o.bytes);
}

// Digest and end blocks share this payload; the type alone tells them apart.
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
  // Writes the frames from done up to upTo. With 150 frames and a checkpoint at 100, the blocks
  // hold 60 and 40 frames, then comes the digest, then a block of 50.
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
    // Capped at the frames there are, so a checkpoint beyond them cannot push the iterators past
    // the end.
    framesUpTo(std::min<std::size_t>(r.checkpoints[next].frame, r.frames.size()));
    out += encodeCheckpoint(r.checkpoints[next], 'D');
  }
  framesUpTo(r.frames.size());
  if (r.finished) out += encodeCheckpoint(r.end, 'E');
  return out;
}

namespace {

// Eight signature bytes and two for the format number put the first block at byte 10.
constexpr std::size_t kBlocksStart = sizeof kMagic + 2;
constexpr std::size_t kBlockFrame = 9;  // type, length and checksum around a payload

// Why the signature and format version do not open a replay this build
// reads; "" when they do.
std::string fileStartProblem(const std::string& bytes) {
  if (bytes.size() < kBlocksStart) {
    // Comparing zero bytes counts as equal, so an empty file needs its own test to be called no
    // replay rather than a cut one.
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
  // Should the name have changed since lstat, O_NONBLOCK keeps a FIFO from holding the open and
  // O_NOFOLLOW makes a link fail.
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
  // The old file is let go only after the new one passed every check, so a failed call leaves this
  // Source as it was.
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  bytes_ = {};
  size_ = static_cast<std::size_t>(st.st_size);
  return true;
}

bool Source::read(std::size_t pos, std::size_t n, std::string& out) const {
  // Written as a subtraction because pos + n could wrap for huge values.
  if (pos > size_ || n > size_ - pos) return false;
  if (fd_ < 0) {
    out.assign(bytes_.substr(pos, n));
    return true;
  }
  out.resize(n);
  std::size_t got = 0;
  while (got < n) {
    // pread takes its position as an argument and leaves the file's own offset alone, so several
    // Decoders can share one Source. A short read just goes round again for the rest.
    const ssize_t r = ::pread(fd_, out.data() + got, n - got, static_cast<off_t>(pos + got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;  // cut short since it was opened
    got += static_cast<std::size_t>(r);
  }
  return true;
}

// --- Decoder

bool Decoder::fail(std::string reason, bool playable) {
  // Returns false in every case, so callers can write `return fail(...)`. The stored reason also
  // tells a later next() that the end was reached by a fault.
  reason_ = std::move(reason);
  playable_ = playable;
  ok_ = false;
  pos_ = source_->size();  // nothing more is read after a fault
  return false;
}

// The next block whose checksum holds; false, with the reason, when there
// is none.
bool Decoder::readBlock(char& type, std::string& payload) {
  const std::size_t where = pos_;
  const std::size_t left = source_->size() - pos_;
  // Past the first block the header has been accepted, so a cut from here on leaves a playable
  // recording. Damage, unlike a cut, makes it unplayable.
  const bool haveHeader = pos_ > kBlocksStart;
  std::string head;
  if (left < kBlockFrame || !source_->read(pos_, 5, head))
    return fail("truncated: a block runs past the end of the file" + at(where), haveHeader);
  In h{head, 0, head.size()};
  type = static_cast<char>(h.u8());
  const std::uint32_t length = h.u32();
  // left is at least kBlockFrame by now, so the subtraction cannot wrap.
  if (length > left - kBlockFrame)
    return fail("truncated: a block runs past the end of the file" + at(where), haveHeader);
  // Bounded before it is read: no block but the header is ever this large.
  if (haveHeader && length > kMaxBlockBytes)
    return fail("damaged: malformed block" + at(where), false);
  // Starts again at the block's first byte, since the checksum covers the five bytes already
  // looked at.
  if (!source_->read(pos_, kBlockFrame + length, buffer_))
    return fail("truncated: a block runs past the end of the file" + at(where), haveHeader);
  // For a 20-byte payload the checksum runs over bytes 0 to 24 and is stored in bytes 25 to 28.
  In crcIn{buffer_, 5 + length, buffer_.size()};
  if (crc32(buffer_.data(), 5 + length) != crcIn.u32())
    return fail("damaged: checksum mismatch in the block" + at(where), false);
  payload.assign(buffer_, 5, length);
  // Moves on only once the checksum holds, so pos_ stands at a block boundary.
  pos_ += kBlockFrame + length;
  return true;
}

bool Decoder::start() {
  std::string first;
  source_->read(0, std::min(source_->size(), kBlocksStart), first);
  std::string problem = fileStartProblem(first);
  if (!problem.empty()) return fail(std::move(problem), false);
  pos_ = kBlocksStart;
  if (pos_ == source_->size()) return fail("truncated: the file ends before its header", false);
  char type = 0;
  std::string payload;
  if (!readBlock(type, payload)) return false;
  In in{payload, 0, payload.size()};
  // The payload must be used up exactly; bytes left over count as damage.
  if (type != 'H' || !decodeHeader(in, header_) || in.pos != in.end)
    return fail("damaged: malformed block" + at(kBlocksStart), false);
  return true;
}

bool Decoder::next(Block& block) {
  // Three ways to end: a fault already told keeps its reason, a missing end block leaves the file
  // playable but not ok, and a finished file is both.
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
  std::string payload;
  if (!readBlock(block.type, payload)) return false;
  In in{payload, 0, payload.size()};
  block.frames.clear();
  bool good = false;
  if (block.type == 'F') {
    block.first = frames_;
    // Passing the running count makes a lost, repeated or reordered frame block fail even when its
    // own checksum holds.
    good = decodeFrames(in, frames_, block.frames);
    if (good) {
      frames_ += static_cast<std::uint32_t>(block.frames.size());
      // The count has moved on, so a digest may stand here again.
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
  // An unknown block type leaves good false and ends here as well.
  if (!good || in.pos != in.end) return fail("damaged: malformed block" + at(where), false);
  return true;
}

ReadResult decode(const std::string& bytes) {
  ReadResult r;
  // Only a view of the bytes, which the caller's string keeps alive throughout this call.
  Source source{std::string_view(bytes)};
  Decoder d(source);
  if (d.start()) {
    r.recording.header = d.header();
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
  // Read after the loop because next() settles them on its last call. What was decoded before a
  // fault stays in the recording.
  r.ok = d.ok();
  r.playable = d.playable();
  r.reason = d.reason();
  return r;
}

Summary summarize(const Source& source) {
  Summary s;
  Decoder d(source);
  if (d.start()) {
    s.header = d.header();
    Block b;
    // Runs through the whole file so that each block gets checked; b is reused, so one block's
    // frames are held at a time.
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

// --- Writer

Writer::~Writer() {
  // Reached with an open file when finish() did not run: frames still in pending_ are lost and the
  // file has no end block.
  if (out_) std::fclose(out_);
}

bool Writer::open(const std::string& path, std::string& reason) {
  const std::string base = path::nameOf(path);
  if (base.empty() || base == "." || base == "..") {
    reason = "cannot record to " + path + ": not a file name";
    return false;
  }
  // Mode "wb" empties a file that already exists.
  out_ = std::fopen(path.c_str(), "wb");
  if (out_ == nullptr) {
    reason = "cannot record to " + path + ": " + std::strerror(errno);
    return false;
  }
  path_ = path;
  // A full disk shows at the first write, not at the open.
  append(fileStart());
  if (!cause_.empty()) {
    reason = "cannot record to " + path + ": " + cause_;
    return false;
  }
  return true;
}

void Writer::failed() {
  // Keeps the first cause. A filled cause_ is also what makes append() stop writing.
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
  // count_ includes the frames still waiting in pending_.
  pending_.push_back(f);
  ++count_;
  if (pending_.size() >= static_cast<std::size_t>(kFramesPerBlock)) flushFrames();
}

void Writer::flushFrames() {
  if (pending_.empty()) return;
  // The block's first frame is the total less those waiting: 150 counted with 30 pending gives
  // 120.
  append(encodeFrames(count_ - static_cast<std::uint32_t>(pending_.size()), pending_));
  pending_.clear();
}

void Writer::checkpoint(const Digest& digest) {
  // The waiting frames must go out first, as the Decoder accepts a digest only when its frame
  // number equals the frames read so far.
  flushFrames();
  append(encodeCheckpoint({count_, digest}, 'D'));
}

bool Writer::finish(const Digest& end, std::string& reason) {
  flushFrames();
  append(encodeCheckpoint({count_, end}, 'E'));
  // The end block goes where every other block went; what only the page
  // cache holds is not finished yet. A pipe or a terminal has nothing to sync.
  if (out_ && cause_.empty() && ::fsync(fileno(out_)) != 0 && errno != EINVAL) failed();
  // fclose gives up the stream even when it fails, so out_ is cleared either way and the
  // destructor does not close it again.
  if (out_ && std::fclose(out_) != 0) failed();
  out_ = nullptr;
  reason = failure_;
  return cause_.empty();
}

}  // namespace platform::replay
