#include "assets/catalogue.h"

#include <string>

#include "core/game_state.h"
#include "core/rules.h"
#include "platform/platform.h"

namespace {

void loadFireFrames() {
  for (int k = 1; k <= 15; ++k) {
    const int strip = 3000 + 10 * k;
    loadGameSprite(strip, "BMP\\Feuer" + std::to_string(k) + ".bmp");
    // Frame 0 takes the strip's own number, so it is cut last: frames 1 to 4
    // still need the whole strip.
    for (int f = 4; f >= 0; --f) {
      platform::cutSprite(strip, strip + f, 0, 32 * f, 32, 32);
      platform::makeQuad(strip + f);
    }
  }
}

void cutDigitGlyphs() {
  for (int i = 0; i <= 30; ++i) {
    platform::cutSprite(543, 5000 + i, 0, 16 * i, 20, 16);
    platform::makeQuad(5000 + i);
    platform::cutSprite(543, 5100 + i, 20, 16 * i, 20, 16);
    platform::makeQuad(5100 + i);
  }
}

struct NameKey {
  int scanCode;
  const char* character;  // one cp1252 byte
};

// Set-1 positions: letters by the scan code's key name (21 is "Y", 44 "Z"),
// the rest by the German labels at those positions.
const NameKey kNameKeys[] = {
    {2, "1"},  {3, "2"},  {4, "3"},     {5, "4"},     {6, "5"},     {7, "6"},     {8, "7"},
    {9, "8"},  {10, "9"}, {11, "0"},    {30, "A"},    {48, "B"},    {46, "C"},    {32, "D"},
    {18, "E"}, {33, "F"}, {34, "G"},    {35, "H"},    {23, "I"},    {36, "J"},    {37, "K"},
    {38, "L"}, {50, "M"}, {49, "N"},    {24, "O"},    {25, "P"},    {16, "Q"},    {19, "R"},
    {31, "S"}, {20, "T"}, {22, "U"},    {47, "V"},    {17, "W"},    {45, "X"},    {21, "Y"},
    {44, "Z"}, {57, " "}, {12, "\xDF"}, {26, "\xDC"}, {40, "\xC4"}, {39, "\xD6"}, {52, "."},
    {53, "-"}, {27, "+"}, {51, ","},    {43, "#"},
};

}  // namespace

void loadGameSprite(int n, const std::string& file) {
  // A missing or unreadable file leaves the number without sprite and quad.
  if (platform::loadSprite(n, file)) platform::makeQuad(n);
}

void addKey(GameState& g, int scanCode, const std::string& character) {
  g.keyTable.push_back(KeyEntry{scanCode, character});
}

void loadCatalogue(GameState& g) {
  loadGameSprite(123, "BMP\\Schrift2.bmp");
  loadGameSprite(543, "BMP\\Zahlen.bmp");
  loadGameSprite(654, "BMP\\Maus.bmp");
  for (int n = 1; n <= 9; ++n) loadGameSprite(1000 + n, "BMP\\Stern" + std::to_string(n) + ".bmp");
  loadGameSprite(1101, "BMP\\Nebel.bmp");
  loadGameSprite(2011, "BMP\\Objekt1a.bmp");
  loadGameSprite(2012, "BMP\\Objekt1b.bmp");
  for (int n = 2; n <= 12; ++n)
    loadGameSprite(2001 + 10 * n, "BMP\\Objekt" + std::to_string(n) + "a.bmp");
  loadGameSprite(2131, "BMP\\Objekt13a.bmp");
  loadGameSprite(2132, "BMP\\Objekt13b.bmp");

  loadFireFrames();

  loadGameSprite(4001, "BMP\\Bonus1.bmp");
  loadGameSprite(4002, "BMP\\Bonus2.bmp");
  loadGameSprite(4003, "BMP\\Bonus3.bmp");
  loadGameSprite(4004, "BMP\\Bonus4.bmp");
  loadGameSprite(4011, "BMP\\Bonus5a.bmp");
  loadGameSprite(4012, "BMP\\Bonus5b.bmp");
  for (int kind : {2, 3, 6, 11}) {
    for (int f = 0; f < 5; ++f) {
      loadGameSprite(4000 + 10 * kind + f, "BMP\\ObjektFeuer" + std::to_string(kind) +
                                               static_cast<char>('a' + f) + ".bmp");
    }
  }

  cutDigitGlyphs();

  loadGameSprite(0, "BMP\\schwarz.bmp");
  loadGameSprite(1, "BMP\\_Schiff.bmp");
  for (int k = 1; k <= 5; ++k)
    loadGameSprite(10 * k + 1, "BMP\\Explosion_" + std::to_string(k) + ".bmp");

  for (int n = 1; n <= 15; ++n) platform::loadClip(n, "WAV\\" + std::to_string(n) + ".wav");
  platform::loadClip(103, "WAV\\O_3.wav");
  platform::loadClip(105, "WAV\\O_5.wav");
  platform::loadClip(201, "WAV\\Explo.wav");
  platform::loadClip(500, "WAV\\druck.wav");

  g.starList.clear();
  g.objectList.clear();
  g.shotList.clear();
  g.popupList.clear();
  g.particleList.clear();
  g.keyTable.clear();
  for (const NameKey& k : kNameKeys) addKey(g, k.scanCode, k.character);
}
