#include "engine/core/data/Template.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/data/ProjectSettings.h"
#include "engine/core/data/Registry.h"

namespace engine {
namespace detail {

// Bounds that no real data comes near; deeper nesting is bad data, not a stack overflow.
constexpr std::size_t kMaxTemplateNesting = 256;
constexpr int kMaxObjectDepth = 1024;  // well within the stack of a sanitizer build

// The fields a component's JSON sets (and its "enabled" flag), read into `b`.
void ReadComponentFields(const TypeInfo& info, Behaviour& b, const nlohmann::json& j,
                         LoadContext& ctx) {
  void* object = info.fromBehaviour(&b);
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "type") continue;
    LoadContext::Scope scope(ctx, it.key());
    ctx.field = it.key();
    if (it.key() == "enabled") {
      bool enabled = true;
      FieldReader<bool>::Read(enabled, it.value(), ctx);
      b.SetEnabledBeforeAttach(enabled);
      continue;
    }
    const FieldInfo* f = info.FindField(it.key());
    if (!f) ctx.Fail("unknown field '" + it.key() + "' of " + info.name);
    f->read(object, it.value(), ctx);
  }
  ctx.field.clear();
}

// Builds the objects of one file; a friend of World for its build entry points.
class Builder {
 public:
  Builder(World& world, Scene* scene, const std::string& file,
          std::shared_ptr<const std::string> text)
      : world_(world), scene_(scene), ctx_(file, std::move(text)) {
    ctx_.world = &world;
  }

  GameObject& Object(const nlohmann::json& j, Transform* parent, const std::string& parentPath) {
    if (!j.is_object()) ctx_.Fail(std::string("expected an object, got ") + JsonKind(j));
    const auto pathOf = [&parentPath](const std::string& n) {
      return parentPath.empty() ? n : parentPath + "/" + n;
    };
    const nlohmann::json* data = &j;
    nlohmann::json merged;
    std::string templateName;  // what the template's own references call its root
    std::shared_ptr<Template> from;
    const std::string usedAt = ctx_.pointer + "/template";
    // What the template gives (every key the object does not override) is read in its own file,
    // so that a mistake there names the template's line and then this object.
    const auto inTemplate = [&](std::optional<LoadContext::TemplateScope>& scope,
                                const std::string& key) {
      if (from && !j.contains(key))
        scope.emplace(ctx_, from->assetName(), usedAt, from->file(), from->text(), from->pointer());
    };
    if (j.contains("template")) {
      // A missing template names the object that wanted it.
      ctx_.objectPath = pathOf(
          NameOf(j, j["template"].is_string() ? j["template"].get<std::string>() : "GameObject"));
      merged = FromTemplate(j, templateName, from), data = &merged;
    }
    std::string name;
    {
      std::optional<LoadContext::TemplateScope> scope;
      inTemplate(scope, "name");
      name = NameOf(*data);
    }
    ctx_.objectPath = pathOf(name);
    const std::size_t firstFixup = ctx_.fixups.size();
    if (depth_ >= kMaxObjectDepth)
      ctx_.Fail(fmt::format("objects nest deeper than {} levels", kMaxObjectDepth));
    GameObject& o = world_.NewObject(name, scene_, parent);
    if (depth_ == 0) roots_.push_back(&o);
    depth_++;
    for (auto it = data->begin(); it != data->end(); ++it) {
      std::optional<LoadContext::TemplateScope> source;
      inTemplate(source, it.key());
      LoadContext::Scope scope(ctx_, it.key());
      ctx_.field = it.key();
      const std::string& key = it.key();
      const auto& v = it.value();
      if (key == "name" || key == "template") {
        if (!v.is_string()) ctx_.Fail(std::string("expected a string, got ") + JsonKind(v));
      } else if (key == "tag") {
        std::string tag;
        FieldReader<std::string>::Read(tag, v, ctx_);
        o.SetTag(tag);
      } else if (key == "layer") {
        o.SetLayer(Layer(v));
      } else if (key == "active") {
        bool active = true;
        FieldReader<bool>::Read(active, v, ctx_);
        o.SetActive(active);  // held back while building
      } else if (key == "position") {
        Vector3 p;
        FieldReader<Vector3>::Read(p, v, ctx_);
        o.transform().SetLocalPosition(p);
      } else if (key == "rotation") {
        float r = 0;
        FieldReader<float>::Read(r, v, ctx_);
        o.transform().SetLocalRotation(r);
      } else if (key == "scale") {
        Vector3 s{1, 1, 1};
        FieldReader<Vector3>::Read(s, v, ctx_);
        o.transform().SetLocalScale(s);
      } else if (key == "components" || key == "children") {
        // after the plain keys, below
      } else {
        ctx_.Fail("unknown object key '" + key + "'");
      }
    }
    ctx_.field.clear();
    const std::string myPath = ctx_.objectPath;
    if (data->contains("components")) {
      std::optional<LoadContext::TemplateScope> source;
      inTemplate(source, "components");
      LoadContext::Scope scope(ctx_, "components");
      const auto& list = (*data)["components"];
      if (!list.is_array()) ctx_.Fail("\"components\" must be a list");
      for (std::size_t i = 0; i < list.size(); ++i) {
        LoadContext::Scope item(ctx_, std::to_string(i));
        Component(o, list[i]);
      }
      ctx_.component.clear();
    }
    if (data->contains("children")) {
      std::optional<LoadContext::TemplateScope> source;
      inTemplate(source, "children");
      LoadContext::Scope scope(ctx_, "children");
      const auto& list = (*data)["children"];
      if (!list.is_array()) ctx_.Fail("\"children\" must be a list");
      for (std::size_t i = 0; i < list.size(); ++i) {
        LoadContext::Scope item(ctx_, std::to_string(i));
        Object(list[i], &o.transform(), myPath);
      }
    }
    // References inside a template point inside this copy of it, whatever else the file holds.
    if (data == &merged) {
      ResolveReferences(firstFixup, &o, templateName);
      ctx_.component.clear();
      ctx_.field.clear();
      templateChain_.pop_back();
    }
    ctx_.objectPath = parentPath;
    depth_--;
    return o;
  }

