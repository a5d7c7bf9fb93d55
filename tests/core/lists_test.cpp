/*
 * Changes lists of numbered records while they are being walked, then compares the order visited
 * with the order left behind. A record added during a visit goes behind the visited one and behind
 * earlier additions of that visit, and the running walk passes over it; addVisitNext puts it where
 * the same walk comes to it next. Removing takes out the visited record and the walk goes on with
 * its old successor. With no walk open, both ways of adding append. The spawn tests then check
 * that the game's own lists are filled field by field and keep the same order rule.
 */
#include "core/lists.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/game_state.h"
#include "core/records.h"
#include "core/spawn.h"

namespace {

// Records identified by a number, so orders read at a glance.
struct Rec {
  int id = 0;
  // Counts writes made through the pointer that next() returned, which tells whether it still
  // meant the visited record after the list grew.
  int touched = 0;
};
using List = RecordList<Rec>;

List listOf(std::initializer_list<int> ids) {
  List list;
  for (int id : ids) list.add(Rec{id});
  return list;
}

// Reads the list with a plain range loop instead of a Walk, so checking the order opens no walk of
// its own.
std::vector<int> ids(List& list) {
  std::vector<int> out;
  for (const Rec& r : list) out.push_back(r.id);
  return out;
}

using Ids = std::vector<int>;

TEST(RecordList, AddsOutsideAWalkGoToTheEnd) {
  List list = listOf({1, 2});
  list.add(Rec{3});
  EXPECT_EQ(ids(list), (Ids{1, 2, 3}));
  EXPECT_EQ(list.count(), 3u);
  list.clear();
  EXPECT_TRUE(list.empty());
  // The list must be usable again after clear(), with the new record first and nothing left of the
  // old ones.
  list.add(Rec{9});
  EXPECT_EQ(ids(list), (Ids{9}));
}

TEST(RecordList, RecordsAddedDuringAVisitStandBehindItInOrderAndWaitForTheNextPass) {
  List list = listOf({1, 2, 3});
  Ids visited;
  // The walk lives only as long as the loop, so the checks below read the list with no walk open.
  for (Walk<Rec> w(list); Rec* r = w.next();) {
    visited.push_back(r->id);
    if (r->id == 2) {
      // Three additions in one visit tell insertion order from stacking: putting each directly
      // behind record 2 would leave 22, 21, 20.
      list.add(Rec{20});
      list.add(Rec{21});
      list.add(Rec{22});
    }
  }
  EXPECT_EQ(visited, (Ids{1, 2, 3}));
  EXPECT_EQ(ids(list), (Ids{1, 2, 20, 21, 22, 3}));

  visited.clear();
  // A new walk starts from the front and meets the three additions as ordinary records.
  for (Walk<Rec> w(list); Rec* r = w.next();) visited.push_back(r->id);
  EXPECT_EQ(visited, (Ids{1, 2, 20, 21, 22, 3}));
}

TEST(RecordList, AddingKeepsTheVisitOnItsOwnRecord) {
  // A shot leaving a trail piece goes on moving itself, not the piece.
  List list = listOf({1, 2});
  for (Walk<Rec> w(list); Rec* r = w.next();) {
    list.add(Rec{r->id * 10});
    for (int i = 0; i < 100; ++i) list.add(Rec{-1});  // enough to regrow any array
    // The write comes after 101 additions on purpose: r must still point at the visited record
    // although the list has grown far beyond its first size.
    r->touched += 1;
  }
  int touched = 0;
  for (const Rec& r : list) {
    if (r.id == 1 || r.id == 2) {
      EXPECT_EQ(r.touched, 1) << r.id;
    }
    // The sum runs over the added records as well, so a total of 2 shows that none of them
    // received a write meant for record 1 or 2.
    touched += r.touched;
  }
  EXPECT_EQ(touched, 2);
  EXPECT_EQ(list.count(), 2u + 2u * 101u);
}

struct RemovalCase {
  const char* name;
  std::vector<int> removeIds;
  Ids left;
};

TEST(RecordList, RemovingTheVisitedRecordGoesOnWithTheNext) {
  // "Two in a row" catches a walk that steps once too often after a removal: it would leave 2 out
  // but pass over 3.
  const RemovalCase cases[] = {
      {"first", {1}, {2, 3, 4}},       {"last", {4}, {1, 2, 3}},   {"two in a row", {2, 3}, {1, 4}},
      {"every one", {1, 2, 3, 4}, {}}, {"none", {}, {1, 2, 3, 4}},
  };
  for (const RemovalCase& c : cases) {
    List list = listOf({1, 2, 3, 4});
    Ids visited;
    for (Walk<Rec> w(list); Rec* r = w.next();) {
      visited.push_back(r->id);
      bool remove = false;
      for (int id : c.removeIds) remove = remove || r->id == id;
      // The id is read before this call and r is not used after it, because its record has left
      // the list.
      if (remove) w.remove();
    }
    EXPECT_EQ(visited, (Ids{1, 2, 3, 4})) << c.name;
    EXPECT_EQ(ids(list), c.left) << c.name;
  }
}

TEST(RecordList, AddThenRemoveInOneVisitKeepsTheNewRecords) {
  // An asteroid splitting into pieces and leaving the list in the same visit.
  List list = listOf({1, 2, 3});
  Ids visited;
  for (Walk<Rec> w(list); Rec* r = w.next();) {
    visited.push_back(r->id);
    if (r->id == 2) {
      list.add(Rec{20});
      list.add(Rec{21});
      // The additions already stand behind record 2 when it leaves. The walk must go on with 3,
      // not with 20, which has moved up into the freed place.
      w.remove();
    }
  }
  EXPECT_EQ(visited, (Ids{1, 2, 3}));
  EXPECT_EQ(ids(list), (Ids{1, 20, 21, 3}));
}

TEST(RecordList, AnEmptyListTakesARecordDuringAWalkToo) {
  List list;
  {
    Walk<Rec> w(list);
    // next() gives null at once, but the walk is still open, so the addition below happens with no
    // visited record to stand behind.
    EXPECT_EQ(w.next(), nullptr);
    list.add(Rec{5});
  }
  EXPECT_EQ(ids(list), (Ids{5}));
}

TEST(RecordList, InnerWalksRunOverTheWholeOtherList) {
  // Each shot walks all objects; an object hit by the shot leaves the inner
  // list and the outer walk is not disturbed.
  List shots = listOf({1, 2, 3});
  List objects = listOf({10, 20, 30});
  std::vector<Ids> innerVisits;
  Ids outer;
  // Two walks are open at once on different lists, and each must keep its own position. Shot 1
  // takes out object 20, shot 2 adds 15 behind object 10, and shot 2 then replaces itself by 25.
  for (Walk<Rec> ws(shots); Rec* s = ws.next();) {
    outer.push_back(s->id);
    Ids inner;
    for (Walk<Rec> wo(objects); Rec* o = wo.next();) {
      inner.push_back(o->id);
      if (s->id == 1 && o->id == 20) wo.remove();
      if (s->id == 2 && o->id == 10) objects.add(Rec{15});
    }
    innerVisits.push_back(inner);
    if (s->id == 2) {
      shots.add(Rec{25});
      ws.remove();
    }
  }
  EXPECT_EQ(outer, (Ids{1, 2, 3}));
  ASSERT_EQ(innerVisits.size(), 3u);
  EXPECT_EQ(innerVisits[0], (Ids{10, 20, 30}));
  EXPECT_EQ(innerVisits[1], (Ids{10, 30}));      // 15 waits for the next inner pass
  EXPECT_EQ(innerVisits[2], (Ids{10, 15, 30}));  // which the next shot starts
  EXPECT_EQ(ids(shots), (Ids{1, 25, 3}));
  EXPECT_EQ(ids(objects), (Ids{10, 15, 30}));
}

TEST(RecordList, VisitNextRecordsAreVisitedInTheSamePass) {
  // A carrier launches a small ship that already flies in its first frame;
  // the ship itself launches nothing.
  List list = listOf({1, 100, 2, 100});
  Ids visited;
  for (Walk<Rec> w(list); Rec* r = w.next();) {
    visited.push_back(r->id);
    // The new record has id 101 and so launches nothing when its turn comes. A record that
    // launched another of its own kind this way would keep the walk from ending.
    if (r->id == 100) list.addVisitNext(Rec{101});
  }
  EXPECT_EQ(visited, (Ids{1, 100, 101, 2, 100, 101}));
  EXPECT_EQ(ids(list), (Ids{1, 100, 101, 2, 100, 101}));
}

TEST(RecordList, VisitNextRecordCanRemoveItselfAndTheWalkGoesOn) {
  List list = listOf({100, 2});
  Ids visited;
  for (Walk<Rec> w(list); Rec* r = w.next();) {
    visited.push_back(r->id);
    if (r->id == 100) list.addVisitNext(Rec{101});
    // Tests r again after the addition above: for record 100 it must still read 100, so the
    // carrier stays. Record 101 leaves on its own visit, and the walk goes on with 2.
    if (r->id == 101) w.remove();
  }
  EXPECT_EQ(visited, (Ids{100, 101, 2}));
  EXPECT_EQ(ids(list), (Ids{100, 2}));
}

TEST(RecordList, VisitNextOutsideAWalkAppends) {
  List list = listOf({1});
  list.addVisitNext(Rec{2});
  EXPECT_EQ(ids(list), (Ids{1, 2}));
}

TEST(RecordList, EveryRecordPresentAtTheStartIsVisitedOnce) {
  // A busy pass: every visit adds something, every third record leaves.
  List list;
  for (int id = 1; id <= 300; ++id) list.add(Rec{id});
  Ids visited;
  for (Walk<Rec> w(list); Rec* r = w.next();) {
    visited.push_back(r->id);
    // The negative id marks an addition, so one that the same pass visited would stand out in the
    // visited list.
    list.add(Rec{-r->id});
    if (r->id % 3 == 0) w.remove();
  }
  Ids expectedVisits, expectedLeft;
  for (int id = 1; id <= 300; ++id) {
    expectedVisits.push_back(id);
    // The list left over begins 1, -1, 2, -2, -3, 4: record 3 leaves, but what it added stays in
    // its place.
    if (id % 3 != 0) expectedLeft.push_back(id);
    expectedLeft.push_back(-id);
  }
  EXPECT_EQ(visited, expectedVisits);
  EXPECT_EQ(ids(list), expectedLeft);
}

// The spawn operations take every field as an integer in field order; a
// swapped pair would put a heading into a velocity without any other sign.
TEST(Spawn, ArgumentsLandInTheirFieldsInOrder) {
  // The arguments count up from 1, so within a call no two are equal and a swapped pair fails on
  // both fields.
  GameState g;
  Star& s = AddStar(g, 1, 2, 3, 4);
  EXPECT_EQ(s.sprite, 1);
  EXPECT_EQ(s.x, 2.0f);
  EXPECT_EQ(s.y, 3.0f);
  EXPECT_EQ(s.depth, 4.0f);

  WorldObject& o = AddObject(g, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
  EXPECT_EQ(o.kind, 1);
  EXPECT_EQ(o.size, 2.0f);
  EXPECT_EQ(o.energy, 3);
  EXPECT_EQ(o.x, 4.0f);
  EXPECT_EQ(o.y, 5.0f);
  EXPECT_EQ(o.velocity, 6.0f);
  EXPECT_EQ(o.heading, 7.0f);
  EXPECT_EQ(o.rotation, 8.0f);
  EXPECT_EQ(o.spin, 9.0f);
  EXPECT_EQ(o.wobble, 10);
  EXPECT_EQ(o.alpha, 11);
  EXPECT_EQ(o.scoreValue, 12);

  Shot& sh = AddShot(g, 1, 2, 3, 4, 5, 6, 7, 8, 9);
  EXPECT_EQ(sh.sprite, 1);
  EXPECT_EQ(sh.x, 2.0f);
  EXPECT_EQ(sh.y, 3.0f);
  EXPECT_EQ(sh.velocity, 4.0f);
  EXPECT_EQ(sh.heading, 5.0f);
  EXPECT_EQ(sh.age, 6);
  EXPECT_EQ(sh.fadeEnd, 7);
  EXPECT_EQ(sh.power, 8.0f);
  EXPECT_EQ(sh.hostile, 9);

  ScorePopup& p = AddPopup(g, 1, 2, 3, 4);
  EXPECT_EQ(p.value, 1);
  EXPECT_EQ(p.x, 2.0f);
  EXPECT_EQ(p.y, 3.0f);
  EXPECT_EQ(p.alpha, 4);

  Particle& pa = AddParticle(g, 1, 2, 3, 4, 5, 6, 7);
  EXPECT_EQ(pa.sprite, 1);
  EXPECT_EQ(pa.size, 2.0f);
  EXPECT_EQ(pa.x, 3.0f);
  EXPECT_EQ(pa.y, 4.0f);
  EXPECT_EQ(pa.velocity, 5.0f);
  EXPECT_EQ(pa.angle, 6.0f);
  EXPECT_EQ(pa.alpha, 7);

  // One record in each list shows that no spawn function filed its record under another kind.
  EXPECT_EQ(g.starList.count(), 1u);
  EXPECT_EQ(g.objectList.count(), 1u);
  EXPECT_EQ(g.shotList.count(), 1u);
  EXPECT_EQ(g.popupList.count(), 1u);
  EXPECT_EQ(g.particleList.count(), 1u);
}

TEST(Spawn, DuringAWalkOfItsListTheRecordGoesBehindTheVisitedOne) {
  GameState g;
  AddShot(g, 1, 0, 0, 12, 0, 0, 5, 1, 0);
  AddShot(g, 2, 0, 0, 12, 0, 0, 5, 1, 0);
  std::vector<int> visited;
  for (Walk<Shot> w(g.shotList); Shot* s = w.next();) {
    visited.push_back(s->sprite);
    // The sixth number is the age: the shots start at 0 and trail pieces at 1, so a piece would
    // add no piece of its own.
    if (s->age == 0) AddShot(g, s->sprite + 1, 0, 0, 0, 0, 1, 5, 0, 0);  // its trail piece
  }
  // The first shot's trail piece also carries sprite 2. Had the walk visited it, there would be a
  // second 2 here.
  EXPECT_EQ(visited, (std::vector<int>{1, 2}));
  std::vector<int> order;
  for (const Shot& s : g.shotList) order.push_back(s.sprite);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 2, 3}));
}

}  // namespace
