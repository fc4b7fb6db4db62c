// Reading JSON for the loaders: broken text is a LoadError naming the file, and the line locator
// behind every load error finds lines in good text and answers (never stalls) on broken text.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/data/LoadContext.h"

namespace core_test {
namespace {

TEST(ParseJson, BrokenTextIsALoadErrorNamingTheFile) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"{\"a\": 1,\n}", "scenes/x.json:2: broken JSON"},
      {"{\"a\":\n 1e999}",
       "scenes/x.json: broken JSON: [json.exception.out_of_range.406] number overflow parsing "
       "'1e999'"},
  };
  for (const auto& c : cases) {
    try {
      engine::ParseJson(c.text, "scenes/x.json");
      ADD_FAILURE() << "parsed: " << c.text;
    } catch (const engine::LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(JsonLineOf, FindsTheLineWhereTheValueStarts) {
  const std::string text =
      "{\"objects\": [\n {\"name\": \"A\"},\n {\"a/b\": {\"c~d\":\n   [1, \"x\\\"y\", 2]}}]}";
  const struct {
    const char* pointer;
    int line;
  } cases[] = {
      {"", 1},
      {"/objects/0/name", 2},
      {"/objects/1/a~1b/c~0d", 4},
      {"/objects/1/a~1b/c~0d/2", 4},
      {"/objects/2", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::JsonLineOf(text, c.pointer), c.line) << c.pointer;
}

TEST(JsonLineOf, EndsOnBrokenText) {
  const struct {
    const char* pointer;
    const char* text;
  } cases[] = {
      {"/0/x", "[}\n"},            // an array closed by a brace
      {"/a/0", "{\"a\": [1,\n}"},  // the same one level down
      {"/a/b", "{\"a\": {\"b\" ]"},
      {"/0", "[:"},
      {"/a", "{b\"a\" :/{\"c~d\" 1[{[:\",e\\\"\" x:\\\\\"}}}}"},
  };
  for (const auto& c : cases) {
    const int line = engine::JsonLineOf(c.text, c.pointer);
    EXPECT_GE(line, 0) << c.text;
    EXPECT_LE(line, 2) << c.text;
  }
}

}  // namespace
}  // namespace core_test