  // Resolves the references recorded from `first` on: inside `scope` (called `scopeName` by them)
  // when given, else against the file's roots.
  void ResolveReferences(std::size_t first = 0, GameObject* scope = nullptr,
                         const std::string& scopeName = "") {
    const LoadContext::Source source = ctx_.source();
    for (std::size_t i = first; i < ctx_.fixups.size(); ++i) {
      auto& f = ctx_.fixups[i];
      ctx_.SetSource(f.source);
      ctx_.pointer = f.pointer;
      ctx_.objectPath = f.objectPath;
      ctx_.component = f.component;
      ctx_.field = f.field;
      GameObject* target = Find(f.path, scope, scopeName);
      if (!target)
        ctx_.Fail("reference '" + f.path + "' names no object in " +
                  (scope ? "template '" + scopeName + "'" : std::string("this file")));
      f.apply(target, ctx_);
    }
    ctx_.fixups.erase(ctx_.fixups.begin() + static_cast<long>(first), ctx_.fixups.end());
    ctx_.SetSource(source);
  }

  // The template being built is the first of the chain.
  void StartChain(const std::string& templateName) {
    if (!templateName.empty()) templateChain_.push_back(templateName);
  }
  std::vector<GameObject*>& roots() { return roots_; }
  LoadContext& ctx() { return ctx_; }

 private:
  // An object's "name", checked; `fallback` when it has none.
  std::string NameOf(const nlohmann::json& j, const std::string& fallback = "GameObject") {
    if (!j.contains("name")) return fallback;
    LoadContext::Scope scope(ctx_, "name");
    ctx_.field = "name";
    std::string name;
    FieldReader<std::string>::Read(name, j["name"], ctx_);
    ctx_.field.clear();
    return name;
  }

