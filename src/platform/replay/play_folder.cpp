#include "platform/replay/play_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "platform/common/file_writer.h"
#include "platform/common/paths.h"

namespace platform::session {

namespace {

constexpr char kFolderPrefix[] = "keldorax-replay-";

std::string tempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp ? tmp : "/tmp";
}

}  // namespace

// A playback folder carries its process's id: keldorax-replay-PID-XXXXXX.
// One whose process is gone was left by a killed playback; it is ours to
// take away when it is a real folder of this user's.
void sweepDeadFolders() {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (fs::directory_iterator it(tempFolder(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(kFolderPrefix, 0) != 0) continue;
    const std::string rest = name.substr(sizeof kFolderPrefix - 1);
    const auto dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || rest.find_first_not_of("0123456789") != dash ||
        dash > 9)
      continue;
    const auto pid = static_cast<pid_t>(std::stol(rest.substr(0, dash)));
    if (pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
      continue;
    std::error_code ignored;
    fs::remove_all(it->path(), ignored);
  }
}

namespace {

// A second signal of the kind ends the process at once: the next playback
// sweeps up.
constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
volatile std::sig_atomic_t g_caught = 0;
struct sigaction g_before[std::size(kEndingSignals)];
bool g_catching = false;

void onEndingSignal(int sig) { g_caught = sig; }

void stopCatching() {
  if (!g_catching) return;
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
    ::sigaction(kEndingSignals[i], &g_before[i], nullptr);
  g_catching = false;
}

}  // namespace

void catchEndingSignals() {
  if (g_catching) return;
  struct sigaction action {};
  action.sa_handler = onEndingSignal;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
    ::sigaction(kEndingSignals[i], &action, &g_before[i]);
  g_catching = true;
}

bool signalled() { return g_caught != 0; }

void leaveIfSignalled() {
  const int sig = g_caught;
  if (sig == 0) return;
  g_caught = 0;
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// The private program folder: the files the recording carries, and the
// pictures and sounds of this installation through links (they are only
// ever read). The links come last, so no carried file can land behind one.
bool makePlaybackFolder(const replay::Header& h, const std::string& real, std::string& folder,
                        std::string& reason) {
  std::string pattern =
      path::join(tempFolder(), kFolderPrefix + std::to_string(::getpid()) + "-XXXXXX");
  if (::mkdtemp(pattern.data()) == nullptr) {
    reason = "cannot make a folder for the playback in " + path::folderOf(pattern);
    return false;
  }
  folder = pattern;
  for (const replay::StartFile& f : h.files) {
    const std::string native = path::join(folder, path::fromGameName(f.name));
    // Names are plain, so this is the private folder or one just below it.
    std::string why = file_writer::makeFolder(path::folderOf(native));
    if (why.empty()) why = file_writer::replace(native, f.bytes).failure;
    if (!why.empty()) {
      reason = "cannot write " + f.name + " for the playback: " + why;
      return false;
    }
  }
  for (const char* shared : {"BMP", "WAV"}) {
    // Beside the program in a build's folder, in the data folder when installed.
    std::string target = path::join(real, shared);
    std::error_code ec;
    if (!std::filesystem::is_directory(target, ec)) {
      std::string installed = path::join(path::installedDataFolder(real), shared);
      if (std::filesystem::is_directory(installed, ec)) target = installed;
    }
    if (::symlink(target.c_str(), path::join(folder, shared).c_str()) != 0) {
      reason = "cannot link " + target + " for the playback";
      return false;
    }
  }
  return true;
}

void removePlaybackFolder(std::string& folder) {
  if (!folder.empty()) {
    // remove_all takes the links away, never what they point to.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    folder.clear();
  }
  stopCatching();
}

}  // namespace platform::session
