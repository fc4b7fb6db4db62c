/*
 * Checks that Shuffle reorders a list without losing elements, repeats its order for a given seed,
 * and leaves lists of one or no elements unchanged.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/enemies/ListExtentions.h"

namespace {

TEST(ListExtentions, ShuffleKeepsEveryElementAndASeedGivesTheSameOrder) {
  std::vector<int> numbers(20);
  for (int i = 0; i < 20; ++i) numbers[i] = i;
  engine::Random::InitState(7);
  std::vector<int> a = numbers;
  game::ListExtentions::Shuffle(a);
  // Seeding again rewinds the generator, which the first shuffle has advanced.
  engine::Random::InitState(7);
  std::vector<int> b = numbers;
  game::ListExtentions::Shuffle(b);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, numbers);
  std::sort(a.begin(), a.end());
  EXPECT_EQ(a, numbers);

  std::vector<std::string> words{"uno"};
  game::ListExtentions::Shuffle(words);
  EXPECT_EQ(words, std::vector<std::string>{"uno"});
  std::vector<std::string> none;
  game::ListExtentions::Shuffle(none);
  EXPECT_TRUE(none.empty());
}

}  // namespace
