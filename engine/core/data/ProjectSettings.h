// The project settings file (assets/settings/project.json): the 32 layer names, tags, sorting
// layers, the build list of scenes, and sections that engine modules read (e.g. "physics").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class ProjectSettings {
 public:
  // Loaded on first use from the asset folder; throws LoadError when the file is bad.
  static const ProjectSettings& Get();
  static void Reload();

  std::vector<std::string> layers;  // 32 entries, "" for unused
  std::vector<std::string> tags;
  std::vector<std::string> sortingLayers;
  std::vector<std::string> scenes;            // build list; the first is the start scene
  std::shared_ptr<const nlohmann::json> raw;  // the whole file, never null once loaded

  int LayerIndex(const std::string& name) const;         // -1 when unknown
  int SortingLayerIndex(const std::string& name) const;  // -1 when unknown
  int BuildIndex(const std::string& scene) const;        // -1 when not in the build list
};

}  // namespace engine
