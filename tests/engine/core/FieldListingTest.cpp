// What --list-types shows of a registered field: the name of its type, and its value written the
// way data gives it, so a written value reads back as the same value.
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CoreFixture.h"
#include "engine/core/data/LoadContext.h"
#include "engine/core/data/Registry.h"

namespace core_test {
namespace {

// Looks fields up in the type registry and checks them in both directions. One test reads JSON
// into a default Stats object through the field's reader and expects its writer to give the same
// JSON back; the other checks the name a field's type goes by. Field() is the lookup both share,
// and it throws with the type and field named, so a misspelt table row does not end in a null
// dereference.
class FieldListingTest : public CoreTest {
 protected:
  static const engine::FieldInfo& Field(const std::string& type, const std::string& field) {
    const engine::FieldInfo* f = engine::Registry::Get().Require(type).FindField(field);
    if (!f) throw std::out_of_range(type + " has no field " + field);
    return *f;
  }
};

TEST_F(FieldListingTest, AWrittenValueReadsBackAsTheSameValue) {
  const struct {
    const char* field;
    const char* json;
  } cases[] = {
      {"Speed", "2.5"},
      {"Speed", "0.3"},  // not 0.30000001192092896
      {"Count", "-4"},
      {"Flag", "true"},
      {"Title", "\"Calle\""},
      {"Offset", "[1.5,-2.0]"},
      {"Spot", "[1.0,2.0,3.0]"},
      {"Tint", "[0.5,0.25,1.0,0.75]"},
      {"Mask", "[\"Player\",\"Ground\"]"},
      {"Temper", "\"Angry\""},
      {"Curve", "{\"keys\":[[0.0,1.0,0.0,0.0],[1.0,2.0,0.5,0.5]]}"},
      {"FirstWave", "{\"Count\":2,\"Delay\":0.5}"},
      {"Spawns", "[{\"Key\":\"a\",\"Prefab\":null,\"Weight\":2}]"},
  };
  const engine::TypeInfo& stats = engine::Registry::Get().Require("Stats");
  for (const auto& c : cases) {
    // A fresh object for each row, so a value left by one row cannot make the next one pass.
    const auto object = stats.makeDefault();
    engine::LoadContext ctx("listing.json", std::make_shared<const std::string>(c.json));
    const nlohmann::json value = nlohmann::json::parse(c.json);
    const engine::FieldInfo& field = Field("Stats", c.field);
    // Only the field's own reader runs here. Count takes -4, although a scene load refuses a
    // negative Count, because that check belongs to the whole type and runs after its fields are
    // read.
    field.read(object.get(), value, ctx);
    // JSON values are compared, not text. 0.3 parses to a double, so the writer must give that
    // double back; a float simply widened would differ and fail.
    EXPECT_EQ(field.write(object.get()), value) << c.field;
  }
}

TEST_F(FieldListingTest, TypeNamesAreTheNamesDataUses) {
  // Composite names are built from simpler ones: a list puts "list of" before its element's type,
  // and a reference to a component adds the type that the object must have.
  const struct {
    const char* type;
    const char* field;
    const char* name;
  } cases[] = {
      {"Stats", "Speed", "float"},
      {"Stats", "Count", "int"},
      {"Stats", "Temper", "Mood"},
      {"Stats", "FirstWave", "Wave"},
      {"Stats", "Spawns", "list of SpawnEntry"},
      {"SpawnEntry", "Prefab", "asset Template"},
      {"Linker", "Target", "path to an object"},
      {"Linker", "Peer", "path to an object with Stats"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Field(c.type, c.field).typeName(), c.name) << c.type << "." << c.field;
}

}  // namespace
}  // namespace core_test
