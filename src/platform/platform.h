// The seam between the game and the machine. Game code reaches screen, input,
// sound, files and time only through these free functions; two libraries
// implement them (platform/sdl for the game, platform/headless for tests).
//
// Every file name the game passes here is written the game's way: relative to
// the program directory, with a backslash ("TXT\konfig.txt").
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/keys.h"

namespace platform {

// --- Start-up checks, in the order the game runs them. Each returns false when
// its service cannot be used on this machine.
bool checkDisplay();  // 2D display: screen and sprites
bool checkQuads();    // textured quads (accelerated drawing)
bool checkSound();    // audio device and mixer
bool checkKeyboard();
bool checkMouse();
bool checkNetwork();  // sockets: tested for presence only

// Title and text are cp1252. Shows an OK box; without a display it prints to
// standard error instead and never blocks.
void showMessage(const std::string& title, const std::string& text);

// The executable's own full path, native separators.
std::string executablePath();

// --- Reports. The game prints nothing itself: a failure is one line on
// standard error, "keldorax: <text>"; what the player asked to see (help,
// the version, the usage beside a mistake) is printed as it is.
void reportError(const std::string& text);
enum class Stream { Output, Error };
void printText(const std::string& text, Stream to = Stream::Output);

// --- Screen
bool openScreen(int width, int height);  // desktop full screen, titled KELDORAX
// A picture file as the window's icon, black see-through; nothing happens
// when the file cannot be used.
void setWindowIcon(const std::string& picture);
void releaseServices();  // clips, quads, sprites, screen
void clearScreen();      // back buffer to black
// Shows the finished picture, paces to 60 pictures a second and pumps the
// window events (close, Alt+Enter, focus).
void flip();
// True once the window was closed or the process got SIGTERM.
bool quitRequested();

// --- Sprites (2D). Black (0,0,0) is transparent in keyed copies and quads.
bool loadSprite(int n, const std::string& name);  // replaces sprite n
bool hasSprite(int n);
int spriteWidth(int n);
int spriteHeight(int n);
// Source rectangle for later copies of sprite n; cut to the sprite's bounds.
void setSourceRect(int n, int x, int y, int w, int h);
void copySprite(int n, int x, int y);       // opaque, clipped to the screen
void copySpriteKeyed(int n, int x, int y);  // black left out, clipped
// A rectangle of sprite `from` (cut to its bounds) as a new sprite `to`,
// in memory and texture-capable, so makeQuad(to) works. Nothing happens when
// `from` has no sprite.
void cutSprite(int from, int to, int x, int y, int w, int h);
// Back-buffer rectangle into sprite n (a plain sprite; it carries no quad).
void grabScreen(int n, int x, int y, int w, int h);
// Uncompressed 24-bit BMP (bottom-up, 40-byte header).
bool saveSprite(int n, const std::string& name);

// --- Textured quads. Quad n is made from sprite n at the sprite's size; zoom
// and rotation belong to the quad number and stay until changed.
void setQuadQuality(int quality);  // 1 = linear magnification
void makeQuad(int n);
void zoomQuad(int n, int w, int h);  // axis-aligned box; clears the rotation
// A quad rotated to a shows its picture turned by a + 90 degrees clockwise:
// a picture pointing up in its file points to a (0 right, 90 down).
void rotateQuad(int n, int angle);
// Top-left corner of the zoomed box at (x, y); only the low 8 bits of
// opacity count. Black texels are left out.
void drawQuad(int n, int x, int y, int opacity);
// Quad n's box (rotation ignored) filled plainly: for a picture of one colour.
void fillQuad(int n, int x, int y, int opacity);
// 255 as drawn; lower darkens every later draw of this picture, as a black
// veil over it would. Each picture starts at 255.
void shadeDraws(int level);

enum class Blend { Normal, Additive };
void beginBatch();  // selects normal blending
void setBlend(Blend blend);
void endBatch();

// --- Keyboard by set-1 scan code (the named ones in platform/keys.h, and
// the name keys).
void pollInput();  // takes this frame's keyboard and mouse snapshot
bool keyHeld(int scanCode);
// True once, at the first query of this key after it went up; every key
// keeps its own latch, updated only when that key is asked about.
bool keyReleased(int scanCode);

// --- Mouse: motion since the previous snapshot, in picture pixels.
int mouseMoveX();
int mouseMoveY();
bool mouseButton(int button);  // 1 left, 2 right: held in the snapshot

// --- Sound clips. Playing a clip starts it from the beginning; a clip still
// playing starts over (one voice per clip number).
bool loadClip(int n, const std::string& name);
void playClip(int n);

// --- Time and chance
void pause(int ms);
std::uint32_t ticks();         // milliseconds since start-up
std::uint32_t systemMillis();  // since the machine started (headless: its clock); seeds each run
// Two streams from one seed: the game's, for everything that changes the
// state, and a visual one for what is only drawn (shimmer, twinkles).
void seedRandom(std::uint32_t seed);  // seeds both
// The game stream: uniform over 0..n inclusive; 0 for n <= 0.
int random(int n);
// The game stream's whole state: equal states draw equal sequences.
std::uint64_t randomState();
int visualRandom(int n);  // the visual stream, drawn the same way
std::uint64_t visualRandomState();

// --- Sessions. A recording, or the playback of one, lives behind the seam
// (docs/replay.md): the game only names it before start-up and lets the seam
// read a digest of its state, taken every 600 frames and at the end.
struct DigestPart {
  std::string name;
  std::uint64_t hash = 0;
};
using Digest = std::vector<DigestPart>;
enum class Session { Play, Record, Replay, Timedemo, Verify };
// False, with a one-line reason, when the file cannot be used or this
// program cannot run that kind of session.
bool beginSession(Session kind, const std::string& file, std::string& reason);
// A playback runs on a private copy of the program folder made from the
// recording, never on the player's files; empty when nothing plays back.
std::string playbackFolder();
void watchState(std::function<Digest()> digest);
// The game files a recording carries, so that its playback starts from the
// same ones: named by the game before its first frame.
void carryStartFiles(std::span<const char* const> names);
// After shutdown: finishes the recording or reports the playback, and gives
// the process's exit code.
int endSession();
// Instead of endSession after a start-up that could not go on: no recording
// is left behind and no playback is judged.
void abandonSession();
// Before the screen opens: a window of the picture's size, not full screen.
void openWindowed(bool windowed);

}  // namespace platform
