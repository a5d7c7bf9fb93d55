#include "contact_sheet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "assets/asset_files.h"
#include "core/ids.h"
#include "core/kinds.h"

namespace gen {

namespace {

const std::uint32_t kGround = 0x5A5A60;

// Small pictures are shown twice their size, pixel for pixel, so their
// detail can be judged.
int zoomOf(const Image& img) { return img.w <= 64 && img.h <= 64 ? 2 : 1; }

struct Rgbf {
  float r, g, b;
};
Rgbf unpack(std::uint32_t c) {
  return {static_cast<float>((c >> 16) & 255), static_cast<float>((c >> 8) & 255),
          static_cast<float>(c & 255)};
}
std::uint32_t pack(Rgbf c) {
  auto q = [](float v) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.f, 255.f)));
  };
  return (q(c.r) << 16) | (q(c.g) << 8) | q(c.b);
}

// Source texel through a quarter turn clockwise (0..3), black left out.
bool texel(const Image& src, int quarter, float u, float v, Rgbf& out) {
  // (u, v) in the turned picture's unit square -> source pixel centre.
  float su = u, sv = v;
  switch (quarter & 3) {
    case 1:
      su = v;
      sv = 1 - u;
      break;
    case 2:
      su = 1 - u;
      sv = 1 - v;
      break;
    case 3:
      su = 1 - v;
      sv = u;
      break;
    default:
      break;
  }
  const float x = su * static_cast<float>(src.w) - 0.5f, y = sv * static_cast<float>(src.h) - 0.5f;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float tx = x - static_cast<float>(x0), ty = y - static_cast<float>(y0);
  Rgbf sum{0, 0, 0};
  float weight = 0, total = 0;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      const int px = std::clamp(x0 + i, 0, src.w - 1), py = std::clamp(y0 + j, 0, src.h - 1);
      const float w = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
      total += w;
      const std::uint32_t c = src.pixel(px, py);
      if (c == 0) continue;
      const Rgbf f = unpack(c);
      sum = {sum.r + f.r * w, sum.g + f.g * w, sum.b + f.b * w};
      weight += w;
    }
  if (weight < 0.5f * total) return false;
  out = {sum.r / weight, sum.g / weight, sum.b / weight};
  return true;
}

// Draws src into the box (x, y, w, h) the way the game's quads do: black
// left out, linear filtering, one opacity, normal or additive blending.
void blit(Image& dst, const Image& src, int x, int y, int w, int h, int quarter = 0,
          float opacity = 1, bool additive = false) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const int dx = x + i, dy = y + j;
      if (dx < 0 || dy < 0 || dx >= dst.w || dy >= dst.h) continue;
      Rgbf s;
      if (!texel(src, quarter, (static_cast<float>(i) + 0.5f) / static_cast<float>(w),
                 (static_cast<float>(j) + 0.5f) / static_cast<float>(h), s))
        continue;
      const Rgbf d = unpack(dst.pixel(dx, dy));
      const float keep = additive ? 1.f : 1.f - opacity;
      dst.set(dx, dy,
              pack({d.r * keep + s.r * opacity, d.g * keep + s.g * opacity,
                    d.b * keep + s.b * opacity}));
    }
}

// The game's text rule at scale 1, for labels and the text styles. Glyphs
// first..last (1-based) are shown; the others keep their places, as in the
// typewriter style.
void text(Image& dst, const Image& font, const std::string& cp1252, int x, int y,
          bool centred = false, int first = 1, int last = 1 << 20) {
  const int n = static_cast<int>(cp1252.size());
  const int offset = centred ? (24 * n) / 2 : 0;
  for (int i = 0; i < n; ++i) {
    if (i + 1 < first || i + 1 > last) continue;
    int g = static_cast<unsigned char>(cp1252[static_cast<size_t>(i)]);
    if (g == 32) g = 96;
    if (g == 196) g = 97;
    if (g == 214) g = 98;
    if (g == 220) g = 99;
    const int cell = g - 40;
    if (cell < 0 || cell >= 60) continue;
    const int sx = (cell % 20) * 24, sy = (cell / 20) * 30;
    for (int j = 0; j < 30; ++j)
      for (int k = 0; k < 24; ++k) {
        const std::uint32_t c = font.pixel(sx + k, sy + j);
        if (c) dst.set(x + 24 * i - offset + k, y + j, c);
      }
  }
}

