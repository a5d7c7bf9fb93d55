// Inside the replay folder: the private program folder a playback runs in,
// and the signals that would otherwise end the process while it exists.
#pragma once

#include <string>

#include "platform/replay/format.h"

namespace platform::session {

// Takes away the folders of playbacks that were killed.
void sweepDeadFolders();
// A fresh folder holding the files the recording carries, with the pictures
// and sounds of the program in `real`; false with the reason. `folder`
// names it as soon as it exists, so that a failure can take it away.
bool makePlaybackFolder(const replay::Header& h, const std::string& real, std::string& folder,
                        std::string& reason);
// Takes the folder away, if any, and lets the ending signals end the
// process again.
void removePlaybackFolder(std::string& folder);

// While a playback folder exists, the signals that end a process by default
// end the playback instead, through its usual way out, which takes the folder
// away; the process then leaves by the signal after all.
void catchEndingSignals();
bool signalled();
// After the folder is gone: the signal that came does what it came to do.
void leaveIfSignalled();

}  // namespace platform::session
