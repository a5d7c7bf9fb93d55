#include "assets/catalogue.h"

#include "assets/asset_files.h"
#include "core/game_state.h"
#include "core/ids.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace {

// Sprite n and its quad from the file; false (and said) when it failed. The
// game goes on without a picture, but the player should learn which file it
// missed and whether it was there at all.
bool loadPicture(int n, const std::string& file) {
  if (!platform::loadSprite(n, file)) {
    platform::reportNotLoaded(file);
    return false;
  }
  platform::makeQuad(n);
  return true;
}

// The frames of a fire strip stand one below the other, 32 pixels square.
void cutFireFrames() {
  for (int level = 1; level <= assets::kWeaponLevels; ++level) {
    const int strip = assets::fireStrip(level);
    // Frame 0 takes the strip's own number, so it is cut last: frames 1 to 4
    // still need the whole strip.
    for (int f = assets::kShotFrames - 1; f >= 0; --f) {
      platform::cutSprite(strip, strip + f, 0, 32 * f, 32, 32);
      platform::makeQuad(strip + f);
    }
  }
}

// Row v of the digit sheet holds value v twice: the bright top layer on the
// left, the number itself on the right.
void cutDigitGlyphs() {
  for (int i = 0; i <= 30; ++i) {
    platform::cutSprite(sprite::kDigitStrip, sprite::kBrightDigits + i, 0, 16 * i, 20, 16);
    platform::makeQuad(sprite::kBrightDigits + i);
    platform::cutSprite(sprite::kDigitStrip, sprite::kDigits + i, 20, 16 * i, 20, 16);
    platform::makeQuad(sprite::kDigits + i);
  }
}

struct NameKey {
  int scanCode;
  const char* character;  // one cp1252 byte
};

// Set-1 positions: letters by the scan code's key name (21 is "Y", 44 "Z"),
// the rest by the German labels at those positions. Keys released in the
// same frame are typed in this order.
constexpr NameKey kNameKeys[] = {
    {2, "1"},  {3, "2"},  {4, "3"},     {5, "4"},     {6, "5"},     {7, "6"},     {8, "7"},
    {9, "8"},  {10, "9"}, {11, "0"},    {30, "A"},    {48, "B"},    {46, "C"},    {32, "D"},
    {18, "E"}, {33, "F"}, {34, "G"},    {35, "H"},    {23, "I"},    {36, "J"},    {37, "K"},
    {38, "L"}, {50, "M"}, {49, "N"},    {24, "O"},    {25, "P"},    {16, "Q"},    {19, "R"},
    {31, "S"}, {20, "T"}, {22, "U"},    {47, "V"},    {17, "W"},    {45, "X"},    {21, "Y"},
    {44, "Z"}, {57, " "}, {12, "\xDF"}, {26, "\xDC"}, {40, "\xC4"}, {39, "\xD6"}, {52, "."},
    {53, "-"}, {27, "+"}, {51, ","},    {43, "#"},
};

}  // namespace

bool loadCatalogue(GameState& g) {
  int pictures = 0;
  for (const assets::AssetFile& p : assets::pictureFiles())
    pictures += loadPicture(p.number, p.name);
  cutFireFrames();
  cutDigitGlyphs();
  for (const assets::AssetFile& s : assets::soundFiles())
    if (!platform::loadClip(s.number, s.name)) platform::reportNotLoaded(s.name);

  g.starList.clear();
  g.objectList.clear();
  g.shotList.clear();
  g.popupList.clear();
  g.particleList.clear();
  g.keyTable.clear();
  for (const NameKey& k : kNameKeys) g.keyTable.push_back(KeyEntry{k.scanCode, k.character});
  return pictures > 0;
}
