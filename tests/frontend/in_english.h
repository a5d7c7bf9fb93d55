// The texts in English for one test, German again afterwards: the language
// is held for the whole process, so a test that leaves it set would change
// what every later test of the same program reads.
#pragma once

#include "core/texts.h"

struct InEnglish {
  InEnglish() { setLanguage(Language::English); }
  ~InEnglish() { setLanguage(Language::German); }
  InEnglish(const InEnglish&) = delete;
  InEnglish& operator=(const InEnglish&) = delete;
};
