// Every text the player reads, German (the game's own language, always the
// default) beside the English a player can ask for. The language is chosen
// once at start-up and held here, outside GameState: it changes what is drawn,
// never what happens, so a recording plays back the same in either language.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/rules.h"

enum class Language { German, English };

enum class Text {
  // Menu pages, in page order.
  MainHeading,
  Play,
  Options,
  Help,
  Quit,
  PlayHeading,
  NewGame,
  Continue,
  Back,
  OptionsHeading,
  SkillHard,
  SkillEasy,
  SkillMedium,
  StartLevel,  // the start level's number follows
  HelpHeading,
  HelpLine1,
  HelpLine2,
  HelpLine3,
  HelpLine4,
  HelpLine5,
  HelpLine6,
  HelpLine7,
  HelpLine8,
  Version,
  Credit,
  // Heads-up display labels; each value follows its label.
  Kilometres,
  Points,
  Weapon,
  FireRate,
  Spread,
  // Warp notice and title cards: card texts are 20 characters, so heading,
  // rule and subtitle type in and out in step.
  Warp,
  PleaseWait,
  FirstDefence,
  SecondDefence,
  SecondDefenceSpaced,
  GasCloud,
  Andromeda,
  Darkness,
  End,
  AsteroidBelt,
  SecondaryFighters,
  PrimaryFighters,
  SmallShieldWall,
  Sharpshooters,
  SphereFighters,
  Hideout,
  MagneticMines,
  GasGuards,
  RoyalFighters,
  Dodgers,
  Stations,
  Phantoms,
  BigMines,
  Aliens,
  NoSubtitle,
  // Name entry; as wide as the table's rank field.
  NameLabel,
  // Over a game that stands still.
  Paused,
  // The start-up box when a service is missing.
  ErrorTitle,
  NoDisplay,
  NoQuads,
  NoSound,
  NoNetwork,
  NoPictures,  // the pictures did not load
  Count
};

// Where a text is shown: through the bitmap font, which has cells only for
// "(" to "_", the blank and Ä, Ö, Ü, or in the system's message box.
enum class Shown { Font, Box };

struct TextRow {
  Text id;
  Shown shown;
  std::string german;  // cp1252
  std::string english;
};