  nlohmann::json FromTemplate(const nlohmann::json& j, std::string& rootName,
                              std::shared_ptr<Template>& t) {
    LoadContext::Scope scope(ctx_, "template");
    if (!j["template"].is_string()) ctx_.Fail("\"template\" must be a template's name");
    const std::string name = j["template"].get<std::string>();
    // A template that contains itself, directly or through others, would never end.
    const bool cycle =
        std::find(templateChain_.begin(), templateChain_.end(), name) != templateChain_.end();
    templateChain_.push_back(name);
    if (cycle) ctx_.Fail(fmt::format("templates include each other: {}", Chain()));
    if (templateChain_.size() > kMaxTemplateNesting)
      ctx_.Fail(
          fmt::format("templates nest deeper than {} levels: {}", kMaxTemplateNesting, Chain()));
    try {
      t = Assets::Get().Load<Template>(name);
    } catch (const std::exception& e) {
      ctx_.Fail(e.what());
    }
    nlohmann::json merged = t->json();
    rootName = NameOf(merged);
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "template") continue;
      if (it.key() == "components" || it.key() == "children")
        ctx_.Fail(
            "an object made from a template can override only name, tag, layer, active, position, "
            "rotation, scale");
      merged[it.key()] = it.value();
    }
    return merged;
  }

  // The templates being built, outermost first ("A -> B -> A"), long chains shortened.
  std::string Chain() const {
    constexpr std::size_t kShown = 3;
    const std::size_t n = templateChain_.size();
    std::string chain;
    for (std::size_t i = 0; i < n; ++i) {
      if (n > 3 * kShown && i == kShown) {
        chain += " -> ...";
        i = n - kShown;
      }
      chain += (chain.empty() ? "" : " -> ") + templateChain_[i];
    }
    return chain;
  }

  int Layer(const nlohmann::json& v) {
    if (v.is_number_integer()) {
      // Compared before narrowing: 2^32 + 5 is no layer 5.
      if (v.is_number_unsigned() ? v.get<std::uint64_t>() > 31
                                 : v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > 31)
        ctx_.Fail("layer must be 0..31");
      return v.get<int>();
    }
    if (!v.is_string()) ctx_.Fail(std::string("expected a layer name, got ") + JsonKind(v));
    const int layer = ProjectSettings::Get().LayerIndex(v.get<std::string>());
    if (layer < 0)
      ctx_.Fail("layer '" + v.get<std::string>() + "' is not defined in the project settings");
    return layer;
  }

  void Component(GameObject& o, const nlohmann::json& j) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
      ctx_.Fail("a component needs a \"type\" naming a registered type");
    const std::string type = j["type"].get<std::string>();
    ctx_.component = type;
    const TypeInfo* info = Registry::Get().Find(type);
    if (!info || !info->makeComponent) {
      LoadContext::Scope scope(ctx_, "type");
      ctx_.Fail("unknown component type '" + type + "'");
    }
    std::unique_ptr<Behaviour> made = info->makeComponent();
    ReadComponentFields(*info, *made, j, ctx_);
    if (info->validate) info->validate(*made, ctx_);
    ctx_.field.clear();
    o.Attach(std::move(made));
  }

  GameObject* Find(const std::string& path, GameObject* scope, const std::string& scopeName) const {
    const auto slash = path.find('/');
    const std::string first = path.substr(0, slash);
    const auto below = [&](GameObject* r) -> GameObject* {
      if (slash == std::string::npos) return r;
      Transform* t = r->transform().Find(path.substr(slash + 1));
      return t ? &t->gameObject() : nullptr;
    };
    if (scope) return first == scopeName ? below(scope) : nullptr;
    for (GameObject* r : roots_)
      if (r->name() == first)
        if (GameObject* found = below(r)) return found;
    return nullptr;
  }

  World& world_;
  Scene* scene_;
  LoadContext ctx_;
  std::vector<GameObject*> roots_;
  std::vector<std::string> templateChain_;
  int depth_ = 0;
};

}  // namespace detail

Template::Template(std::string file, std::shared_ptr<const std::string> text, nlohmann::json object,
                   std::string pointer)
    : file_(std::move(file)),
      text_(std::move(text)),
      object_(std::move(object)),
      pointer_(std::move(pointer)) {}

std::shared_ptr<Template> Template::FromFile(const std::string& path, const std::string& name) {
  auto text = std::make_shared<const std::string>(ReadTextFile(path));
  nlohmann::json root = ParseJson(*text, path);
  if (!root.is_object()) throw LoadError(path + ": a template must be one object");
  auto t = std::make_shared<Template>(path, text, std::move(root), "");
  t->SetAssetName(name);
  return t;
}

