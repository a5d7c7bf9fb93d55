#include "core/texts.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "core/level_layout.h"
#include "core/rules.h"

namespace {

// The font sheet's cells: "(" (40) to "_" (95), the blank and Ä, Ö, Ü. Lower
// case is missing on purpose: "a" to "c" would show as Ä to Ü.
bool fontHasCell(char c) {
  auto u = static_cast<unsigned char>(c);
  return u == ' ' || (u >= 40 && u <= 95) || u == 196 || u == 214 || u == 220;
}

TEST(Texts, OneRowPerTextInTheEnumsOrder) {
  ASSERT_EQ(textTable().size(), static_cast<std::size_t>(Text::Count));
  for (std::size_t i = 0; i < textTable().size(); ++i)
    EXPECT_EQ(static_cast<std::size_t>(textTable()[i].id), i) << textTable()[i].german;
}

TEST(Texts, EveryGermanTextHasItsOwnEnglishPartner) {
  // Names, numbers and words both languages share.
  const std::set<Text> same{Text::MainHeading, Text::Version, Text::NameLabel, Text::NoSubtitle};
  for (const TextRow& row : textTable()) {
    SCOPED_TRACE(row.german);
    EXPECT_FALSE(row.german.empty());
    EXPECT_FALSE(row.english.empty());
    // The list of exceptions stays honest both ways.
    EXPECT_EQ(row.english == row.german, same.contains(row.id)) << row.english;
  }
}

TEST(Texts, FontTextsUseOnlyCellsTheFontHas) {
  for (const TextRow& row : textTable()) {
    if (row.shown != Shown::Font) continue;
    for (const std::string* t : {&row.german, &row.english}) {
      for (char c : *t) EXPECT_TRUE(fontHasCell(c)) << "'" << c << "' in \"" << *t << '"';
    }
  }
}

TEST(Texts, CardTextsAreTwentyCharactersInBothLanguages) {
  // Heading, rule and subtitle are typed in and out glyph by glyph in step.
  for (const TitleCard& card : titleCards()) {
    for (Text t : {card.heading, card.subtitle}) {
      const TextRow& row = textTable()[static_cast<std::size_t>(t)];
      EXPECT_EQ(row.german.size(), 20u) << card.code << " \"" << row.german << '"';
      EXPECT_EQ(row.english.size(), 20u) << card.code << " \"" << row.english << '"';
    }
  }
}

TEST(Texts, DifficultyRowsNameTheGradeTheToolsPrint) {
  for (const Difficulty& d : kDifficulties) {
    EXPECT_EQ(textTable()[static_cast<std::size_t>(d.row)].german, std::string("STUFE ") + d.name);
  }
}

TEST(Texts, TextFollowsTheLanguageSet) {
  ASSERT_EQ(language(), Language::German) << "German unless asked";
  EXPECT_EQ(text(Text::Back), "ZURÜCK"_cp);
  setLanguage(Language::English);
  EXPECT_EQ(text(Text::Back), "BACK");
  EXPECT_EQ(text(Text::NoSound), "No sound card.");
  setLanguage(Language::German);
  EXPECT_EQ(text(Text::NoSound), "Keine Soundkarte.");
}

TEST(Texts, LanguagesByTheirTwoLetterCodes) {
  struct Case {
    const char* code;
    std::optional<Language> language;
  };
  const Case cases[] = {
      {"de", Language::German}, {"en", Language::English}, {"", std::nullopt},
      {"EN", std::nullopt},     {"en_GB", std::nullopt},   {"fr", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(languageNamed(c.code), c.language) << c.code;
}

}  // namespace
