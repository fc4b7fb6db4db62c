/*
 * Turns asset names into files, loads them and caches the results by requested type and name.
 * LoadAny tries the cache, then the loader registered for the type, then Resources::Load for types
 * the registry can make. Resources::Load asks PathOf for the file and passes it to LoadDataAsset.
 * Changing the root empties the cache, since the same names then mean other files.
 */
#include "engine/core/data/Assets.h"

#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/Object.h"
#include "engine/core/data/LoadContext.h"
#include "engine/core/data/Registry.h"
#include "engine/core/data/Resources.h"
#include "engine/core/data/Template.h"

namespace engine {
namespace {

// Chooses the kind of asset by the keys of the root object: without "type", or with "components",
// the file becomes a Template; otherwise "type" picks the registered class to make, and each
// remaining key fills one of its fields.
std::shared_ptr<Asset> LoadDataAsset(const std::string& path, const std::string& name) {
  auto text = std::make_shared<const std::string>(ReadTextFile(path));
  nlohmann::json root = ParseJson(*text, path);
  LoadContext ctx(path, text);
  if (!root.is_object()) ctx.Fail("a resource must be an object");
  if (!root.contains("type") || root.contains("components")) {
    auto t = std::make_shared<Template>(path, text, std::move(root), "");
    t->SetAssetName(name);
    return t;
  }
  const nlohmann::json& type = root["type"];
  if (!type.is_string()) ctx.Fail("\"type\" must name a registered data-asset type");
  const TypeInfo* info = Registry::Get().Find(type.get<std::string>());
  if (!info || !info->makeAsset) {
    ctx.pointer = "/type";
    ctx.Fail("unknown data-asset type '" + type.get<std::string>() + "'");
  }
  std::shared_ptr<Asset> asset = info->makeAsset();
  asset->SetAssetName(name);
  ctx.component = info->name;
  // The field readers take an untyped pointer, so the type's own function has to derive it from
  // the Asset base.
  void* object = info->fromAsset(asset.get());
  for (auto it = root.begin(); it != root.end(); ++it) {
    if (it.key() == "type") continue;
    // The scope and the field name are set before the lookup, so that an unknown field is reported
    // at its own key.
    LoadContext::Scope scope(ctx, it.key());
    ctx.field = it.key();
    const FieldInfo* f = info->FindField(it.key());
    if (!f) ctx.Fail("unknown field '" + it.key() + "' of " + info->name);
    f->read(object, it.value(), ctx);
  }
  return asset;
}

// Names come from data files: they may name a subfolder, but never leave their asset folder.
bool StaysInFolder(const std::string& name) {
  // Judged by the text alone, without touching the disk: "a/b" passes, while "/a" and even
  // "a/../b" are refused.
  const std::filesystem::path path(name);
  if (path.has_root_path()) return false;
  for (const auto& part : path)
    if (part == "..") return false;
  return true;
}

}  // namespace

Assets& Assets::Get() {
  static Assets assets;
  return assets;
}

Assets::Assets() {
  const char* env = std::getenv("ZANDREL_ASSETS");
  // An empty variable counts as unset.
  root_ = env && *env ? std::filesystem::path(env) : std::filesystem::path(ZANDREL_ASSET_DIR);
  RegisterLoader<Template>([this](const std::string& name) -> std::shared_ptr<Asset> {
    auto path = PathOf("templates", name + ".json");
    // templates/ wins over resources/. When neither has the file, path already holds the second
    // place tried, which the message needs.
    if (!std::filesystem::exists(path)) path = PathOf("resources", name + ".json");
    if (!std::filesystem::exists(path))
      throw LoadError(fmt::format("template '{}' not found (looked for {} and {})", name,
                                  PathOf("templates", name + ".json").string(), path.string()));
    return Template::FromFile(path.string(), name);
  });
}

std::filesystem::path Assets::PathOf(const std::string& folder, const std::string& file) const {
  if (!StaysInFolder(file))
    throw LoadError(fmt::format("asset name '{}' leaves the asset folder {}/", file, folder));
  return root_ / folder / file;
}

void Assets::SetRoot(std::filesystem::path root) {
  root_ = std::move(root);
  cache_.clear();
}

std::shared_ptr<Asset> Assets::LoadAny(std::type_index type, const std::string& name) {
  if (auto it = cache_.find(std::pair<std::type_index, std::string_view>(type, name));
      it != cache_.end())
    return it->second;
  // The owning key is built only after a miss; the lookup above works on a view of the name.
  const auto key = std::make_pair(type, name);
  if (!StaysInFolder(name))
    throw LoadError(fmt::format("asset name '{}' leaves the asset folder", name));
  auto loader = loaders_.find(type);
  if (loader == loaders_.end()) {
    // A data-asset type registered in the registry loads from resources/.
    const TypeInfo* info = Registry::Get().FindByType(type);
    if (!info || !info->makeAsset)
      throw KeyError("no loader for assets of type " + std::string(type.name()));
    auto asset = Resources::Load(name);
    // Cached under the requested type, whatever class the file declared. A mismatch shows up in
    // Load's cast, not here.
    cache_[key] = asset;
    return asset;
  }
  auto asset = loader->second(name);
  // Stored only after the loader has returned: a load that throws leaves no entry, and the next
  // request tries again.
  cache_[key] = asset;
  return asset;
}

void Assets::ThrowWrongType(const std::string& name, const std::type_info& type) {
  throw LoadError(fmt::format("asset '{}' is not a {}", name, Registry::Get().NameOf(type)));
}

std::shared_ptr<Asset> Resources::Load(const std::string& name) {
  const auto path = Assets::Get().PathOf("resources", name + ".json");
  if (!std::filesystem::exists(path))
    throw LoadError(fmt::format("resource '{}' not found ({})", name, path.string()));
  return LoadDataAsset(path.string(), name);
}

}  // namespace engine
