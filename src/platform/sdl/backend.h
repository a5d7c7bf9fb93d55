// Inside the SDL backend: the one record of everything SDL hands us, and the
// few helpers the backend's files share. Tests and the quad benchmark include
// it to look behind platform.h (read pixels back, find a clip's channel).
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/common/key_latch.h"
#include "platform/platform.h"

namespace platform::sdl {

// The desktop entry's id (data/<id>.desktop), given to the window as its
// class on X11 and its app id on Wayland, so that a dock shows the window
// under the launcher that started it.
constexpr const char* kWindowClass = "io.github.keldorax.keldorax";

// Transparent border around every sprite in the atlas, and how far the
// colours of opaque texels are spread into it: linear filtering reads one
// texel beyond the edge, so two keep neighbours from bleeding into each other.
constexpr int kAtlasPadding = 2;
// Sprites are packed into a width this wide, as deep as a texture may be;
// the texture behind a page only covers the part in use, rounded up to
// powers of two, and grows with it.
constexpr int kAtlasPackWidth = 1024;
constexpr int kAtlasPageSize = 4096;

struct AtlasSkyline {
  int x = 0;
  int y = 0;  // height in use from x to x + width
  int width = 0;
};

struct AtlasPage {
  SDL_Texture* texture = nullptr;
  int width = 0;  // of the texture, which texture coordinates are relative to
  int height = 0;
  int limitW = 0;  // what the packing may use
  int limitH = 0;
  std::vector<AtlasSkyline> skyline;
  int usedWidth = 0;
  int usedHeight = 0;
};

struct Sprite {
  SDL_Surface* surface = nullptr;  // ARGB8888, the file's colours, alpha 255
  int page = -1;                   // atlas page; -1 until it is first needed
  SDL_Rect slot{};                 // the picture inside its page, padding excluded
  SDL_Rect source{};
  SDL_Texture* opaque = nullptr;  // made on the first opaque copy
  // One colour throughout, never black: magnified, its quad is that colour
  // everywhere but where the filter reaches the transparent border.
  bool flat = false;
  // What a draw of the whole picture can change, in its own texels: see
  // inkWithin. Sub-rectangles drawn by keyed copies are looked up in inks.
  SDL_Rect ink{};
  std::unordered_map<std::uint64_t, SDL_Rect> inks;
};

// Quad numbers index a flat table: quads are looked up several times per
// draw, thousands of times a frame.
constexpr int kQuadNumbers = 1 << 16;

struct Quad {
  Sprite* sprite = nullptr;  // sprite nodes never move, and are only reused in place
  int w = 0;
  int h = 0;
  bool rotated = false;
  int angle = 0;
};

struct QuadBatch {
  std::size_t first = 0;  // the run of the frame's vertices not yet drawn
  int page = -1;
  const Sprite* flat = nullptr;  // the run is one quad of this flat sprite
  // The run is keyed 2D copies: they blend normally whatever the batch's
  // mode, and neither joins a run of quads nor lets quads join theirs.
  bool copies = false;
  Blend blend = Blend::Normal;
  bool open = false;
};

// Everything drawn since the last clear, in picture coordinates. The window
// shows the picture scaled, so a grab draws the frame again at the picture's
// own size instead of reading the window.
struct DrawCommand {
  SDL_Texture* texture = nullptr;  // none: a clear to `colour`
  SDL_Color colour{0, 0, 0, 255};  // a copy: its colour modulation
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  std::size_t firstVertex = 0;  // geometry: four vertices a quad
  std::size_t vertexCount = 0;
  const Sprite* flat = nullptr;  // one unrotated quad of a flat sprite
  SDL_Rect source{};             // a copy when vertexCount is 0
  SDL_Rect target{};
};

struct FrameRecord {
  std::vector<SDL_Vertex> vertices;
  std::vector<DrawCommand> commands;
  bool cleared = false;  // since the last flip
  // Textures the record may still name; destroyed when the record is reset.
  std::vector<SDL_Texture*> retired;
  SDL_Texture* replay = nullptr;  // the picture drawn again, while the frame lasts
  std::size_t replayed = 0;       // commands it holds
};

// One flip every 1/60 s, kept as a count of frames since a start time so the
// deadlines never drift, whatever the counter's frequency.
struct Pace {
  std::uint64_t frequency = 1;  // counter ticks per second
  std::uint64_t start = 0;
  std::uint64_t frames = 0;
  bool started = false;
};

// Whether presents under vsync really wait for the display.
struct VsyncWatch {
  std::uint64_t lastPresent = 0;  // counter value; 0 before the first
  int quickPresents = 0;          // in a row
};

// Whether the player is with the game: its window neither minimised nor
// without input focus. Kept from the window's events, so a test can send them.
struct Presence {
  bool focusLost = false;
  bool minimised = false;
};

struct Backend {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool screenOpen = false;
  int pictureW = 1024;
  int pictureH = 768;
  SDL_Rect shown{};  // the picture's place in the window's pixels
  // What this frame is drawn into, in that target's own pixels (the canvas,
  // or the picture's place in the window), and the scale from picture to it.
  SDL_Rect view{};
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  // The picture at its own size, copied into the window once a frame.
  SDL_Texture* canvas = nullptr;
  bool composing = false;   // this frame goes through the canvas
  bool drawDirect = false;  // scale every draw into the window instead (see drawsDirect)
  bool windowOnly = false;  // the timedemo's floor: the bare window, nothing between
  bool noDisplay = false;   // dummy or offscreen video driver: never wait
  int refreshRate = 0;
  bool vsync = false;  // the renderer syncs and its presents really wait
  VsyncWatch vsyncWatch;
  Pace pace;
  bool unpaced = false;        // timedemo: no vsync, no waiting in flip, no pauses
  bool startWindowed = false;  // --windowed: the screen opens in a window
  bool quit = false;
  // No window system to show anything on: messages go to standard error.
  bool unseen = false;
  Presence presence;
  bool returned = false;  // back from away: told to the game in the next snapshot
  // Called each time the flip wakes while the player is away; for tests,
  // which send the events that end the wait from here.
  std::function<void()> whileAway;

