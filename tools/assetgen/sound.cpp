#include "sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "assets/asset_files.h"
#include "core/ids.h"
#include "image.h"

namespace gen {

namespace {

constexpr int kRate = 22050;
constexpr float kTwoPi = 6.28318531f;

using Samples = std::vector<float>;

std::string encodeWav(const Samples& s) {
  std::string out;
  auto put16 = [&](std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
  };
  auto put32 = [&](std::uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  const auto bytes = static_cast<std::uint32_t>(s.size() * 2);
  out += "RIFF";
  put32(36 + bytes);
  out += "WAVEfmt ";
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(kRate);
  put32(kRate * 2);
  put16(2);
  put16(16);
  out += "data";
  put32(bytes);
  for (float v : s) {
    const long q = std::lround(std::clamp(v, -1.f, 1.f) * 32767.f);
    put16(static_cast<std::uint32_t>(static_cast<std::int16_t>(q)) & 0xFFFF);
  }
  return out;
}

// The first and last milliseconds ramp so no clip starts or stops with a
// click; then the peak is set to 0.89 of full scale: loud, never clipping.
Samples finish(Samples s) {
  const size_t ramp = std::min<size_t>(44, s.size() / 2);
  for (size_t i = 0; i < ramp; ++i) {
    const float k = static_cast<float>(i) / static_cast<float>(ramp);
    s[i] *= k;
    s[s.size() - 1 - i] *= k;
  }
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  if (peak > 0)
    for (float& v : s) v *= 0.89f / peak;
  return s;
}

size_t lengthOf(float seconds) { return static_cast<size_t>(seconds * kRate); }

// One-pole low-pass, for noise that should rumble rather than hiss.
struct LowPass {
  float y = 0;
  float run(float x, float cutoffHz) {
    const float a = 1.f - std::exp(-kTwoPi * cutoffHz / kRate);
    y += a * (x - y);
    return y;
  }
};

// Player shot of grade 1..15: a falling laser chirp that gets deeper,
// longer and grittier, with a thump under it at the heavy grades.
Samples playerShot(int grade) {
  const float g = static_cast<float>(grade - 1) / 14.f;
  const float dur = 0.12f + 0.2f * g;
  const float f0 = 1900.f - 1000.f * g, f1 = 260.f - 150.f * g;
  Samples s(lengthOf(dur));
  Rng rng(static_cast<std::uint32_t>(700 + grade));
  LowPass lp;
  float phase = 0, phase2 = 0, sub = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(s.size());
    const float f = f1 + (f0 - f1) * std::exp(-t * 5.f);
    phase += kTwoPi * f / kRate;
    phase2 += kTwoPi * f * 1.503f / kRate;
    sub += kTwoPi * (90.f - 40.f * t) / kRate;
    const float env = std::exp(-t * (5.f - 2.f * g)) * (1.f - t);
    // Square-ish tone: a saturated sine keeps the edge without aliasing.
    float v = std::tanh(std::sin(phase) * (1.5f + 3.f * g)) * 0.6f;
    v += std::sin(phase2) * 0.25f * g;
    v += lp.run(rng.range(-1, 1), 3000.f) * (0.1f + 0.5f * g) * std::exp(-t * 8.f);
    v += std::sin(sub) * 0.7f * g * std::exp(-t * 6.f);
    s[i] = v * env;
  }
  return finish(s);
}

// Enemy gun: a short nasal buzz.
Samples enemyZap() {
  Samples s(lengthOf(0.16f));
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(s.size());
    phase += kTwoPi * (720.f - 380.f * t) / kRate;
    const float saw = 2.f * (phase / kTwoPi - std::floor(phase / kTwoPi + 0.5f));
    s[i] = (saw * 0.6f + std::sin(phase * 2.f) * 0.3f) * std::exp(-t * 4.f) * (1.f - t);
  }
  return finish(s);
}

// Twin gun: two low pulses close together.
Samples enemyDouble() {
  Samples s(lengthOf(0.24f));
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float sec = static_cast<float>(i) / kRate;
    const float local = std::fmod(sec, 0.1f) / 0.1f;
    const float env = sec < 0.2f ? std::exp(-local * 6.f) * (1.f - local) : 0.f;
    phase += kTwoPi * (380.f - 200.f * local) / kRate;
    s[i] = std::tanh(std::sin(phase) * 3.f) * env;
  }
  return finish(s);
}

// Explosion: a low-passed noise burst whose cutoff sinks, over a falling
// rumble.
Samples explosion() {
  Samples s(lengthOf(0.9f));
  Rng rng(201);
  LowPass a, b;
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(s.size());
    const float cutoff = 4000.f * std::exp(-t * 4.f) + 120.f;
    float v = b.run(a.run(rng.range(-1, 1), cutoff), cutoff);
    phase += kTwoPi * (70.f - 40.f * t) / kRate;
    v = v * 2.5f + std::sin(phase) * 0.5f * std::exp(-t * 3.f);
    const float attack = std::min(1.f, t * 60.f);
    // Driven into a soft limit: a bang should be loud for its whole body,
    // not only in its first crack.
    s[i] = std::tanh(v * attack * std::exp(-t * 3.f) * 3.f);
  }
  return finish(s);
}

// Menu click: a crisp tick with a short bright blip.
Samples click() {
  Samples s(lengthOf(0.06f));
  Rng rng(500);
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(s.size());
    phase += kTwoPi * 1320.f / kRate;
    const float tick = (i < 40) ? rng.range(-1, 1) * (1.f - static_cast<float>(i) / 40.f) : 0.f;
    s[i] = tick * 0.6f + std::sin(phase) * std::exp(-t * 7.f) * 0.7f;
  }
  return finish(s);
}

// The sound the catalogue loads as clip n; nothing for a clip nobody has
// made yet.
std::optional<Samples> clipArt(int n) {
  if (n >= 1 && n <= assets::kWeaponLevels) return playerShot(n);
  switch (n) {
    case clip::kGunFire:
      return enemyZap();
    case clip::kTwinGunFire:
      return enemyDouble();
    case clip::kExplosion:
      return explosion();
    case clip::kClick:
      return click();
    default:
      return std::nullopt;
  }
}

}  // namespace

std::vector<Sound> makeSounds() {
  std::vector<Sound> all;
  for (const assets::AssetFile& f : assets::soundFiles()) {
    const std::optional<Samples> s = clipArt(f.number);
    all.push_back({f.number, f.name, s ? encodeWav(*s) : std::string()});
  }
  return all;
}

}  // namespace gen
