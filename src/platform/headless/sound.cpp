#include <sys/stat.h>

#include <cstdio>

#include "platform/headless/machine.h"

namespace platform {

using headless::machine;

// There is no audio device: a clip is "loaded" when its file could be read.
bool loadClip(int n, const std::string& name) {
  std::string path = nativePath(name);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  machine().clips[n] = name;
  return true;
}

void playClip(int n) {
  auto& m = machine();
  if (!m.clips.count(n)) return;
  headless::LogEntry e{headless::Kind::Clip};
  e.number = n;
  headless::note(m, e);
}

}  // namespace platform