  std::vector<AtlasPage> pages;
  int maxTextureW = kAtlasPageSize;
  int maxTextureH = kAtlasPageSize;
  SDL_ScaleMode quadScale = SDL_ScaleModeNearest;
  std::unordered_map<int, Sprite> sprites;
  std::vector<Quad> quads;  // by quad number; grown as quads are made
  QuadBatch batch;
  // Every colour drawn is multiplied by this (alpha left alone); kept in
  // the vertices and commands, so a grab redraws the picture as shown.
  Uint8 shade = 255;
  // Quads and keyed copies cover only their sprite's ink (see inkWithin);
  // tests turn it off to draw the whole rectangles the same picture needs.
  bool drawInkOnly = true;
  FrameRecord frame;
  std::vector<int> quadIndices;    // 0 1 2 0 2 3, 4 5 6 4 6 7, ...
  std::vector<SDL_Vertex> scaled;  // a run of vertices in window pixels
  std::vector<SDL_Vertex> inset;   // keyed copies pulled half a texel in
  // For each keyed copy of the run not yet drawn, how far its left, top,
  // right and bottom texture coordinates move in a scaled window.
  std::vector<SDL_FRect> copyInsets;
  std::uint64_t geometryCalls = 0;  // SDL_RenderGeometry calls, to see batches hold
  std::uint64_t clears = 0;         // of the window
  std::uint64_t plainFills = 0;     // flat quads filled without their texture

  KeyState keys;
  bool swallowEnter = false;
  std::int64_t mouseRestX = 0;
  std::int64_t mouseRestY = 0;
  int mouseDx = 0;
  int mouseDy = 0;
  std::uint32_t buttons = 0;

