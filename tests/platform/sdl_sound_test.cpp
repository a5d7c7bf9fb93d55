// Clips on SDL2_mixer with the dummy audio driver: one reserved channel per
// clip number, so a clip restarts on its own channel and leaves others alone.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/file_names.h"
#include "core/ids.h"
#include "platform/platform.h"
#include "platform/sdl/backend.h"
#include "support/program_dir.h"

namespace {

void putLE(std::string& s, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Two seconds of a quiet 16-bit mono square wave: long enough to be still
// playing when the test looks.
std::string wavBytes() {
  const std::uint32_t rate = 22050;
  const std::uint32_t samples = rate * 2;
  std::string w = "RIFF";
  putLE(w, 36 + samples * 2, 4);
  w += "WAVEfmt ";
  putLE(w, 16, 4);
  putLE(w, 1, 2);  // PCM
  putLE(w, 1, 2);  // mono
  putLE(w, rate, 4);
  putLE(w, rate * 2, 4);
  putLE(w, 2, 2);
  putLE(w, 16, 2);
  w += "data";
  putLE(w, samples * 2, 4);
  for (std::uint32_t i = 0; i < samples; ++i) putLE(w, (i / 50) % 2 ? 0x0400 : 0xFC00, 2);
  return w;
}

class SdlSound : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    dir_.write(file::fireSound(1), wavBytes());
    dir_.write(file::kExplosionSound, wavBytes());
  }
  void TearDown() override { platform::releaseServices(); }
  TempProgramDir dir_;
};

TEST_F(SdlSound, AClipPlayedAgainRestartsOnItsOwnChannel) {
  ASSERT_TRUE(platform::checkSound()) << Mix_GetError();
  ASSERT_TRUE(platform::loadClip(1, file::fireSound(1)));
  ASSERT_TRUE(platform::loadClip(clip::kExplosion, file::kExplosionSound));
  int shot = platform::sdl::channelOfClip(1);
  int boom = platform::sdl::channelOfClip(clip::kExplosion);
  ASSERT_GE(shot, 0);
  ASSERT_GE(boom, 0);
  EXPECT_NE(shot, boom);
  EXPECT_EQ(Mix_AllocateChannels(-1), 2) << "one channel per clip, none spare";

  platform::playClip(1);
  platform::playClip(1);
  EXPECT_TRUE(Mix_Playing(shot));
  EXPECT_EQ(Mix_Playing(-1), 1) << "the second start took over the first, not another channel";

  platform::playClip(clip::kExplosion);
  platform::playClip(1);
  EXPECT_TRUE(Mix_Playing(boom)) << "restarting one clip leaves the others playing";
  EXPECT_EQ(Mix_Playing(-1), 2);
}

TEST_F(SdlSound, ReloadingAClipKeepsItsChannel) {
  ASSERT_TRUE(platform::checkSound());
  ASSERT_TRUE(platform::loadClip(clip::kClick, file::fireSound(1)));
  int channel = platform::sdl::channelOfClip(clip::kClick);
  platform::playClip(clip::kClick);
  ASSERT_TRUE(platform::loadClip(clip::kClick, file::kExplosionSound));
  EXPECT_EQ(platform::sdl::channelOfClip(clip::kClick), channel);
  EXPECT_EQ(Mix_AllocateChannels(-1), 1);
  EXPECT_FALSE(Mix_Playing(channel)) << "the freed sound must not go on playing";
}

TEST_F(SdlSound, MissingFilesAndUnknownClipsAreSilent) {
  EXPECT_FALSE(platform::loadClip(1, file::fireSound(1))) << "no clip before the device is open";
  ASSERT_TRUE(platform::checkSound());
  EXPECT_FALSE(platform::loadClip(2, "WAV\\missing.wav"));
  dir_.write("WAV\\broken.wav", "RIFF\x10garbage");
  EXPECT_FALSE(platform::loadClip(3, "WAV\\broken.wav"));
  EXPECT_EQ(platform::sdl::channelOfClip(2), -1);
  platform::playClip(2);
  platform::playClip(999);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

// A clip whose header the mixer would turn into far more memory than the
// file holds never reaches it: it is not loaded, and start-up says so.
TEST_F(SdlSound, AnImplausibleHeaderNeverReachesTheMixer) {
  ASSERT_TRUE(platform::checkSound());
  std::string oneHertz = wavBytes();
  oneHertz.replace(24, 4, std::string("\x01\0\0\0", 4));  // the rate
  oneHertz.replace(28, 4, std::string("\x02\0\0\0", 4));  // bytes per second to match
  dir_.write(file::fireSound(1), oneHertz);
  EXPECT_FALSE(platform::loadClip(1, file::fireSound(1)));
  EXPECT_EQ(platform::sdl::channelOfClip(1), -1);
  ::testing::internal::CaptureStderr();
  platform::reportNotLoaded(file::fireSound(1));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "keldorax: " + dir_.native(file::fireSound(1)) +
                " not loaded: not a file the game can use\n");
}

}  // namespace
