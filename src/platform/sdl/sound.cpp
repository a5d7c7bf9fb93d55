// Sound clips through SDL2_mixer, one mixer channel per clip number, so
// playing a clip cuts off only its own earlier start.
#include "platform/common/sound_check.h"
#include "platform/files.h"
#include "platform/replay/play.h"
#include "platform/sdl/backend.h"

namespace platform::sdl {

int channelOfClip(int n) {
  const auto& channels = backend().channelOf;
  auto it = channels.find(n);
  return it == channels.end() ? -1 : it->second;
}

void releaseSound() {
  Backend& b = backend();
  if (!b.audioOpen) return;
  Mix_HaltChannel(-1);
  for (auto& [n, chunk] : b.chunks) Mix_FreeChunk(chunk);
  b.chunks.clear();
  b.channelOf.clear();
  b.channels = 0;
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  b.audioOpen = false;
}

}  // namespace platform::sdl

namespace platform {

using sdl::Backend;
using sdl::backend;

bool checkSound() {
  Backend& b = backend();
  if (b.audioOpen) return true;
  // A timedemo times the picture alone: the check passes, no clip loads.
  if (session::kind() == Session::Timedemo) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // Channels are handed out as clips load, one each; none are shared.
  Mix_AllocateChannels(0);
  b.audioOpen = true;
  return true;
}

bool loadClip(int n, const std::string& name) {
  Backend& b = backend();
  // The mixer never sees a file whose header could make it allocate more
  // than the file holds.
  const std::string path = nativePath(name);
  if (!plausibleWavFile(path)) return false;
  // A timedemo opens no audio; a clip that is there still counts as loaded,
  // so start-up does not report every sound as broken.
  if (!b.audioOpen) return session::kind() == Session::Timedemo;
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (chunk == nullptr) return false;
  auto old = b.chunks.find(n);
  if (old != b.chunks.end()) {
    Mix_HaltChannel(b.channelOf[n]);
    Mix_FreeChunk(old->second);
    old->second = chunk;
    return true;
  }
  b.chunks[n] = chunk;
  b.channelOf[n] = b.channels++;
  Mix_AllocateChannels(b.channels);
  return true;
}

void playClip(int n) {
  Backend& b = backend();
  auto it = b.chunks.find(n);
  if (it == b.chunks.end()) return;
  // On a busy channel the mixer drops the old start and plays from the top.
  Mix_PlayChannel(b.channelOf[n], it->second, 0);
}

}  // namespace platform
