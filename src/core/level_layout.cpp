#include "core/level_layout.h"

#include "core/rules.h"

std::span<const TitleCard> titleCards() {
  // Every text is 20 characters, so heading, rule and subtitle type in and
  // out in step. Code 21's heading really is spaced differently from 22 and 23.
  static const TitleCard cards[] = {
      {11, "  DIE ERSTE ABWEHR  "_cp, "  ASTEROIDENGÜRTEL  "_cp},
      {12, "  DIE ERSTE ABWEHR  "_cp, "DIE  SEKUNDÄRFIGHTER"_cp},
      {13, "  DIE ERSTE ABWEHR  "_cp, " DIE  PRIMÄRFIGHTER "_cp},
      {14, "  DIE ERSTE ABWEHR  "_cp, " KLEINER SCHUTZWALL "_cp},
      {21, "  DIE ZWEITE ABWEHR "_cp, " DIE SCHARFSCHÜTZEN "_cp},
      {22, " DIE  ZWEITE ABWEHR "_cp, "    KUGELFIGHTER    "_cp},
      {23, " DIE  ZWEITE ABWEHR "_cp, " KLEINER SCHUTZWALL "_cp},
      {31, "    DIE GASWOLKE    "_cp, "    DAS VERSTECK    "_cp},
      {32, "    DIE GASWOLKE    "_cp, "    MAGNETMIENEN    "_cp},
      {33, "    DIE GASWOLKE    "_cp, "   DIE GASWÄCHTER   "_cp},
      {41, " AM  ANDROMEDANEBEL "_cp, " DIE  KÖNIGSFIGHTER "_cp},
      {42, " AM  ANDROMEDANEBEL "_cp, "   DIE AUSWEICHER   "_cp},
      {43, " AM  ANDROMEDANEBEL "_cp, "   DIE  STATIONEN   "_cp},
      {51, "   DIE DUNKELHEIT   "_cp, "    DIE PHANTOME    "_cp},
      {52, "   DIE DUNKELHEIT   "_cp, "   GROSSE  MIENEN   "_cp},
      {53, "   DIE DUNKELHEIT   "_cp, "     DIE ALIENS     "_cp},
      {card::kEnd, "     E  N  D  E     "_cp, "                    "_cp},
  };
  return cards;
}

const TitleCard* findCard(int code) {
  for (const TitleCard& c : titleCards())
    if (c.code == code) return &c;
  return nullptr;
}

const Difficulty* findDifficulty(int actionOdds) {
  for (const Difficulty& d : kDifficulties)
    if (d.actionOdds == actionOdds) return &d;
  return nullptr;
}