// One row per Text, in the enum's order.
inline std::span<const TextRow> textTable() {
  using enum Text;
  using enum Shown;
  static const std::array<TextRow, static_cast<std::size_t>(Count)> rows{{
      {MainHeading, Font, "* KELDORAX *", "* KELDORAX *"},
      {Play, Font, "SPIELEN", "PLAY"},
      {Options, Font, "OPTIONEN", "OPTIONS"},
      {Help, Font, "HILFE", "HELP"},
      {Quit, Font, "BEENDEN", "QUIT"},
      {PlayHeading, Font, "* SPIELEN *", "* PLAY *"},
      {NewGame, Font, "NEUES SPIEL", "NEW GAME"},
      {Continue, Font, "WEITERSPIELEN", "CONTINUE"},
      {Back, Font, "ZURÜCK"_cp, "BACK"},
      {OptionsHeading, Font, "* OPTIONEN *", "* OPTIONS *"},
      {SkillHard, Font, "STUFE SCHWER", "SKILL HARD"},
      {SkillEasy, Font, "STUFE EINFACH", "SKILL EASY"},
      {SkillMedium, Font, "STUFE MITTEL", "SKILL MEDIUM"},
      {StartLevel, Font, "STARTLEVEL ", "START LEVEL "},
      {HelpHeading, Font, "* HILFE *", "* HELP *"},
      {HelpLine1, Font, "MIT DER MAUS WIRD GEFLOGEN", "THE MOUSE FLIES THE SHIP"},
      {HelpLine2, Font, "UND GESCHOSSEN.", "AND FIRES ITS GUNS."},
      {HelpLine3, Font, "ALLES IST FEINDLICH AUSSER", "EVERYTHING IS HOSTILE BUT"},
      {HelpLine4, Font, "BUCHSTABEN IN KREISEN,", "LETTERS IN CIRCLES,"},
      {HelpLine5, Font, "DIE BITTE EINSAMMELN", "PLEASE COLLECT THOSE"},
      {HelpLine6, Font, "AM ANFANG IST ES ETWAS LAHM", "AT FIRST IT IS A LITTLE SLOW"},
      {HelpLine7, Font, "SPÄTER WIRD ES ABER RICHTIG SCHWER."_cp, "BUT LATER IT GETS REALLY HARD."},
      {HelpLine8, Font, "VIEL GLÜCK"_cp, "GOOD LUCK"},
      {Version, Font, "               V. 1.28", "               V. 1.28"},
      // At most 22 characters: centred on x = 750, a longer credit runs off
      // the right edge.
      {Credit, Font, "VOM TEAM KELDORAX 2026", "BY TEAM KELDORAX 2026"},
      {Kilometres, Font, "KILOMETER : ", "KILOMETRES : "},
      {Points, Font, "PUNKTE : ", "SCORE : "},
      {Weapon, Font, "WAFFE : ", "WEAPON : "},
      {FireRate, Font, "FREQUENZ : ", "FIRE RATE : "},
      {Spread, Font, "MENGE : ", "SPREAD : "},
      {Warp, Font, ">>> WARPFLUG <<<", ">>> WARP SPEED <<<"},
      {PleaseWait, Font, "  BITTE WARTEN  ", "  PLEASE WAIT   "},
      {FirstDefence, Font, "  DIE ERSTE ABWEHR  ", " THE FIRST DEFENCE  "},
      // The second level's heading comes in two spacings, in both languages.
      {SecondDefence, Font, "  DIE ZWEITE ABWEHR ", " THE SECOND DEFENCE "},
      {SecondDefenceSpaced, Font, " DIE  ZWEITE ABWEHR ", " THE  SECOND DEFENCE"},
      {GasCloud, Font, "    DIE GASWOLKE    ", "   THE GAS CLOUD    "},
      {Andromeda, Font, " AM  ANDROMEDANEBEL ", "  ANDROMEDA NEBULA  "},
      {Darkness, Font, "   DIE DUNKELHEIT   ", "    THE DARKNESS    "},
      {End, Font, "     E  N  D  E     ", "      E  N  D       "},
      {AsteroidBelt, Font, "  ASTEROIDENGÜRTEL  "_cp, "   ASTEROID BELT    "},
      {SecondaryFighters, Font, "DIE  SEKUNDÄRFIGHTER"_cp, " SECONDARY FIGHTERS "},
      {PrimaryFighters, Font, " DIE  PRIMÄRFIGHTER "_cp, "  PRIMARY FIGHTERS  "},
      {SmallShieldWall, Font, " KLEINER SCHUTZWALL ", " SMALL SHIELD WALL  "},
      {Sharpshooters, Font, " DIE SCHARFSCHÜTZEN "_cp, " THE SHARPSHOOTERS  "},
      {SphereFighters, Font, "    KUGELFIGHTER    ", "  SPHERE FIGHTERS   "},
      {Hideout, Font, "    DAS VERSTECK    ", "    THE HIDEOUT     "},
      {MagneticMines, Font, "    MAGNETMIENEN    ", "   MAGNETIC MINES   "},
      {GasGuards, Font, "   DIE GASWÄCHTER   "_cp, "   THE GAS GUARDS   "},
      {RoyalFighters, Font, " DIE  KÖNIGSFIGHTER "_cp, " THE ROYAL FIGHTERS "},
      {Dodgers, Font, "   DIE AUSWEICHER   ", "    THE DODGERS     "},
      {Stations, Font, "   DIE  STATIONEN   ", "    THE STATIONS    "},
      {Phantoms, Font, "    DIE PHANTOME    ", "    THE PHANTOMS    "},
      {BigMines, Font, "   GROSSE  MIENEN   ", "    LARGE MINES     "},
      {Aliens, Font, "     DIE ALIENS     ", "     THE ALIENS     "},
      {NoSubtitle, Font, std::string(20, ' '), std::string(20, ' ')},
      {NameLabel, Font, "NAME: ", "NAME: "},
      {Paused, Font, "PAUSE", "PAUSED"},
      {ErrorTitle, Box, "! FEHLER !", "! ERROR !"},
      {NoDisplay, Box, "Kein DirectX 7 oder höher."_cp, "No DirectX 7 or later."},
      {NoQuads, Box, "Keine 3D-Grafikkarte.", "No 3D graphics card."},
      {NoSound, Box, "Keine Soundkarte.", "No sound card."},
      {NoNetwork, Box, "Keine Netzwerkumgebung.", "No network environment."},
      {NoPictures, Box, "Keine Bilder gefunden.", "No pictures found."},
  }};
  return rows;
}

namespace texts_detail {
inline Language current = Language::German;
}

// Set once at start-up, before the first text is drawn.
inline void setLanguage(Language language) { texts_detail::current = language; }
inline Language language() { return texts_detail::current; }

// "de" or "en", as --lang and KELDORAX_LANG spell them.
inline std::optional<Language> languageNamed(std::string_view code) {
  if (code == "de") return Language::German;
  if (code == "en") return Language::English;
  return std::nullopt;
}

// The text in the current language.
inline const std::string& text(Text t) {
  const TextRow& row = textTable()[static_cast<std::size_t>(t)];
  return language() == Language::English ? row.english : row.german;
}
