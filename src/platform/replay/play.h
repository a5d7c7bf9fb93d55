// The seam's side of recording and playback, shared by both backends. Each
// backend hands over what it read from the machine (its input snapshot, the
// quit flag, the clock) and gets back what the game should see: the same
// during a recording, the recorded values during a playback.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/platform.h"
#include "platform/replay/format.h"

namespace platform::session {

Session kind();
bool playingBack();  // replay, timedemo or verify

// Records the file (Record) or loads, checks and unpacks it (playbacks).
// A playback's folder reaches the pictures and sounds of programFolder.
bool begin(Session kind, const std::string& file, const std::string& programFolder,
           std::string& reason);

// At every pollInput, with the machine's own snapshot: recorded, or replaced
// by the recorded one. Also where the periodic digests are taken.
void takeFrame(replay::Input& input);
bool answerQuit(bool machineSays);
std::uint32_t answerTicks(std::uint32_t machineSays);
// seedRandom's first seed: kept by a recording, and in a playback replaced
// by the one recorded.
std::uint32_t firstSeed(std::uint32_t asked);
// The viewer stopped a playback (Esc, window closed).
void stopPlayback();

std::uint32_t framesTaken();
// The frames of the session that end() finished last: a page reads them
// once its playback is over.
std::uint32_t framesOfLastSession();
// The last recorded frame was just handed out.
bool atLastFrame();

std::string folder();
void watch(std::function<Digest()> digest);
// Finishes the recording or reports the playback (the verify verdict on
// standard output); removes the playback folder. Returns the exit code.
int end();

// The game could not start: a recording's file, which holds no more than its
// signature, is removed; a playback's folder goes without a verdict.
void abandon();

// For the tests: everything back to a plain game, folder removed.
void reset();

}  // namespace platform::session
