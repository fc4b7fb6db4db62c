/*
 * Tells whether a control can be clicked, and reads the controls' paths from a JSON file. Load
 * starts from the default paths and overwrites those the file names, so `{}` gives the defaults.
 * Its errors leave as exceptions, and a half-filled result is dropped with them.
 */
#include "app/autopilot/AutopilotControls.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ReadFile.h"
#include "engine/core/ShownPath.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"

namespace app {

bool ControlUsable(engine::World& world, const std::string& path) {
  const engine::Ref<engine::GameObject> object = world.FindByPath(path);
  if (!object) return false;
  // The path may name a part inside a button; an object without a button gives false.
  const engine::Ref<engine::Button> button = object->GetComponentInParent<engine::Button>();
  return button && button->IsInteractable();
}

AutopilotControls AutopilotControls::Load(const std::string& path) {
  const std::string file = engine::ShownPath(path);
  std::optional<std::vector<std::uint8_t>> bytes;
  try {
    bytes = engine::ReadFileIfExists(path, kMaxFileBytes);
  } catch (const std::exception& e) {
    throw std::runtime_error("cannot read the autopilot controls: " + std::string(e.what()));
  }
  // A missing file comes back as no value rather than as an exception, so it is reported apart
  // from the other read errors.
  if (!bytes)
    throw std::runtime_error("cannot read the autopilot controls '" + file + "': no such file");
  nlohmann::json data;
  try {
    data = nlohmann::json::parse(bytes->begin(), bytes->end());
  } catch (const nlohmann::json::parse_error& e) {
    throw std::runtime_error("autopilot controls '" + file + "': " + e.what());
  }
  // `[]` and `3` parse without an error, so the kind of value needs its own check.
  if (!data.is_object())
    throw std::runtime_error("autopilot controls '" + file + "': not a JSON object");
  AutopilotControls controls;
  // The pointers lead into `controls`, so writing through the entry found sets the field itself. A
  // new path needs a row here, or its key is refused as unknown.
  std::pair<const char*, std::string*> keys[] = {{"start", &controls.start},
                                                 {"retry", &controls.retry},
                                                 {"exit", &controls.exit},
                                                 {"quitYes", &controls.quitYes},
                                                 {"cooldown", &controls.cooldown}};
  for (const auto& [key, value] : data.items()) {
    auto it = std::find_if(std::begin(keys), std::end(keys),
                           [&key = key](const auto& k) { return key == k.first; });
    if (it == std::end(keys))
      throw std::runtime_error("autopilot controls '" + file + "': unknown key '" +
                               engine::ShownPath(key) + "'");
    if (!value.is_string())
      throw std::runtime_error("autopilot controls '" + file + "': '" + key +
                               "' is not a path text");
    *it->second = value.get<std::string>();
  }
  return controls;
}

}  // namespace app