const Picture* find(const std::vector<Picture>& all, int n) {
  for (const Picture& p : all)
    if (p.number == n) return &p;
  return nullptr;
}

// Two rows of the ship's shots in flight, each with the trail piece behind it.
void sceneVolley(Image& sheet, const Image& strip, int top) {
  Image frame0(32, 32), frame2(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      frame0.set(x, y, strip.pixel(x, y));
      frame2.set(x, y, strip.pixel(x, 64 + y));
    }
  for (int k = 0; k < 4; ++k) {
    blit(sheet, frame0, 230 + 70 * k, top + 376 - 8, 16, 16, 1);
    blit(sheet, frame2, 218 + 70 * k, top + 376 - 8, 16, 16, 1);
    blit(sheet, frame0, 230 + 70 * k, top + 424 - 8, 16, 16, 1);
  }
}

// Stars, nebulae, every kind, the ship's volley, enemy shots and a
// dying enemy's sparks with its score.
void sceneWorld(Image& sheet, const std::vector<Picture>& all, int top) {
  auto pic = [&](int n) -> const Image& { return find(all, n)->img; };
  Rng rng(77);
  blit(sheet, pic(sprite::kNebula), 560, top + 60, 240, 240, 0, 0.5f);
  blit(sheet, pic(sprite::kNebula), 80, top + 420, 160, 160, 0, 0.45f);
  for (int i = 0; i < 140; ++i) {
    const int d = 2 + static_cast<int>(rng.uniform() * 5);
    blit(sheet, pic(sprite::kFirstStar + static_cast<int>(rng.uniform() * 9)),
         static_cast<int>(rng.uniform() * picture::kWidth),
         top + static_cast<int>(rng.uniform() * picture::kHeight), d, d, 0, 0.5f);
  }
  // Ships at rotation 180 face left: the picture turned three quarters.
  struct Obj {
    int n, x, y, size, quarter;
  };
  const Obj objs[] = {
      {kind::kAsteroid, 700, 420, 44, 1},      {kind::kAsteroidB, 820, 520, 36, 2},
      {kind::kSingleGun, 860, 200, 48, 3},     {kind::kTwinGun, 760, 300, 48, 3},
      {kind::kEightWayGun, 640, 600, 32, 0},   {kind::kAimer, 900, 380, 48, 3},
      {kind::kMine, 560, 470, 56, 0},          {kind::kHomingMine, 470, 300, 24, 1},
      {kind::kHomingShip, 420, 520, 32, 3},    {kind::kDodger, 960, 620, 48, 3},
      {kind::kCarrier, 880, 90, 128, 1},       {kind::kFanShooter, 600, 160, 32, 3},
      {kind::kSphere, 980, 470, 64, 0},        {kind::kLargeAsteroid, 520, 660, 54, 2},
      {kind::kSmallAsteroid, 460, 700, 22, 1}, {kind::kShieldBonus, 380, 180, 32, 0},
      {kind::kWeaponBonus, 330, 250, 32, 0},   {kind::kPointsBonus, 300, 640, 32, 0},
      {kind::kRingBombBonus, 700, 700, 32, 0}, {sprite::kCardSpreadFace, 250, 420, 20, 0}};
  for (const Obj& o : objs)
    blit(sheet, pic(o.n), o.x - o.size / 2, top + o.y - o.size / 2, o.size, o.size, o.quarter);
  // The ship at rotation 0 points right; its volley and a few enemy shots.
  blit(sheet, pic(sprite::kShip), 170 - 32, top + 400 - 32, 64, 64, 1);
  sceneVolley(sheet, pic(assets::fireStrip(7)), top);
  blit(sheet, pic(sprite::kGunShot), 610, top + 300 - 8, 16, 16, 3);
  blit(sheet, pic(sprite::kTwinGunShot), 680, top + 284, 16, 16, 3);
  blit(sheet, pic(sprite::kShrapnel), 520, top + 420, 16, 16, 0);
  blit(sheet, pic(sprite::kRingShot), 580, top + 200, 16, 16, 3);
  // Sparks of a dying enemy, drawn additively as the particle pass does.
  for (int i = 0; i < 24; ++i) {
    const int s = 8 + static_cast<int>(rng.uniform() * 24);
    blit(sheet, pic(sprite::kRedSparks), 740 + static_cast<int>(rng.uniform() * 50) - s / 2,
         top + 180 + static_cast<int>(rng.uniform() * 50) - s / 2, s, s, 0, 0.6f, true);
  }
  const Image& digits = pic(sprite::kDigitStrip);
  Image body(20, 16), layer(20, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 20; ++x) {
      body.set(x, y, digits.pixel(20 + x, 16 * 15 + y));
      layer.set(x, y, digits.pixel(x, 16 * 15 + y));
    }
  blit(sheet, body, 745, top + 170, 20, 16);
  blit(sheet, layer, 745, top + 170, 20, 16, 0, 0.7f);
}

