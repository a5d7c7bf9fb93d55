// Whole frames of the game on the real SDL renderer, uncapped: the menu over
// the attract mode and a busy game (level 5, the ship circling, firing the
// widest volley of the top weapon, its shield kept up so the game goes on). Start-up is what
// main does, without the intro. Each scene runs once; the frame rates and
// the process's resident memory are printed after the benchmark table.
//
// Run it on a display, one scene per process so that the memory figures
// are the scene's own:
//   xvfb-run -a -s "-screen 0 1280x1024x24" bench/bench_sdl_scenes --benchmark_filter=busyGame
// menuScene and busyGame fill the display; menu2560x1440 and busy2560x1440
// draw into a window of that size (an X server without a window manager,
// such as a bare Xvfb, gives it whatever the screen's size).
// KX_SHOTS=DIR and KX_SHOT_FRAME=N (default 600) write, at frame N, the
// picture as F2 saves it (DIR/<scene>.bmp), the whole window as the flip
// shows it (DIR/<scene>-window.bmp) and the window as a renderer scaling a
// finished 1024 x 768 picture would show it (DIR/<scene>-scaled.bmp); the
// scenes are the same frame for frame in every run. KX_NO_FIRE=1 leaves the
// guns quiet. KX_FRAMES=N runs N frames instead of 3000; KX_TIMES=FILE
// writes each one's time in ms and the quads of the frame before there, one
// frame a line. KX_SMAPS=FILE
// copies /proc/self/smaps there at the end, to see which mappings the
// resident memory is made of. KX_DRAWS=1 lists, at frame N, the draws of
// the frame before and the picture pixels each covers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "assets/catalogue.h"
#include "core/game_rules.h"
#include "core/game_state.h"
#include "core/ids.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "files/config.h"
#include "files/level_script.h"
#include "platform/common/bmp.h"
#include "platform/platform.h"
#include "platform/sdl/backend.h"
#include "shell/frame.h"
#include "shell/startup.h"
#include "support/frame_runner.h"
#include "support/program_dir.h"
#include "world/level.h"
#include "world/new_game.h"

namespace {

std::vector<std::string> g_lines;

// Kilobytes of a /proc/self/status line ("VmRSS:", "VmHWM:").
double statusMegabytes(const std::string& key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + key.size()) / 1024.0;
  }
  return 0;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  std::size_t i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[i];
}

void writeBmp(const std::string& path, int w, int h, const std::vector<std::uint32_t>& argb) {
  std::vector<std::uint32_t> rgb(argb.size());
  for (std::size_t i = 0; i < argb.size(); ++i) rgb[i] = argb[i] & 0xFFFFFF;
  std::ofstream(path, std::ios::binary) << platform::encodeBmp24(w, h, rgb);
}

