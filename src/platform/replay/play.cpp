#include "platform/replay/play.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/replay/play_folder.h"
#include "platform/replay/read.h"
#include "platform/replay/write.h"

namespace platform::session {

namespace {

struct State {
  Session kind = Session::Play;
  std::function<Digest()> watch;
  std::uint32_t polls = 0;  // frames taken so far
  int quitQueries = 0;      // quitRequested() calls since the last poll
  std::size_t tickIndex = 0;
  bool quitSeen = false;

  // Recording.
  replay::Writer writer;
  replay::Header header;
  bool seedNoted = false;
  bool failureTold = false;
  replay::Frame pending;  // the frame since the last poll, its events still growing

  // Playback: the file is read once to check it whole, then again block by
  // block as the game asks for its frames.
  replay::Source source;
  replay::Summary recording;
  std::unique_ptr<replay::Decoder> stream;
  std::vector<replay::Frame> block;  // the frames at hand
  std::uint32_t blockFirst = 0;
  bool seedGiven = false;
  std::uint32_t lastTicks = 0;
  bool stopped = false;
  std::string mismatch;
  std::string folder;
};

// What the game named to carry; it outlives the sessions, which start afresh.
std::vector<std::string>& startFiles() {
  static std::vector<std::string> names;
  return names;
}

std::unique_ptr<State>& holder() {
  static std::unique_ptr<State> s = std::make_unique<State>();
  return s;
}

State& state() { return *holder(); }

bool recording() { return state().kind == Session::Record && state().writer.isOpen(); }

replay::Events& recordedSoFar() {
  State& s = state();
  return s.polls == 0 ? s.header.prelude : s.pending.events;
}

// Frame n of the recording when it is at hand; the playback only ever
// moves forward, so every frame is asked for after the ones before it.
const replay::Frame* frameAt(std::uint32_t n) {
  State& s = state();
  if (n < s.blockFirst || n - s.blockFirst >= s.block.size()) return nullptr;
  return &s.block[n - s.blockFirst];
}

const replay::Events& toReplay() {
  static const replay::Events none;
  State& s = state();
  if (s.polls == 0) return s.recording.header.prelude;
  const replay::Frame* f = frameAt(s.polls - 1);
  return f ? f->events : none;
}

void removeFolder() { removePlaybackFolder(state().folder); }

// Empty when equal, else the first part that differs, and the rest.
std::string differingParts(const Digest& recorded, const Digest& now) {
  std::string first;
  std::string others;
  for (std::size_t i = 0; i < std::max(recorded.size(), now.size()); ++i) {
    bool same = i < recorded.size() && i < now.size() && recorded[i].name == now[i].name &&
                recorded[i].hash == now[i].hash;
    if (same) continue;
    std::string name = i < recorded.size() ? recorded[i].name : now[i].name;
    if (first.empty()) {
      first = name;
    } else {
      others += (others.empty() ? "" : ", ") + name;
    }
  }
  if (first.empty()) return "";
  return "'" + first + "' differs" + (others.empty() ? "" : " (also: " + others + ")");
}

void compareAt(std::uint32_t frame, const Digest& recorded) {
  State& s = state();
  if (!s.mismatch.empty() || !s.watch) return;
  std::string parts = differingParts(recorded, s.watch());
  if (parts.empty()) return;
  s.mismatch = "mismatch at frame " + std::to_string(frame) + ": the game state part " + parts +
               " from the recording";
  if (s.recording.header.gameVersion != KX_VERSION)
    s.mismatch += " (recorded by keldorax " + s.recording.header.gameVersion + ")";
}

// A recording that can no longer be written says so when it happens, not
// when the game ends; the game plays on.
void tellWriteFailure() {
  State& s = state();
  if (s.failureTold || s.writer.failure().empty()) return;
  s.failureTold = true;
  reportError(s.writer.failure() + "; the game goes on without it");
}

replay::Header startHeader() {
  State& s = state();
  replay::Header h = std::move(s.header);
  h.gameVersion = KX_VERSION;
  for (const std::string& name : startFiles()) {
    if (!fileExists(name)) continue;
    h.files.push_back({name, readWholeFile(name, 16u << 20)});
  }
  return h;
}

}  // namespace

std::uint32_t firstSeed(std::uint32_t asked) {
  State& s = state();
  if (s.kind == Session::Record && !s.seedNoted) {
    s.header.seed = asked;
    s.seedNoted = true;
  } else if (playingBack() && !s.seedGiven) {
    s.seedGiven = true;
    return s.recording.header.seed;
  }
  return asked;
}

Session kind() { return state().kind; }
bool playingBack() { return kind() != Session::Play && kind() != Session::Record; }

bool begin(Session kind, const std::string& file, const std::string& programFolder,
           std::string& reason) {
  reset();
  State& s = state();
  if (kind == Session::Play) return true;
  if (kind == Session::Record) {
    if (!s.writer.open(file, reason)) return false;
    s.kind = kind;
    return true;
  }
  if (!s.source.openFile(file, reason)) return false;
  s.recording = replay::summarize(s.source);
  const replay::Summary& r = s.recording;
  // A killed recording still plays up to where it was cut; checking it
  // cannot succeed, so verify says so at once.
  if (!r.ok && (kind == Session::Verify || !r.playable)) {
    reason = r.reason;
    return false;
  }
  if (!r.ok) reportError(r.reason + "; playing what is there");
  s.stream = std::make_unique<replay::Decoder>(s.source);
  // Checked whole above: the stream is after the frames, and the carried
  // files are already at hand once.
  s.stream->start(replay::Decoder::Carried::Skip);
  sweepDeadFolders();
  catchEndingSignals();
  if (!makePlaybackFolder(r.header, programFolder, s.folder, reason)) {
    removeFolder();
    leaveIfSignalled();
    return false;
  }
  s.kind = kind;
  return true;
}

namespace {

// Reads on until frame n is at hand or the recording has no more, checking
// the digests taken at frame n on the way: a digest block stands between the
// frames before its frame and those after.
void readUpTo(std::uint32_t n) {
  State& s = state();
  replay::Block b;
  while (frameAt(n) == nullptr && s.stream && s.stream->next(b)) {
    if (b.type == 'F') {
      s.blockFirst = b.first;
      s.block = std::move(b.frames);
    } else if (b.type == 'D' && b.checkpoint.frame == n) {
      compareAt(n, b.checkpoint.digest);
    }
  }
}

}  // namespace

void takeFrame(replay::Input& input) {
  State& s = state();
  if (recording()) {
    if (s.polls == 0) {
      s.writer.header(startHeader());
    } else {
      s.writer.frame(s.pending);
    }
    if (s.polls % replay::kDigestEvery == 0 && s.watch) s.writer.checkpoint(s.watch());
    s.pending = replay::Frame{input, {}};
    tellWriteFailure();
  } else if (playingBack()) {
    readUpTo(s.polls);
    const replay::Frame* f = frameAt(s.polls);
    input = f ? f->input : replay::Input{};
  } else {
    return;
  }
  ++s.polls;
  s.quitQueries = 0;
  s.tickIndex = 0;
}

bool answerQuit(bool machineSays) {
  State& s = state();
  if (recording()) {
    if (machineSays && !s.quitSeen) {
      s.quitSeen = true;
      recordedSoFar().quitAt = s.quitQueries;
    }
    ++s.quitQueries;
    return machineSays;
  }
  if (!playingBack()) return machineSays;
  if (machineSays) s.stopped = true;
  const replay::Events& e = toReplay();
  if (e.quitAt >= 0 && s.quitQueries >= e.quitAt) s.quitSeen = true;
  ++s.quitQueries;
  const bool pastTheEnd = s.polls > s.recording.frames;
  const bool gaveUp = s.kind == Session::Verify && !s.mismatch.empty();
  return s.quitSeen || s.stopped || pastTheEnd || gaveUp || signalled();
}

std::uint32_t answerTicks(std::uint32_t machineSays) {
  State& s = state();
  if (recording()) {
    recordedSoFar().ticks.push_back(machineSays);
    return machineSays;
  }
  if (!playingBack()) return machineSays;
  const replay::Events& e = toReplay();
  if (s.tickIndex < e.ticks.size()) s.lastTicks = e.ticks[s.tickIndex++];
  return s.lastTicks;
}

void stopPlayback() { state().stopped = true; }

std::uint32_t framesTaken() { return state().polls; }

bool atLastFrame() { return playingBack() && state().polls == state().recording.frames; }

std::string folder() { return state().folder; }

void watch(std::function<Digest()> digest) { state().watch = std::move(digest); }

namespace {

int finishRecording() {
  State& s = state();
  if (s.polls == 0) s.writer.header(startHeader());
  if (s.polls > 0) s.writer.frame(s.pending);
  std::string reason;
  if (s.writer.finish(s.watch ? s.watch() : Digest{}, reason)) return 0;
  if (!s.failureTold) reportError(reason);
  return 1;
}

// A playback that ran to its end has to end where the recording did.
void compareTheEnd() {
  State& s = state();
  const replay::Summary& rec = s.recording;
  if (!s.mismatch.empty() || s.stopped || !rec.finished) return;
  if (s.polls == rec.end.frame) {
    compareAt(s.polls, rec.end.digest);
    return;
  }
  s.mismatch = "mismatch at frame " + std::to_string(std::min(s.polls, rec.end.frame)) +
               ": the game took " + std::to_string(s.polls) + " frames, the recording has " +
               std::to_string(rec.end.frame);
}

// The verify verdict goes to standard output, for scripts; a watched
// playback only speaks up when it drifted.
int reportPlayback() {
  State& s = state();
  compareTheEnd();
  if (s.kind == Session::Verify) {
    printText(
        (s.mismatch.empty() ? "verified: " + std::to_string(s.polls) + " frames" : s.mismatch) +
        "\n");
    return s.mismatch.empty() ? 0 : 1;
  }
  if (s.mismatch.empty()) return 0;
  reportError("the playback drifted: " + s.mismatch);
  return 1;
}

// Outlives the session's state, which end() clears.
std::uint32_t g_lastFrames = 0;

}  // namespace

std::uint32_t framesOfLastSession() { return g_lastFrames; }

int end() {
  int code = 0;
  g_lastFrames = state().polls;
  if (recording()) {
    code = finishRecording();
  } else if (playingBack() && !signalled()) {
    code = reportPlayback();
  }
  reset();
  leaveIfSignalled();
  return code;
}

void abandon() {
  if (recording()) state().writer.discard();
  reset();
  leaveIfSignalled();
}

void reset() {
  removeFolder();
  holder() = std::make_unique<State>();
}

}  // namespace platform::session

namespace platform {

std::string playbackFolder() { return session::folder(); }
void watchState(std::function<Digest()> digest) { session::watch(std::move(digest)); }

void carryStartFiles(std::span<const char* const> names) {
  session::startFiles().assign(names.begin(), names.end());
}

}  // namespace platform
