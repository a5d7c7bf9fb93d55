// The replay file (docs/replay.md): what the game read from the platform in
// every frame, with digests of the game state to check a playback against.
// These are its records and limits; read.h and write.h turn them into bytes
// and back. Backend-neutral, so that any headless program (tests, the
// autopilot) can write and read replays with the same code the game uses.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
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

}  // namespace platform::replay
