// Inside the platform: the one way a whole file is written and the one way a
// folder is made, for the file services and the replay playback alike.
#pragma once

#include <string>

namespace platform::file_writer {

// Reads the umask new files are created under. Asking for it means changing
// it for a moment, which no write may race with: the file services ask once,
// when their folders are set, before anything is written.
void takeUmask();

struct Outcome {
  std::string failure;        // the system's words; "" when the new content landed
  bool replacedLink = false;  // a link stood at the target; the file now stands in its place
};
// Writes the bytes to a temporary file beside the target, syncs it, then
// renames it over the target: a failure at any point leaves the old file as
// it was, and no temporary behind. A rewritten file keeps its permissions, a
// new one gets 0666 less the umask. A link at the target is never written
// through.
Outcome replace(const std::string& target, const std::string& bytes);

// Makes a missing folder, with the folders above it; "" or why not. Each
// folder made is its owner's alone (0700); one that exists is kept as it is.
std::string makeFolder(const std::string& folder);

// Takes away the temporaries an interrupted replace() left in the folder:
// regular files of its own name pattern, nothing else.
void removeLeftoversIn(const std::string& folder);

}  // namespace platform::file_writer
