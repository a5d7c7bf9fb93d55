// Linked into every test program: a test during which a draw step took a
// game draw fails, whatever it asserted itself, in every build type.
#include <gtest/gtest.h>

#include "core/rules.h"

namespace {

class StrayDrawCheck : public testing::EmptyTestEventListener {
  int before_ = 0;
  void OnTestStart(const testing::TestInfo&) override { before_ = DrawingOnly::strayDraws(); }
  // End events reach the listeners last-added first, so the failure is in
  // the result before the printer reports it.
  void OnTestEnd(const testing::TestInfo&) override {
    const int stray = DrawingOnly::strayDraws() - before_;
    if (stray != 0)
      ADD_FAILURE() << stray << " game draw(s) inside a draw step: a draw step must use visualR";
  }
};

const bool installed = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new StrayDrawCheck);
  return true;
}();

}  // namespace
