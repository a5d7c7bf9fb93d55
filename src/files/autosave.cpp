#include "files/autosave.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/file_names.h"
#include "core/game_state.h"
#include "core/records.h"
#include "core/rules.h"
#include "platform/files.h"

namespace {

void put(std::string& out, std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out += static_cast<char>((u >> (8 * i)) & 0xFFu);
}
void put(std::string& out, float v) { put(out, roundi(v)); }

// The ten header values in file order; the records follow with their own
// field lists (core/records.h).
void header(auto& io, RecordOf<GameState> auto& g) {
  io(g.speed, g.kmFrame, g.km, g.starKind, g.points, g.weapon, g.shield, g.ringBomb, g.spread,
     g.fireRate);
}

// Every field is saved as one 32-bit integer.
struct FieldCounter {
  long count = 0;
  template <class... V>
  void operator()(const V&...) {
    count += static_cast<long>(sizeof...(V));
  }
};
template <class T>
long savedBytes() {
  FieldCounter c;
  const T record{};
  fields(c, record);
  return c.count * 4;
}

struct Writer {
  std::string& out;
  template <class... V>
  void operator()(const V&... v) {
    (put(out, v), ...);
  }
};

template <class T>
void writeList(Writer& w, const RecordList<T>& list) {
  put(w.out, static_cast<std::int32_t>(list.count()));
  for (const T& record : list) fields(w, record);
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
  template <class... V>
  void operator()(V&... v) {
    (get(v), ...);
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

// Appends the list's records in saved order. Returns false when the restore
// has to stop here.
template <class T>
bool readList(Reader& r, RecordList<T>& list) {
  const long recordBytes = savedBytes<T>();
  bool last = false;
  long n = r.count(recordBytes, last);
  for (long i = 0; i < n; ++i) {
    T record{};
    fields(r, record);
    if (!r.ok) return false;
    list.add(record);
  }
  return r.ok && !last;
}

}  // namespace

void writeAutosave(const GameState& g) {
  std::string out = "[autosave]\r\n";
  Writer w{out};
  header(w, g);
  writeList(w, g.starList);
  writeList(w, g.objectList);
  writeList(w, g.shotList);
  writeList(w, g.particleList);

  // Written beside the old save and renamed over it, so a failed write keeps
  // the previous save.
  platform::replaceFile(file::kAutosave, out);
}

void loadGame(GameState& g) {
  platform::File f = platform::openRead(file::kAutosave);
  if (!platform::isOpen(f)) return;
  platform::readLine(f);  // the "[autosave]" line is not checked

  Reader r{f};
  header(r, g);
  g.fireCounter = 0;
  // The kilometre step is an equality test; a kmFrame at or past the end
  // would never match again, and one far below it would take ages to get
  // there: either way the journey would stand still.
  if (g.kmFrame >= g.framesPerKm || g.kmFrame < -1) g.kmFrame = wrapAdd(g.framesPerKm, -1);
  // A real save holds a speed between cruising (stored as 1) and warp (10).
  // Anything else would stop the world or run it backwards, and what can
  // never leave the screen would pile up without end.
  g.speed = std::clamp(g.speed, 1.0f, 10.0f);

  if (r.ok && readList(r, g.starList) && readList(r, g.objectList) && readList(r, g.shotList)) {
    readList(r, g.particleList);
  }
  // Only a dying object's opacity ever falls; one above full strength would
  // never fade and would shed debris for ever.
  for (WorldObject& o : g.objectList) o.alpha = std::min(o.alpha, kIntact);
  platform::closeFile(f);
}
