#include "files/autosave.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/files.h"
#include "shell/game_state.h"
#include "shell/helpers.h"
#include "shell/resets.h"

namespace {

const char* const kFileName = "autosave.txt";

// Bytes per saved record: every field is one 32-bit integer.
constexpr long kStarBytes = 16;
constexpr long kObjectBytes = 48;
constexpr long kShotBytes = 36;
constexpr long kParticleBytes = 28;

void put(std::string& out, std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out += static_cast<char>((u >> (8 * i)) & 0xFFu);
}
void put(std::string& out, float v) { put(out, roundi(v)); }

template <class T>
void putCount(std::string& out, const RecordList<T>& list) {
  put(out, static_cast<std::int32_t>(list.count()));
}

// Reads the file's fields one after the other; once one is missing every
// later read fails too, so a record is either read whole or not at all.
struct Reader {
  platform::File& file;
  bool ok = true;

  void get(int& v) {
    std::int32_t raw = 0;
    if (ok && platform::readInt(file, raw)) {
      v = raw;
    } else {
      ok = false;
    }
  }
  void get(float& v) {
    int whole = 0;
    get(whole);
    if (ok) v = static_cast<float>(whole);
  }

  // The number of records to read for the next list: a count the rest of the
  // file cannot hold (or a negative one) means the file is damaged here, so
  // the records that are there are read and the restore stops after them.
  long count(long recordBytes, bool& last) {
    int n = 0;
    get(n);
    if (!ok || n < 0) {
      ok = false;
      last = true;
      return 0;
    }
    long fits = platform::remainingBytes(file) / recordBytes;
    last = n > fits;
    return last ? fits : n;
  }
};

bool readStar(Reader& r, Star& s) {
  r.get(s.sprite);
  r.get(s.x);
  r.get(s.y);
  r.get(s.depth);
  return r.ok;
}

bool readObject(Reader& r, WorldObject& o) {
  r.get(o.kind);
  r.get(o.size);
  r.get(o.energy);
  r.get(o.x);
  r.get(o.y);
  r.get(o.velocity);
  r.get(o.heading);
  r.get(o.rotation);
  r.get(o.spin);
  r.get(o.wobble);
  r.get(o.alpha);
  // Only a dying object's opacity ever falls; one above full strength would
  // never fade and would shed debris for ever.
  if (o.alpha > 255) o.alpha = 255;
  r.get(o.scoreValue);
  return r.ok;
}

bool readShot(Reader& r, Shot& s) {
  r.get(s.sprite);
  r.get(s.x);
  r.get(s.y);
  r.get(s.velocity);
  r.get(s.heading);
  r.get(s.age);
  r.get(s.fadeEnd);
  r.get(s.power);
  r.get(s.hostile);
  return r.ok;
}

bool readParticle(Reader& r, Particle& p) {
  r.get(p.sprite);
  r.get(p.size);
  r.get(p.x);
  r.get(p.y);
  r.get(p.velocity);
  r.get(p.angle);
  r.get(p.alpha);
  return r.ok;
}

// Appends the list's records in saved order. Returns false when the restore
// has to stop here.
template <class T, class ReadOne>
bool readList(Reader& r, RecordList<T>& list, long recordBytes, ReadOne readOne) {
  bool last = false;
  long n = r.count(recordBytes, last);
  for (long i = 0; i < n; ++i) {
    T record{};
    if (!readOne(r, record)) return false;
    list.add(record);
  }
  return r.ok && !last;
}

}  // namespace

void saveGame(GameState& g) {
  std::string out = "[autosave]\r\n";
  put(out, g.speed);
  for (int v : {g.kmFrame, g.km, g.starKind, g.points, g.weapon, g.shield, g.ringBomb, g.spread,
                g.fireRate}) {
    put(out, v);
  }

  putCount(out, g.starList);
  for (const Star& s : g.starList) {
    put(out, s.sprite);
    put(out, s.x);
    put(out, s.y);
    put(out, s.depth);
  }
  putCount(out, g.objectList);
  for (const WorldObject& o : g.objectList) {
    put(out, o.kind);
    put(out, o.size);
    put(out, o.energy);
    put(out, o.x);
    put(out, o.y);
    put(out, o.velocity);
    put(out, o.heading);
    put(out, o.rotation);
    put(out, o.spin);
    put(out, o.wobble);
    put(out, o.alpha);
    put(out, o.scoreValue);
  }
  putCount(out, g.shotList);
  for (const Shot& s : g.shotList) {
    put(out, s.sprite);
    put(out, s.x);
    put(out, s.y);
    put(out, s.velocity);
    put(out, s.heading);
    put(out, s.age);
    put(out, s.fadeEnd);
    put(out, s.power);
    put(out, s.hostile);
  }
  putCount(out, g.particleList);
  for (const Particle& p : g.particleList) {
    put(out, p.sprite);
    put(out, p.size);
    put(out, p.x);
    put(out, p.y);
    put(out, p.velocity);
    put(out, p.angle);
    put(out, p.alpha);
  }

  // Written beside the old save and renamed over it, so a failed write keeps
  // the previous save. The player has asked to leave, so the reset happens
  // either way.
  platform::replaceFile(kFileName, out);
  resetToMenu(g);
}

void loadGame(GameState& g) {
  platform::File f = platform::openRead(kFileName);
  if (!platform::isOpen(f)) return;
  platform::readLine(f);  // the "[autosave]" line is not checked

  Reader r{f};
  r.get(g.speed);
  r.get(g.kmFrame);
  r.get(g.km);
  r.get(g.starKind);
  r.get(g.points);
  r.get(g.weapon);
  r.get(g.shield);
  r.get(g.ringBomb);
  r.get(g.spread);
  r.get(g.fireRate);
  g.fireCounter = 0;
  // The kilometre step is an equality test; a kmFrame at or past the end
  // would never match again, and one far below it would take ages to get
  // there: either way the journey would stand still.
  if (g.kmFrame >= g.framesPerKm || g.kmFrame < -1) g.kmFrame = wrapAdd(g.framesPerKm, -1);
  // A real save holds a speed between cruising (stored as 1) and warp (10).
  // Anything else would stop the world or run it backwards, and what can
  // never leave the screen would pile up without end.
  g.speed = std::clamp(g.speed, 1.0f, 10.0f);

  if (r.ok && readList(r, g.starList, kStarBytes, readStar) &&
      readList(r, g.objectList, kObjectBytes, readObject) &&
      readList(r, g.shotList, kShotBytes, readShot)) {
    readList(r, g.particleList, kParticleBytes, readParticle);
  }
  platform::closeFile(f);
}