// The window as a renderer that draws the picture at 1024 x 768 and then
// scales it into the window with linear filtering would show it: the
// picture is drawn again at its own size, then copied scaled into the
// letterbox. It draws over this frame in the window, so it comes last.
std::vector<std::uint32_t> scaledPicture(int w, int h) {
  platform::sdl::Backend& b = platform::sdl::backend();
  // Composed in the canvas, the window already is that picture.
  if (b.composing) return platform::sdl::readWindow(&w, &h);
  std::vector<std::uint32_t> picture = platform::sdl::readPicture(0, 0, b.pictureW, b.pictureH);
  std::vector<std::uint32_t> window;
  SDL_Texture* t = SDL_CreateTexture(b.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     b.pictureW, b.pictureH);
  if (picture.empty() || t == nullptr) return window;
  SDL_UpdateTexture(t, nullptr, picture.data(), b.pictureW * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  SDL_RenderSetViewport(b.renderer, nullptr);
  SDL_SetRenderDrawColor(b.renderer, 0, 0, 0, 255);
  SDL_RenderClear(b.renderer);
  SDL_RenderCopy(b.renderer, t, nullptr, &b.shown);
  window.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  if (SDL_RenderReadPixels(b.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, window.data(), w * 4) !=
      0) {
    window.clear();
  }
  SDL_RenderSetViewport(b.renderer, &b.shown);
  SDL_DestroyTexture(t);
  return window;
}

// The empty frame in the same window, a clear and a flip, as the timedemo
// measures it: what the scene's frame rate is read against.
double floorFps() {
  using Clock = std::chrono::steady_clock;
  std::vector<double> fps;
  // The bare window: no canvas between.
  platform::sdl::backend().windowOnly = true;
  Clock::time_point last = Clock::now();
  for (int i = 0; i < 360; ++i) {
    platform::clearScreen();
    platform::flip();
    Clock::time_point now = Clock::now();
    if (i >= 60) fps.push_back(1.0 / std::chrono::duration<double>(now - last).count());
    last = now;
  }
  platform::sdl::backend().windowOnly = false;
  return percentile(fps, 0.5);
}

// The frame drawn last, command by command, with the picture pixels each
// one covers: where a frame's fill goes, which is what a software
// rasteriser's time follows.
void printDraws() {
  const platform::sdl::FrameRecord& f = platform::sdl::backend().frame;
  double total = 0;
  for (const platform::sdl::DrawCommand& c : f.commands) {
    double area = 0;
    const char* what = "clear";
    if (c.texture != nullptr && c.vertexCount == 0) {
      what = "copy";
      area = static_cast<double>(c.target.w) * c.target.h;
    } else if (c.texture != nullptr) {
      what = c.blend == SDL_BLENDMODE_ADD ? "quads+" : "quads";
      for (std::size_t v = c.firstVertex; v + 3 < c.firstVertex + c.vertexCount; v += 4) {
        const SDL_FPoint& a = f.vertices[v].position;
        const SDL_FPoint& b = f.vertices[v + 1].position;
        const SDL_FPoint& d = f.vertices[v + 3].position;
        area += std::abs((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x));
      }
    } else {
      area = 1024.0 * 768.0;
    }
    total += area;
    std::printf("draw %-6s quads %4zu  pixels %9.0f\n", what, c.vertexCount / 4, area);
  }
  std::printf("draws %zu  pixels %.0f (%.2f pictures)\n", f.commands.size(), total,
              total / (1024.0 * 768.0));
}

// The start-up main runs, minus the intro, in a program folder of its own.
struct Game {
  TempProgramDir dir;
  std::unique_ptr<GameState> g = std::make_unique<GameState>();
  bool started = false;

  Game() {
    dir.write("TXT\\konfig.txt",
              frame_runner::readNativeFile(std::string(KX_SOURCE_DIR) + "/data/TXT/konfig.txt"));
    dir.write("TXT\\LEVEL.txt",
              frame_runner::readNativeFile(std::string(KX_SOURCE_DIR) + "/data/TXT/LEVEL.txt"));
    frame_runner::copyAssets(KX_GAME_DIR, dir.path());
    platform::sdl::setUnpaced(true);
    GameState& s = *g;
    s.programDir = dir.path() + "/";
    platform::setProgramDir(s.programDir);
    const bool stages = std::getenv("KX_STAGES") != nullptr;
    auto stage = [&](const char* what) {
      if (stages) std::printf("after %s: VmRSS %.1f MB\n", what, statusMegabytes("VmRSS:"));
    };
    stage("nothing");
    if (!platform::checkDisplay()) return;
    stage("checkDisplay");
    if (!platform::checkQuads()) return;
    stage("checkQuads");
    if (!platform::checkSound()) return;
    stage("checkSound");
    if (!platform::openScreen(1024, 768)) return;
    stage("openScreen");
    readConfig(s);
    platform::setQuadQuality(1);
    loadCatalogue(s);
    stage("loadCatalogue");
    readLevelScript(s);
    setInitialState(s);
    platform::seedRandom(1);
    started = true;
  }
  ~Game() { platform::releaseServices(); }
};

// A window of exactly w x h in place of the full-screen one: the scene's
// cost at that size, whatever the display's.
bool resizeWindow(int w, int h) {
  platform::sdl::Backend& b = platform::sdl::backend();
  SDL_SetWindowFullscreen(b.window, 0);
  SDL_SetWindowPosition(b.window, 0, 0);
  SDL_SetWindowSize(b.window, w, h);
  platform::sdl::pumpEvents();
  int outW = 0;
  int outH = 0;
  platform::sdl::windowOutputSize(b, &outW, &outH);
  platform::clearScreen();
  return outW == w && outH == h;
}

void runScene(benchmark::State& state, const std::string& name, bool inGame, int windowW = 0,
              int windowH = 0) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Game game;
  if (!game.started) {
    state.SkipWithError("start-up failed");
    return;
  }
  if (windowW > 0 && !resizeWindow(windowW, windowH)) {
    state.SkipWithError("the window could not be given the size this scene needs");
    return;
  }
  GameState& g = *game.g;
  const bool fire = std::getenv("KX_NO_FIRE") == nullptr;
  if (inGame) {
    startNewGame(g, 5);
  }
  const char* shots = std::getenv("KX_SHOTS");
  const char* shotFrame = std::getenv("KX_SHOT_FRAME");
  const int shotAt = shotFrame ? std::atoi(shotFrame) : 600;
  const bool draws = std::getenv("KX_DRAWS") != nullptr;
  const char* framesWanted = std::getenv("KX_FRAMES");
  const int frames = framesWanted ? std::max(100, std::atoi(framesWanted)) : 3000;
  using Clock = std::chrono::steady_clock;
  std::vector<double> fps;
  fps.reserve(frames);
  std::vector<std::size_t> quadsDrawn;
  for (auto _ : state) {
    Clock::time_point last = Clock::now();
    for (int i = 0; i < frames && !g.quitRequested; ++i) {
      if (inGame) {
        g.cursorX = 300 + static_cast<int>(std::lround(std::cos(i * 0.03) * 150));
        g.cursorY = 384 + static_cast<int>(std::lround(std::sin(i * 0.03) * 250));
        g.shield = 1;
        // The widest volley of the top weapon, as often as the top rate
        // fires it, from in front of the ship.
        if (fire && i % 12 == 0) {
          for (int k = -2; k <= 2; ++k) {
            AddShot(g, wrapAdd(kTopWeaponLevel * kWeaponPerLevel, sprite::kPlayerShots),
                    g.cursorX + 26 - 6 * (k * k), g.cursorY + 15 * k, 12, 0, 0, kShotFadeEnd,
                    kTopWeaponLevel, 0);
          }
        }
      }
      if (draws && i == shotAt) printDraws();
      if (shots && i == shotAt) {
        // Before the flip the frame drawn last is still whole: F2's moment.
        platform::grabScreen(sprite::kScreenshot, 0, 0, 1024, 768);
        platform::saveSprite(sprite::kScreenshot, "BILD.jpg");
        std::ifstream in(game.dir.native("BILD.jpg"), std::ios::binary);
        std::string stem = std::string(shots) + "/" + name;
        std::replace(stem.begin() + static_cast<std::ptrdiff_t>(std::string(shots).size()),
                     stem.end(), ' ', '-');
        std::ofstream(stem + ".bmp", std::ios::binary) << in.rdbuf();
        int w = 0;
        int h = 0;
        std::vector<std::uint32_t> window = platform::sdl::readWindow(&w, &h);
        writeBmp(stem + "-window.bmp", w, h, window);
        std::vector<std::uint32_t> scaled = scaledPicture(w, h);
        if (!scaled.empty()) writeBmp(stem + "-scaled.bmp", w, h, scaled);
      }
      runFrame(g);
      Clock::time_point now = Clock::now();
      // The first frames fill caches and compile shaders.
      if (i >= 60) fps.push_back(1.0 / std::chrono::duration<double>(now - last).count());
      if (i >= 60) quadsDrawn.push_back(platform::sdl::backend().frame.vertices.size() / 4);
      last = now;
    }
  }
  if (const char* times = std::getenv("KX_TIMES")) {
    std::ofstream out(times);
    for (std::size_t k = 0; k < fps.size(); ++k)
      out << 1000.0 / fps[k] << ' ' << quadsDrawn[k] << '\n';
  }
  const double median = percentile(fps, 0.5);
  const double p5 = percentile(fps, 0.05);
  const double floor = floorFps();
  const double rss = statusMegabytes("VmRSS:");
  if (const char* maps = std::getenv("KX_SMAPS")) {
    std::ifstream in("/proc/self/smaps");
    std::ofstream(maps) << in.rdbuf();
  }
  const double hwm = statusMegabytes("VmHWM:");
  state.counters["median_fps"] = median;
  state.counters["p5_fps"] = p5;
  state.counters["rss_mb"] = rss;
  state.counters["hwm_mb"] = hwm;
  state.counters["floor_fps"] = floor;
  int w = 0;
  int h = 0;
  platform::sdl::windowOutputSize(platform::sdl::backend(), &w, &h);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(platform::sdl::backend().renderer, &info);
  char line[400];
  std::snprintf(line, sizeof line,
                "%s: %s, window %dx%d  frames %zu  median %.1f fps  p5 %.1f fps  p95 %.1f fps  "
                "floor %.1f fps  median/floor %.2f  VmRSS %.1f MB  VmHWM %.1f MB  "
                "objects %zu shots %zu particles %zu",
                name.c_str(), info.name ? info.name : "?", w, h, fps.size(), median, p5,
                percentile(fps, 0.95), floor, floor > 0 ? median / floor : 0.0, rss, hwm,
                g.objectList.count(), g.shotList.count(), g.particleList.count());
  // What the atlas holds in texture memory, page by page; the scene's own
  // line comes last, for scripts that read only that.
  std::string atlas = "atlas:";
  for (const platform::sdl::AtlasPage& p : platform::sdl::backend().pages) {
    char page[96];
    std::snprintf(page, sizeof page, " %dx%d (%dx%d used, %.1f MB)", p.width, p.height, p.usedWidth,
                  p.usedHeight, 4.0 * p.width * p.height / (1024.0 * 1024.0));
    atlas += page;
  }
  g_lines.push_back(atlas);
  g_lines.push_back(line);
}

void menuScene(benchmark::State& state) { runScene(state, "menu", false); }
void busyGame(benchmark::State& state) { runScene(state, "busy game", true); }
// The largest window the game has to hold 60 frames a second in.
void menu2560x1440(benchmark::State& state) {
  runScene(state, "menu 2560x1440", false, 2560, 1440);
}
void busy2560x1440(benchmark::State& state) {
  runScene(state, "busy game 2560x1440", true, 2560, 1440);
}

}  // namespace

BENCHMARK(menuScene)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(busyGame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(menu2560x1440)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(busy2560x1440)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const std::string& line : g_lines) std::printf("%s\n", line.c_str());
  return 0;
}
