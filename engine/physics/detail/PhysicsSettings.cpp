/*
 * Turns the physics section of the project's JSON into a settings value. It starts from the
 * defaults and overwrites them key by key, checking the type and range of a value before it is
 * accepted. The first problem throws with the path of the offending key, so a caller gets either a
 * complete result or none.
 */
#include "engine/physics/detail/PhysicsSettings.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/data/LoadContext.h"

namespace engine {
namespace {

int LayerNamed(const nlohmann::json& name, const std::vector<std::string>& layers,
               const std::string& where) {
  if (!name.is_string()) throw LoadError(fmt::format("{}: expected a layer name", where));
  const std::string text = name.get<std::string>();
  // The position in the list is the layer number, and the first match wins. An empty name is
  // refused even if the list has empty entries.
  for (std::size_t i = 0; i < layers.size(); ++i)
    if (!text.empty() && layers[i] == text) return static_cast<int>(i);
  throw LoadError(fmt::format("{}: layer '{}' is not defined in \"layers\"", where, text));
}

float Finite(const nlohmann::json& value, const std::string& where) {
  // The type is tested first because get would throw the JSON library's own error, without the
  // key's path.
  if (!value.is_number() || !std::isfinite(value.get<double>()))
    throw LoadError(fmt::format("{}: expected a finite number", where));
  return value.get<float>();
}

}  // namespace

PhysicsSettings PhysicsSettings::FromJson(const nlohmann::json& project,
                                          const std::vector<std::string>& layers,
                                          const std::string& file) {
  PhysicsSettings s;
  // A project without the section is valid and gets the defaults.
  if (!project.is_object() || !project.contains("physics")) return s;
  const auto& section = project["physics"];
  const std::string at = file + ": physics";
  if (!section.is_object()) throw LoadError(at + ": must be an object");
  for (const auto& [key, value] : section.items()) {
    const std::string where = at + "." + key;
    if (key == "queriesHitTriggers") {
      if (!value.is_boolean()) throw LoadError(where + ": expected true or false");
      s.queriesHitTriggers = value.get<bool>();
    } else if (key == "gravity") {
      if (!value.is_array() || value.size() != 2) throw LoadError(where + ": expected [x, y]");
      s.gravity = {Finite(value[0], where + "[0]"), Finite(value[1], where + "[1]")};
    } else if (key == "cellSize") {
      s.cellSize = Finite(value, where);
      if (s.cellSize <= 0) throw LoadError(where + ": must be greater than 0");
    } else if (key == "ignoreLayerCollisions") {
      if (!value.is_array()) throw LoadError(where + ": expected a list of [layer, layer] pairs");
      for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string item = fmt::format("{}[{}]", where, i);
        const auto& pair = value[i];
        if (!pair.is_array() || pair.size() != 2)
          throw LoadError(item + ": expected [layer, layer]");
        // The matrix starts with every pair on, so listing means switching off. SetCollides writes
        // both directions, so one order of the names is enough.
        s.layerMatrix.SetCollides(LayerNamed(pair[0], layers, item),
                                  LayerNamed(pair[1], layers, item), false);
      }
    } else {
      throw LoadError(where + ": unknown key");
    }
  }
  return s;
}

}  // namespace engine
