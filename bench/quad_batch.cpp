// 2,000 rotated, alpha-blended quads of 16 to 48 pixels per frame into the
// 1024 x 768 picture, three ways in one run:
//  - batched: the backend's quads, one SDL_RenderGeometry per frame from the
//    shared atlas;
//  - per quad: one SDL_RenderCopyEx per quad from each sprite's own texture,
//    the way the game would draw without the atlas and the batch;
//  - per quad from the atlas: one SDL_RenderCopyEx per quad, but all from the
//    atlas texture, to show how much of the gain the shared texture brings.
// Every frame ends with a one-pixel read-back so the GPU's work is inside
// the time, not queued past it. The last line compares the first two.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/platform.h"
#include "platform/sdl/backend.h"

namespace {

constexpr int kQuadsPerFrame = 2000;
constexpr int kSprites = 4;

struct QuadDraw {
  int sprite;
  int x, y, size, angle, opacity;
};

std::vector<QuadDraw> g_draws;
std::vector<SDL_Texture*> g_ownTextures;
double g_batchedMs = 0;
double g_perQuadMs = 0;
double g_perQuadAtlasMs = 0;

// Round blobs with black (transparent) corners, in four colours.
bool makeSprites(const std::string& dir) {
  platform::setProgramDir(dir);
  for (int n = 0; n < kSprites; ++n) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) return false;
    for (int y = 0; y < 32; ++y) {
      auto* row =
          reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < 32; ++x) {
        int dx = x - 16, dy = y - 16;
        bool inside = dx * dx + dy * dy < 15 * 15;
        row[x] =
            inside ? 0xFF000000u | (0x40u << (8 * (n % 3))) | static_cast<std::uint32_t>(x * 8) : 0;
      }
    }
    std::string name = "quad" + std::to_string(n) + ".bmp";
    bool ok =
        SDL_SaveBMP(s, (dir + "/" + name).c_str()) == 0 && platform::loadSprite(100 + n, name);
    SDL_FreeSurface(s);
    if (!ok) return false;
    platform::makeQuad(100 + n);
    // The same picture as a texture of its own: black keyed to transparent.
    SDL_Surface* own = platform::sdl::backend().sprites[100 + n].surface;
    SDL_SetColorKey(own, SDL_TRUE, SDL_MapRGB(own->format, 0, 0, 0));
    SDL_Texture* t = SDL_CreateTextureFromSurface(platform::sdl::backend().renderer, own);
    SDL_SetColorKey(own, SDL_FALSE, 0);
    if (t == nullptr) return false;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    g_ownTextures.push_back(t);
  }
  return true;
}

void makeDraws() {
  std::mt19937 rng(7);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int i = 0; i < kQuadsPerFrame; ++i) {
    g_draws.push_back({100 + pick(0, kSprites - 1), pick(0, 1000), pick(0, 744), pick(16, 48),
                       pick(0, 359), pick(40, 255)});
  }
}

void finishFrame() { benchmark::DoNotOptimize(platform::sdl::readPicture(0, 0, 1, 1)); }

void drawBatched() {
  platform::clearScreen();
  platform::beginBatch();
  for (const QuadDraw& d : g_draws) {
    platform::zoomQuad(d.sprite, d.size, d.size);
    platform::rotateQuad(d.sprite, d.angle);
    platform::drawQuad(d.sprite, d.x, d.y, d.opacity);
  }
  platform::endBatch();
  finishFrame();
}

void copyEx(SDL_Texture* texture, const SDL_Rect& source, const QuadDraw& d) {
  SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(d.opacity));
  SDL_FRect dst{static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.size),
                static_cast<float>(d.size)};
  SDL_RenderCopyExF(platform::sdl::backend().renderer, texture, &source, &dst, d.angle + 90.0,
                    nullptr, SDL_FLIP_NONE);
}

void drawPerQuad() {
  platform::clearScreen();
  for (const QuadDraw& d : g_draws) {
    SDL_Texture* t = g_ownTextures[static_cast<std::size_t>(d.sprite - 100)];
    copyEx(t, SDL_Rect{0, 0, 32, 32}, d);
  }
  finishFrame();
}

void drawPerQuadFromAtlas() {
  platform::clearScreen();
  for (const QuadDraw& d : g_draws) {
    SDL_Texture* atlas = nullptr;
    SDL_Rect slot;
    if (!platform::sdl::atlasSlot(d.sprite, &atlas, &slot)) continue;
    SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
    copyEx(atlas, slot, d);
  }
  finishFrame();
}

using Clock = std::chrono::steady_clock;

double medianMs(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The three ways take turns frame by frame, in a rotating order, so that a
// busy machine slows them alike; the median keeps one stalled frame from
// deciding the figure.
void measureInTurns(int rounds) {
  void (*const ways[3])() = {drawBatched, drawPerQuad, drawPerQuadFromAtlas};
  std::vector<double> times[3];
  for (auto way : ways) way();  // warm-up: textures and shaders settle first
  for (int round = 0; round < rounds; ++round) {
    for (int k = 0; k < 3; ++k) {
      int way = (round + k) % 3;
      auto start = Clock::now();
      ways[way]();
      times[way].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
  }
  g_batchedMs = medianMs(times[0]);
  g_perQuadMs = medianMs(times[1]);
  g_perQuadAtlasMs = medianMs(times[2]);
}

// The same frames under Google Benchmark, for its table of means.
template <void (*Draw)()>
void timeFrames(benchmark::State& state) {
  Draw();
  for (auto _ : state) Draw();
  state.counters["quads"] = kQuadsPerFrame;
}

void BM_Batched(benchmark::State& state) { timeFrames<drawBatched>(state); }
void BM_PerQuadCopyEx(benchmark::State& state) { timeFrames<drawPerQuad>(state); }
void BM_PerQuadCopyExFromAtlas(benchmark::State& state) { timeFrames<drawPerQuadFromAtlas>(state); }

BENCHMARK(BM_Batched)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PerQuadCopyEx)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PerQuadCopyExFromAtlas)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!platform::checkDisplay() || !platform::checkQuads() || !platform::openScreen(1024, 768)) {
    std::fprintf(stderr, "no screen: %s\n", SDL_GetError());
    return 1;
  }
  std::string dir = (std::filesystem::temp_directory_path() / "keldorax-quad-bench").string();
  std::filesystem::create_directories(dir);
  if (!makeSprites(dir)) {
    std::fprintf(stderr, "no sprites: %s\n", SDL_GetError());
    return 1;
  }
  platform::setQuadQuality(1);
  makeDraws();

  SDL_RendererInfo info;
  SDL_GetRendererInfo(platform::sdl::backend().renderer, &info);
  std::printf("renderer: %s, video driver: %s\n", info.name, SDL_GetCurrentVideoDriver());
  benchmark::RunSpecifiedBenchmarks();
  measureInTurns(200);
  benchmark::Shutdown();
  for (SDL_Texture* t : g_ownTextures) SDL_DestroyTexture(t);
  platform::releaseServices();
  std::filesystem::remove_all(dir);

  std::printf("median of 200 frames each, taken in turns:\n");
  std::printf("batched:  %.3f ms per frame of %d quads\n", g_batchedMs, kQuadsPerFrame);
  std::printf("per quad from the atlas: %.3f ms per frame of %d quads\n", g_perQuadAtlasMs,
              kQuadsPerFrame);
  std::printf("per quad: %.3f ms per frame of %d quads\n", g_perQuadMs, kQuadsPerFrame);
  std::printf("batched speed-up: %.2f\n", g_batchedMs > 0 ? g_perQuadMs / g_batchedMs : 0.0);
  return 0;
}
