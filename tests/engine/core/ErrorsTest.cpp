// The invariant check: a broken invariant stops a debug build; a release build logs it once per
// place, naming the source line, and the caller takes its safe path.
#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"

namespace core_test {
namespace {

bool CheckIndex(int index, int size) {
  return ZANDREL_ASSERT(index >= 0 && index < size, "an index is outside its list");
}

TEST(InvariantTest, AHoldingInvariantIsTrueAndSilent) {
  engine::LogCapture log;
  EXPECT_TRUE(CheckIndex(2, 3));
  EXPECT_TRUE(log.entries().empty());
}

#ifdef NDEBUG
TEST(InvariantTest, ABrokenInvariantIsFalseAndLoggedOncePerPlace) {
  engine::LogCapture log;
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(CheckIndex(3, 3));
  ASSERT_EQ(log.CountOf(engine::LogLevel::Error), 1);
  EXPECT_EQ(log.entries().front().text,
            "Internal error at tests/engine/core/ErrorsTest.cpp:12: an index is outside its list "
            "(index >= 0 && index < size is false)");
}
#else
TEST(InvariantTest, ABrokenInvariantStopsADebugBuild) {
  EXPECT_DEATH(CheckIndex(3, 3), "an index is outside its list");
}
#endif

}  // namespace
}  // namespace core_test