bool Template::ReadRootComponent(Behaviour& out) const {
  const TypeInfo* info = Registry::Get().FindByType(typeid(out));
  if (!info || !info->makeComponent)
    throw KeyError("ReadRootComponent: " + TypeNameOf(typeid(out)) +
                   " is not a registered component");
  if (object_.contains("template") && object_["template"].is_string())
    return Assets::Get()
        .Load<Template>(object_["template"].get<std::string>())
        ->ReadRootComponent(out);
  if (!object_.contains("components") || !object_["components"].is_array()) return false;
  const auto& list = object_["components"];
  LoadContext ctx(file_, text_);
  ctx.pointer = pointer_ + "/components";
  ctx.objectPath = object_.value("name", std::string("GameObject"));
  ctx.component = info->name;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& c = list[i];
    if (!c.is_object() || c.value("type", std::string()) != info->name) continue;
    LoadContext::Scope item(ctx, std::to_string(i));
    detail::ReadComponentFields(*info, out, c, ctx);
    return true;
  }
  return false;
}

namespace {

// `chain`: the templates being visited, outermost first; one that holds itself is refused, as
// building it would be, before it can multiply.
void VisitComponents(const nlohmann::json& j, const std::string& path,
                     std::vector<std::string>& chain,
                     const std::function<void(const std::string&, const nlohmann::json&)>& visit) {
  if (!j.is_object()) return;
  if (j.contains("template") && j["template"].is_string()) {
    const std::string name = j["template"].get<std::string>();
    if (std::find(chain.begin(), chain.end(), name) != chain.end())
      throw LoadError(
          fmt::format("templates include each other: '{}' holds itself under '{}'", name, path));
    if (chain.size() >= detail::kMaxTemplateNesting)
      throw LoadError(fmt::format("templates nest deeper than {} levels under '{}'",
                                  detail::kMaxTemplateNesting, path));
    const auto t = Assets::Get().Load<Template>(name);
    chain.push_back(name);
    VisitComponents(t->json(), path, chain, visit);
    chain.pop_back();
    return;
  }
  if (j.contains("components") && j["components"].is_array())
    for (const auto& c : j["components"]) visit(path, c);
  if (j.contains("children") && j["children"].is_array())
    for (const auto& child : j["children"]) {
      const auto text = [&child](const char* key) {
        return child.is_object() && child.contains(key) && child[key].is_string()
                   ? child[key].get<std::string>()
                   : std::string();
      };
      std::string name = text("name");
      if (name.empty()) name = text("template");
      VisitComponents(child, path + "/" + (name.empty() ? "GameObject" : name), chain, visit);
    }
}

}  // namespace

void Template::ForEachComponent(
    const std::function<void(const std::string&, const nlohmann::json&)>& visit) const {
  std::vector<std::string> chain{assetName()};
  const auto name = object_.find("name");
  VisitComponents(
      object_, name != object_.end() && name->is_string() ? name->get<std::string>() : "GameObject",
      chain, visit);
}

GameObject& Template::Build(World& world, Scene* scene, Transform* parent,
                            const std::function<void(GameObject&)>& place) const {
  detail::Builder b(world, scene, file_, text_);
  b.ctx().pointer = pointer_;
  b.StartChain(assetName());
  world.BeginBuild();
  try {
    GameObject& root = b.Object(object_, parent, parent ? parent->gameObject().path() : "");
    b.ResolveReferences();
    if (place) place(root);
    world.EndBuild({&root});
    return root;
  } catch (...) {
    world.AbortBuild(b.roots());
    throw;
  }
}

std::vector<GameObject*> BuildObjects(World& world, Scene* scene, const std::string& file,
                                      std::shared_ptr<const std::string> text,
                                      const nlohmann::json& objects, const std::string& pointer,
                                      const std::function<void()>& beforeHooks) {
  detail::Builder b(world, scene, file, std::move(text));
  b.ctx().pointer = pointer;
  b.ctx().sceneObjects = true;
  if (!objects.is_array()) b.ctx().Fail("\"objects\" must be a list");
  world.BeginBuild();
  try {
    for (std::size_t i = 0; i < objects.size(); ++i) {
      LoadContext::Scope item(b.ctx(), std::to_string(i));
      b.Object(objects[i], nullptr, "");
    }
    b.ResolveReferences();
    if (beforeHooks) {
      // Hooks run normally in there (objects made by old scenes' destroy hooks live and die).
      world.SuspendBuild();
      beforeHooks();
      world.BeginBuild();
    }
    world.EndBuild(b.roots());
    return b.roots();
  } catch (...) {
    world.AbortBuild(b.roots());
    throw;
  }
}

}  // namespace engine