  bool audioOpen = false;
  std::unordered_map<int, Mix_Chunk*> chunks;
  std::unordered_map<int, int> channelOf;
  int channels = 0;
};

Backend& backend();

// Timedemo mode, set before the start-up checks: the renderer is made
// without vsync, flip never waits for a deadline and pause returns at once.
void setUnpaced(bool on);

// What the game is told when it asks for the quit flag or the clock: the
// machine's answer, or in a playback the recorded one.
bool seamQuit(bool machineSays);
std::uint32_t seamTicks(std::uint32_t machineSays);
// pollInput's last step: hands the snapshot to the recording or playback.
void seamFrame(Backend& b, bool escapeDown);

// The timedemo's clock: a time stamp at every frame, the empty-frame floor
// (clear and present only) measured in the same window, and the report.
void timeFrame();
void measureFloor();
void reportTimedemo();

// Where the desktop and the browser differ, one file each (host_desktop.cpp,
// host_web.cpp): the flip's present at the frame's moment, paced to 60
// pictures a second; and the hand-over to the verifier, which only returns
// when it could not be started.
void presentOnTime(Backend& b);
void runVerifier(const std::string& file, std::string& reason);

// Shared between the backend's files.
void pumpEvents();
bool noDisplayDriver();  // the dummy or offscreen video driver: nobody looks
// A closed window or SIGTERM, as the machine says it (the game's own
// question goes through the recording).
bool machineQuit();
// SDL settled on a video driver nobody can see (`driver`, "dummy" or
// "offscreen") although `asked` (SDL_VIDEODRIVER, may be null) did not name it.
bool unseenDriverChosen(const char* driver, const char* asked);
// The picture as large as the window allows, aspect kept, centred, and the
// target, viewport and scale every frame is drawn through: the canvas when
// the frame is composed there, else that place in the window.
void placePicture(Backend& b);
// Canvas or window for the frame a clear begins. The window where it is
// the picture's own size, where the player asked for direct drawing
// (KELDORAX_SCALE=direct) or where no canvas can be made.
void chooseCanvas(Backend& b);
// Whether every frame is drawn straight into the window, for what the
// player asked in KELDORAX_SCALE ("direct", "once", or null for the
// game's choice) on a renderer that does or does not rasterise on the CPU.
bool drawsDirect(const char* asked, bool cpuRaster);
// SDL's software renderer, or OpenGL drawn by Mesa's llvmpipe or softpipe.
bool rasterisesOnCpu(SDL_Renderer* renderer);
// The window's size in pixels, whatever the render target.
void windowOutputSize(const Backend& b, int* w, int* h);
// At the flip: the canvas scaled into the window's back buffer, which the
// present then shows; afterwards drawing and grabs go to the canvas again,
// which still holds the finished picture.
void showCanvas(Backend& b);
void backToCanvas(Backend& b);
void releaseCanvas(Backend& b);
// After SDL_RENDER_TARGETS_RESET (what was drawn into textures is lost) or
// SDL_RENDER_DEVICE_RESET (every texture is lost).
void recoverTextures(Backend& b, bool deviceLost);
// Draws the frame so far again from its record into the current target.
void redrawFrameRecord();
// Every sprite texture made again from the pictures in memory.
void restoreSpriteTextures();
void flushBatch();
// The window's side of a flat sprite's quad: a plain fill where the picture
// is one colour, the textured quad only along its edges. False when the
// quad is too small for that to pay.
bool drawFlatQuad(const DrawCommand& c, const SDL_Rect& view, float scaleX, float scaleY);
// Quads' vertices (four each) drawn from a texture, positions scaled on the way.
void drawGeometry(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* vertices,
                  std::size_t count, float scaleX, float scaleY);
bool placeInAtlas(Sprite& sprite);
// A keyed copy of an atlas rectangle src into the frame at dst, in picture
// pixels; src is the part of cell the copy shows, and a scaled window
// samples it as it would the whole cell. It joins the copies queued just
// before it from the same page, so a line of text is one draw instead of one
// per letter; anything else drawn next draws the queued ones first.
void queueKeyedCopy(int page, const SDL_Rect& src, const SDL_Rect& dst, const SDL_Rect& cell);
// A 2D copy into the frame, in picture pixels, recorded for grabs.
void drawCopy(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Rect& src, const SDL_Rect& dst);
// A texture the frame may have drawn from goes once the frame is over.
void retireTexture(SDL_Texture* texture);
void resetFrameRecord();
// Starts a frame on one colour: the clear of the window, bars included.
void clearFrame(SDL_Color colour);
void releaseSprites();
void releaseSound();
// A picture file as the window's icon, black see-through. False, and the
// icon left as it was, when the file cannot be used.
// The ship picture as the icon shows it: black made see-through. Null when
// the file is missing or fails the picture check; the caller frees it.
SDL_Surface* iconPicture(const std::string& nativePath);
bool setWindowIcon(SDL_Window* window, const std::string& nativePath);

// A game controller at full push moves the pointer from the middle of the
// picture to its side edge in half a second (30 frames); inside the dead
// zone it rests.
constexpr float kFullSpeed = 512.f / 30.f;  // picture pixels per frame
constexpr float kStickDeadZone = 0.24f;     // of a full push
struct GamepadMotion {
  float dx = 0;
  float dy = 0;
};
// Pointer motion per frame for a stick at (x, y), each -1..1 (y down).
GamepadMotion stickMotion(float x, float y);
// Adds the first connected controller to this frame's snapshot (pointer
// motion, buttons, keys); opens one when it appears.
void takeGamepad(Backend& b);

// The picture's place in an output of outW x outH: as large as fits, aspect
// kept, centred, black bars on the rest.
SDL_Rect letterbox(int outW, int outH, int pictureW, int pictureH);
// The flip waits for vsync only on a display at 60 Hz, and never without a
// display or in a timedemo: anywhere else the game would run at the
// display's pace, not its own.
bool vsyncPaces(int refreshRate, bool noDisplay, bool unpaced);
// After each present under vsync, at counter value `now` (counter ticks of
// `frequency` a second): false once presents stop waiting for the display,
// and the flip has to pace itself from then on.
bool presentsWait(VsyncWatch& watch, std::uint64_t now, std::uint64_t frequency);
// A window of the picture's own size, made smaller (aspect kept) where the
// room a desktop leaves for windows (`usable`, frame already taken off) is
// smaller than that. Unknown room (empty) gives the picture's size.
SDL_Point windowedSize(const SDL_Rect& usable, int pictureW, int pictureH);
void noteWindowEvent(Presence& p, Uint8 event);
bool away(const Presence& p);
// The flip's wait while the player is away: no frame runs, the sound holds,
// and the game goes on from where it stopped once the player is back. A
// quit request ends the wait; a playback never waits.
void waitWhileAway(Backend& b);
// The Alt+Enter that toggles full screen (a held key's repeats do not).
bool togglesFullScreen(const SDL_KeyboardEvent& key);
// After Alt+Enter, Enter stays out of the snapshots until it is let go, so
// the toggle does not also pick a menu row.
void swallowEnter(KeyState& keys, bool& swallowing);
// Counter value the next flip should be shown at. The first call starts the
// schedule; after a stall of more than a frame it starts afresh instead of
// rushing frames out to catch up.
std::uint64_t nextDeadline(Pace& pace, std::uint64_t now);
// The counter value the coming flip is due at, without moving the schedule;
// 0 while no schedule runs.
std::uint64_t comingDeadline(const Pace& pace);
// Where a pause of ms milliseconds begun at `now` ends. While the flip is
// paced it only takes time the frame has left before its deadline, which
// the flip would spend waiting anyway: a frame on time looks and feels as
// with the whole pause, a late one loses nothing more.
std::uint64_t pauseEnd(const Pace& pace, std::uint64_t now, int ms);
// Gives each transparent texel (alpha 0) within `passes` texels of an opaque
// one the average colour of its coloured neighbours, keeping alpha 0, so a
// filtered edge fades out in the sprite's own colour instead of black.
void spreadEdgeColours(std::uint32_t* argb, int w, int h, int passes);

// Mouse motion in window pixels to picture pixels, for a picture `picture`
// pixels wide shown `shown` pixels wide. The remainder is carried in `rest`
// to the next frame so slow, steady motion is not rounded away.
int mouseToPicture(int delta, std::int64_t& rest, int picture, int shown);

int set1FromScancode(SDL_Scancode code);  // 0 for keys the game has no code for
int channelOfClip(int n);                 // -1 when clip n was never loaded
// ARGB8888 pixels of a rectangle of the picture, after drawing what is pending.
std::vector<std::uint32_t> readPicture(int x, int y, int w, int h);
// ARGB8888 pixels of the whole window as the coming flip shows it.
std::vector<std::uint32_t> readWindow(int* w, int* h);
// Where sprite n sits in the atlas (placing it now if needed); false if it
// cannot be drawn.
bool atlasSlot(int n, SDL_Texture** texture, SDL_Rect* slot);

// The part of r (the sprite's own texels) that a draw of r can change: its
// non-black texels and one texel around them, the furthest a filter reaches.
// Everywhere else a quad or copy samples only transparent texels and leaves
// the picture as it was, so drawing just this part shows the same picture
// for less fill. Empty (w 0) when r holds nothing but black.
SDL_Rect inkWithin(const SDL_Surface* surface, const SDL_Rect& r);
// The same for a keyed copy's source, remembered per rectangle: text copies
// the same few cells of its sheet every frame.
SDL_Rect inkOfCell(Sprite& sprite, const SDL_Rect& r);

}  // namespace platform::sdl
