// Assets loaded by name from the asset folder, one loader per asset type, cached by name.
// Folders: scenes/, templates/, resources/, settings/, and those that modules add (sprites/,
// audio/).
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "engine/core/data/Asset.h"

namespace engine {

class Assets {
 public:
  static Assets& Get();

  // The asset folder: --assets, else $ZANDREL_ASSETS, else the source tree's assets/.
  void SetRoot(std::filesystem::path root);
  const std::filesystem::path& root() const { return root_; }
  // `file` comes from data: it may name a subfolder but never leave `folder` (".." or an absolute
  // path throws LoadError).
  std::filesystem::path PathOf(const std::string& folder, const std::string& file) const;

  using Loader = std::function<std::shared_ptr<Asset>(const std::string& name)>;
  template <class T>
  void RegisterLoader(Loader loader) {
    loaders_[typeid(T)] = std::move(loader);
  }

  // Throws LoadError naming the asset when it is missing or bad, KeyError when no loader exists.
  template <class T>
  std::shared_ptr<T> Load(const std::string& name) {
    auto asset = LoadAny(typeid(T), name);
    auto typed = std::dynamic_pointer_cast<T>(asset);
    if (!typed) ThrowWrongType(name, typeid(T));
    return typed;
  }
  std::shared_ptr<Asset> LoadAny(std::type_index type, const std::string& name);
  void ClearCache() { cache_.clear(); }

 private:
  Assets();
  [[noreturn]] static void ThrowWrongType(const std::string& name, const std::type_info& type);
  std::filesystem::path root_;
  std::map<std::type_index, Loader> loaders_;
  // Ordered as the pairs are, but found by a view of the name: no copy of it per lookup.
  struct CacheOrder {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return a.first != b.first ? a.first < b.first
                                : std::string_view(a.second) < std::string_view(b.second);
    }
  };
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>, CacheOrder> cache_;
};

}  // namespace engine