// The heads-up display and every text style over the playfield.
void sceneFront(Image& sheet, const std::vector<Picture>& all, int top) {
  const Image& font = find(all, sprite::kFont)->img;
  const Image& strip = find(all, assets::fireStrip(7))->img;
  for (int k = 0; k < 5; ++k) {
    Image f(32, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) f.set(x, y, strip.pixel(x, 32 * k + y));
    blit(sheet, f, 0, top + 708 + 12 * k, 12, 12);
  }
  text(sheet, font, "PUNKTE: 1234", 20, top + 20);
  text(sheet, font, "KM: 87", 20, top + 56);
  // One line per text style: 1 left-aligned, 2 half typed in, 3 in its
  // visible phase, 4 centred; then a name with characters that have no cell.
  text(sheet, font,
       "STIL 1: LINKSB\xDC"
       "NDIG",
       20, top + 110);
  text(sheet, font, "NEUES SPIEL", 512, top + 200, true);
  text(sheet, font,
       "ZUR\xDC"
       "CK",
       512, top + 300, true);
  text(sheet, font, "STIL 2: SCHREIBMASCHINE", 512, top + 500, true, 1, 14);
  text(sheet, font, "STIL 3: BLINKT", 512, top + 560, true);
  text(sheet, font, "STIL 4: ZENTRIERT", 512, top + 620, true);
  text(sheet, font, "NAME: J\xD6RG#\xDF 0123456789 .,:;-+?()/", 512, top + 700, true);
}

void scene(Image& sheet, const std::vector<Picture>& all, int top) {
  for (int y = top; y < top + picture::kHeight; ++y)
    for (int x = 0; x < picture::kWidth; ++x) sheet.set(x, y, 0);
  sceneWorld(sheet, all, top);
  sceneFront(sheet, all, top);
}

// Frame f of a shot strip (five 32 x 32 frames stacked) or of a strip of
// single pictures numbered base .. base + 4.
Image shotFrameOf(const std::vector<Picture>& all, int base, int f) {
  if (const Picture* p = find(all, base + f); p && p->img.h == 32) return p->img;
  const Image& strip = find(all, base)->img;
  Image out(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) out.set(x, y, strip.pixel(x, 32 * f + y));
  return out;
}

// A shot flying right as the shot pass leaves it: the head in front, the
// pieces it shed behind, older ones further back and further faded.
void flight(Image& sheet, const std::vector<Image>& frames, int x, int y, int velocity) {
  for (int f = static_cast<int>(frames.size()) - 1; f >= 0; --f)
    blit(sheet, frames[static_cast<size_t>(f)], x - velocity * f - 8, y - 8, 16, 16, 1);
}

}  // namespace

