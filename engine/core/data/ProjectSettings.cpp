/*
 * Loads the project settings from JSON into one process-wide object and answers lookups of layers,
 * sorting layers and scenes by name. Get loads on first use and Reload replaces the object, so
 * references obtained from Get before a Reload must not be kept. The LayerMask name conversions go
 * through the same object and can therefore trigger the first load.
 */
#include "engine/core/data/ProjectSettings.h"

#include <memory>

#include <fmt/format.h>

#include "engine/core/data/Assets.h"
#include "engine/core/data/LayerMask.h"
#include "engine/core/data/LoadContext.h"
#include "engine/core/data/Registry.h"

namespace engine {
namespace {
std::unique_ptr<ProjectSettings>& Slot() {
  static std::unique_ptr<ProjectSettings> settings;
  return settings;
}

std::vector<std::string> Strings(const nlohmann::json& root, const char* key,
                                 const std::string& file) {
  std::vector<std::string> out;
  // A missing key means an empty list, while a value of the wrong kind is an error. The test must
  // come first, as indexing a const JSON object needs the key to exist.
  if (!root.contains(key)) return out;
  const auto& list = root[key];
  if (!list.is_array())
    throw LoadError(fmt::format("{}: \"{}\" must be a list of strings", file, key));
  for (const auto& s : list) {
    if (!s.is_string())
      throw LoadError(fmt::format("{}: \"{}\" must be a list of strings", file, key));
    out.push_back(s.get<std::string>());
  }
  return out;
}
}  // namespace

const ProjectSettings& ProjectSettings::Get() {
  if (!Slot()) Reload();
  return *Slot();
}

void ProjectSettings::Reload() {
  const std::string file = Assets::Get().PathOf("settings", "project.json").string();
  const std::string text = ReadTextFile(file);
  // Everything is read into a fresh object that is installed last, so a failed reload throws and
  // leaves the previous settings in place.
  auto s = std::make_unique<ProjectSettings>();
  auto raw = std::make_shared<const nlohmann::json>(ParseJson(text, file));
  if (!raw->is_object()) throw LoadError(file + ": the project settings must be an object");
  s->layers = Strings(*raw, "layers", file);
  if (s->layers.size() > 32) throw LoadError(file + ": at most 32 layers");
  // Pads with empty names up to 32, which lets LayerToName index any layer from 0 to 31. The check
  // above must precede this, or surplus names would be cut off silently.
  s->layers.resize(32);
  s->tags = Strings(*raw, "tags", file);
  s->sortingLayers = Strings(*raw, "sortingLayers", file);
  s->scenes = Strings(*raw, "scenes", file);
  s->raw = std::move(raw);
  Slot() = std::move(s);
}

namespace {
int IndexIn(const std::vector<std::string>& list, const std::string& name) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (!name.empty() && list[i] == name) return static_cast<int>(i);
  return -1;
}
}  // namespace

int ProjectSettings::LayerIndex(const std::string& name) const { return IndexIn(layers, name); }
int ProjectSettings::SortingLayerIndex(const std::string& name) const {
  return IndexIn(sortingLayers, name);
}
int ProjectSettings::BuildIndex(const std::string& scene) const { return IndexIn(scenes, scene); }

int LayerMask::NameToLayer(const std::string& name) {
  const int i = ProjectSettings::Get().LayerIndex(name);
  if (i < 0) throw KeyError("layer '" + name + "' is not defined in the project settings");
  return i;
}

// A number outside 0..31 gives an empty string, the same answer as for an unused layer.
std::string LayerMask::LayerToName(int layer) {
  const auto& layers = ProjectSettings::Get().layers;
  return layer >= 0 && layer < 32 ? layers[layer] : std::string();
}

}  // namespace engine
