// Reading JSON for the loaders: broken text is a LoadError naming the file, and the line locator
// behind every load error finds lines in good text and answers (never stalls) on broken text; the
// scopes that track where a loader is put the location back exactly.
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/data/Asset.h"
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

TEST(LoadContextScope, PutsTheLocationBackExactly) {
  const auto text =
      std::make_shared<const std::string>("{\"objects\": [\n {\"name\": 1, \"template\": \"T\"}]}");
  engine::LoadContext ctx("scenes/x.json", text);
  ctx.pointer = "/objects";
  {
    engine::LoadContext::Scope item(ctx, "0");
    {
      // A template's part is read in its own file, from its own root.
      auto made = std::make_shared<engine::Asset>();
      made->SetAssetName("T");
      engine::LoadContext::TemplateScope part(
          ctx, made, ctx.pointer + "/template",
          std::make_shared<const std::string>("templates/T.json"),
          std::make_shared<const std::string>("{\"components\": []}"), "");
      engine::LoadContext::Scope list(ctx, "components");
      EXPECT_EQ(ctx.pointer, "/components");
      EXPECT_EQ(ctx.file(), "templates/T.json");
      EXPECT_EQ(ctx.Where(), "templates/T.json:1 (template 'T', used by scenes/x.json:2)");
    }
    EXPECT_EQ(ctx.pointer, "/objects/0");
    EXPECT_EQ(ctx.file(), "scenes/x.json");
    {
      engine::LoadContext::Scope field(ctx, "name");
      engine::LoadContext::Scope deeper(ctx, "a/b");  // keys are taken as written
      EXPECT_EQ(ctx.pointer, "/objects/0/name/a/b");
    }
    // Set anew and put back inside a scope, as the builder does for each layer of an object.
    const std::string mine = ctx.pointer;
    ctx.pointer = "/x";
    { engine::LoadContext::Scope other(ctx, "y"); }
    EXPECT_EQ(ctx.pointer, "/x");
    ctx.pointer = mine;
    engine::LoadContext::Scope field(ctx, "name");
    EXPECT_EQ(ctx.Where(), "scenes/x.json:2");
  }
  EXPECT_EQ(ctx.pointer, "/objects");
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