Image drawShotSheet(const std::vector<Picture>& all) {
  const Image& font = find(all, sprite::kFont)->img;
  // The player's grades on the left, what is fired at him on the right,
  // each at the top of its column: grade 1, the bolt he flies when he is
  // weakest, sits beside the enemy fire it must not be taken for. The
  // strips both fire stand in both columns.
  std::vector<int> columns[2];
  for (int level = 1; level <= assets::kWeaponLevels; ++level)
    columns[0].push_back(assets::fireStrip(level));
  for (bool own : {true, false})
    for (const EnemyShotRow& s : kEnemyShots)
      if ((s.object != 0) == own) columns[1].push_back(s.sprite);
  const int rowH = 72, top = 80, labelW = 112, frameW = 68, flightW = 200;
  const int blackX = labelW + 5 * frameW, nebulaX = blackX + flightW;
  const int columnW = nebulaX + flightW + 40;
  const std::size_t rows = std::max(columns[0].size(), columns[1].size());
  Image sheet(2 * columnW, top + rowH * static_cast<int>(rows) + 8);
  const Image& nebula = find(all, sprite::kNebula)->img;
  const char* const heading[2] = {"SPIELER", "GEGNER"};
  for (int c = 0; c < 2; ++c) {
    const int left = c * columnW;
    // The clouds at the strength the star field draws them (opacity 100..156).
    for (int y = 0; y < sheet.h; y += 180)
      blit(sheet, nebula, left + nebulaX - 30, y - 30, 260, 260, (y / 180) & 3, 0.55f);
    text(sheet, font, heading[c], left, 6);
    text(sheet, font, "SCHUSS", left, 40);
    text(sheet, font, "SCHWARZ", left + blackX + 10, 40);
    text(sheet, font, "NEBEL", left + nebulaX + 40, 40);
    for (std::size_t r = 0; r < columns[c].size(); ++r) {
      const int base = columns[c][r], y = top + rowH * static_cast<int>(r);
      text(sheet, font, std::to_string(base), left, y + 20);
      std::vector<Image> frames;
      for (int f = 0; f < assets::kShotFrames; ++f) frames.push_back(shotFrameOf(all, base, f));
      for (int f = 0; f < assets::kShotFrames; ++f)
        for (int j = 0; j < 64; ++j)
          for (int i = 0; i < 64; ++i) {
            const std::uint32_t px = frames[static_cast<size_t>(f)].pixel(i / 2, j / 2);
            if (px) sheet.set(left + labelW + frameW * f + i, y + j, px);
          }
      // Player shots fly 12 pixels a frame, enemy shots 8.
      const int velocity = c == 0 ? 12 : 8;
      flight(sheet, frames, left + nebulaX - 40, y + 32, velocity);
      flight(sheet, frames, left + nebulaX + flightW - 60, y + 32, velocity);
    }
  }
  return sheet;
}

Image drawContactSheet(const std::vector<Picture>& all) {
  const Image& font = find(all, sprite::kFont)->img;
  const int width = 1280, pad = 14;
  // Lay the sprites out in rows, each cell wide enough for its label.
  struct Cell {
    const Picture* p;
    int x, y;
  };
  std::vector<Cell> cells;
  int x = pad, y = pad, rowH = 0;
  for (const Picture& p : all) {
    const std::string label = std::to_string(p.number);
    const int w = std::max(p.img.w * zoomOf(p.img), 24 * static_cast<int>(label.size()));
    if (x + w > width - pad) {
      x = pad;
      y += rowH + pad;
      rowH = 0;
    }
    cells.push_back({&p, x, y});
    x += w + pad;
    rowH = std::max(rowH, p.img.h * zoomOf(p.img) + 34);
  }
  const int sceneTop = y + rowH + pad * 2;
  Image sheet(width, sceneTop + picture::kHeight + pad);
  for (int j = 0; j < sheet.h; ++j)
    for (int i = 0; i < sheet.w; ++i) sheet.set(i, j, kGround);
  for (const Cell& c : cells) {
    text(sheet, font, std::to_string(c.p->number), c.x, c.y);
    const int z = zoomOf(c.p->img);
    for (int j = 0; j < c.p->img.h * z; ++j)
      for (int i = 0; i < c.p->img.w * z; ++i) {
        const std::uint32_t px = c.p->img.pixel(i / z, j / z);
        if (px) sheet.set(c.x + i, c.y + 32 + j, px);
      }
  }
  scene(sheet, all, sceneTop);
  return sheet;
}

}  // namespace gen
