#include "engine/core/data/Template.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/data/ProjectSettings.h"
#include "engine/core/data/Registry.h"

namespace engine {
namespace detail {

// Bounds that no real data comes near; deeper nesting is bad data, not a stack overflow.
constexpr std::size_t kMaxTemplateNesting = 256;
constexpr int kMaxObjectDepth = 1024;  // well within the stack of a sanitizer build

// "Type#n" split into the type and n (0 without a suffix); false when n is not a number.
bool SplitType(const std::string& written, std::string& type, std::size_t& index) {
  const std::size_t mark = written.rfind('#');
  type = written.substr(0, mark);
  index = 0;
  if (mark == std::string::npos) return true;
  const std::string digits = written.substr(mark + 1);
  if (digits.empty() || digits.size() > 4 ||
      digits.find_first_not_of("0123456789") != std::string::npos)
    return false;
  index = std::stoul(digits);
  return true;
}

// The member `key` of the object `j`, or null. One lookup by a view: the builder asks for a few
// fixed keys of every object of every clone.
const nlohmann::json* Member(const nlohmann::json& j, std::string_view key) {
  const auto it = j.find(key);
  return it != j.end() ? &*it : nullptr;
}

const std::string* TemplateNameOf(const nlohmann::json& j) {
  const auto t = j.find("template");
  return j.is_object() && t != j.end() && t->is_string() ? &t->get_ref<const std::string&>()
                                                         : nullptr;
}

std::string NameIn(const nlohmann::json& j) {
  const auto name = j.find("name");
  return name != j.end() && name->is_string() ? name->get<std::string>() : "GameObject";
}

// The fields a component's JSON sets (and its "enabled" flag), read into `b`.
void ReadComponentFields(const TypeInfo& info, Behaviour& b, const nlohmann::json& j,
                         LoadContext& ctx) {
  void* object = info.fromBehaviour(&b);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string_view key = it.key();
    if (key == "type") continue;
    LoadContext::Scope scope(ctx, key);
    ctx.field = it.key();
    if (key == "enabled") {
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
  Builder(World& world, Scene* scene, std::shared_ptr<const std::string> file,
          std::shared_ptr<const std::string> text)
      : world_(world), scene_(scene), ctx_(std::move(file), std::move(text)) {
    ctx_.world = &world;
  }

  // An object made from templates is read in layers: the object itself, then the template it is
  // made from, and so on down to a template that is a plain object (the base). The base builds the
  // tree; each layer above it, from the inside out, sets the plain keys it names and overrides the
  // tree's components and children. An object without a template is its own base.
  GameObject& Object(const nlohmann::json& j, Transform* parent, const std::string& parentPath) {
    if (!j.is_object()) ctx_.Fail(std::string("expected an object, got ") + JsonKind(j));
    const auto pathOf = [&parentPath](const std::string& n) {
      return parentPath.empty() ? n : parentPath + "/" + n;
    };
    if (const nlohmann::json* t = Member(j, "template"))  // a missing one names who wanted it
      ctx_.objectPath =
          pathOf(NameOf(j, t->is_string() ? t->get_ref<const std::string&>() : kDefaultName));
    std::vector<Layer> layers = Layers(j);
    const std::size_t base = layers.size() - 1;
    const std::string* name = nullptr;  // in the layers' JSON, which outlives this build
    for (std::size_t k = base + 1; k-- > 0;) {
      Layer& l = layers[k];
      Enter(l, l.source);
      if (k < base) l.treeName = name;                            // the tree this layer overrides
      name = &NameOf(*l.json, k == base ? kDefaultName : *name);  // unnamed: the tree's name
      if (k == base) l.treeName = name;
    }
    ctx_.objectPath = pathOf(*name);
    for (std::size_t k = base + 1; k-- > 0;) {
      Enter(layers[k], layers[k].source);
      CheckKeys(*layers[k].json, k < base);
    }
    const std::size_t firstFixup = ctx_.fixups.size();
    if (depth_ >= kMaxObjectDepth)
      ctx_.Fail(fmt::format("objects nest deeper than {} levels", kMaxObjectDepth));
    GameObject& o = world_.NewObject(*name, scene_, parent);
    if (depth_ == 0) roots_.push_back(&o);
    depth_++;
    // Each plain key from the outermost layer that sets it, in kPlainKeys' order; one pass over
    // each layer's members rather than a lookup per key and layer.
    constexpr std::size_t kPlain = std::size(kPlainKeys);
    const Layer* setBy[kPlain] = {};
    const nlohmann::json* values[kPlain] = {};
    for (const Layer& l : layers)
      for (auto it = l.json->begin(); it != l.json->end(); ++it) {
        const std::size_t p = PlainIndex(it.key());
        if (p < kPlain && !values[p]) {
          setBy[p] = &l;
          values[p] = &it.value();
        }
      }
    for (std::size_t p = 0; p < kPlain; ++p)
      if (values[p]) {
        Enter(*setBy[p], setBy[p]->source);
        Plain(o, kPlainKeys[p], *values[p]);
      }
    const std::string myPath = ctx_.objectPath;
    std::vector<TreeName> names;  // only an object made from templates resolves its own
    if (base > 0) {
      names.reserve(base + 1);
      names.push_back({ctx_.fixups.size(), layers[base].treeName});
    }
    Enter(layers[base], layers[base].source);
    Components(o, *layers[base].json);
    Children(o, *layers[base].json, myPath);
    for (std::size_t k = base; k-- > 0;) {
      Enter(layers[k], layers[k].overrideSource);
      names.push_back({ctx_.fixups.size(), layers[k].treeName});
      Override(o, *layers[k].json, myPath);
    }
    // References inside a template point inside this copy of it, whatever else the file holds.
    if (base > 0) {
      ResolveReferences(firstFixup, &o, names);
      ctx_.component.clear();
      ctx_.field.clear();
      templateChain_.resize(templateChain_.size() - base);
    }
    Enter(layers[0], layers[0].source);
    ctx_.objectPath = parentPath;
    depth_--;
    return o;
  }

  // What the references recorded from `first` on call the root of the clone they point into.
  struct TreeName {
    std::size_t first;
    const std::string* name;
  };

  // Resolves the references recorded from `first` on: inside `scope` (whose root `names` say what
  // they call) when given, else against the file's roots.
  void ResolveReferences(std::size_t first = 0, GameObject* scope = nullptr,
                         const std::vector<TreeName>& names = {}) {
    const LoadContext::Source source = ctx_.source();
    static const std::string kNoName;
    std::size_t mark = 0;
    for (std::size_t i = first; i < ctx_.fixups.size(); ++i) {
      while (mark + 1 < names.size() && names[mark + 1].first <= i) ++mark;
      const std::string& scopeName = names.empty() ? kNoName : *names[mark].name;
      auto& f = ctx_.fixups[i];
      ctx_.SetSource(std::move(f.source));  // moved: the fixup is dropped once applied
      ctx_.EnterFixup(f);
      GameObject* target = Find(f.path, scope, scopeName);
      if (!target)
        ctx_.Fail("reference '" + f.path + "' names no object in " +
                  (scope ? "template '" + scopeName + "'" : std::string("this file")));
      f.apply(target, ctx_);
    }
    ctx_.DropFixups(first);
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
  // The name is read in place: a string is all a name must be, and it lives as long as the JSON.
  inline static const std::string kDefaultName = "GameObject";
  const std::string& NameOf(const nlohmann::json& j, const std::string& fallback = kDefaultName) {
    const nlohmann::json* n = Member(j, "name");
    if (!n) return fallback;
    if (!n->is_string()) {  // the string reader's own error
      LoadContext::Scope scope(ctx_, "name");
      ctx_.field = "name";
      std::string name;
      FieldReader<std::string>::Read(name, *n, ctx_);
    }
    ctx_.field.clear();  // as reading it leaves the location
    return n->get_ref<const std::string&>();
  }

  // One file's part of an object made from templates (see Object).
  struct Layer {
    const nlohmann::json* json;
    LoadContext::Source source;             // the file it is read in
    std::string pointer;                    // where json sits there
    std::shared_ptr<Template> made;         // the template it is made from; none for the base
    LoadContext::Source overrideSource;     // source, naming that template as the one overridden
    const std::string* treeName = nullptr;  // what its references call the clone's root, as the
                                            // template's own do
  };

  static constexpr std::string_view kPlainKeys[] = {"active",   "layer", "position",
                                                    "rotation", "scale", "tag"};
  static constexpr std::string_view kAddComponents = "addComponents";
  // The index of `key` in kPlainKeys, or its size.
  static std::size_t PlainIndex(std::string_view key) {
    return static_cast<std::size_t>(std::find(std::begin(kPlainKeys), std::end(kPlainKeys), key) -
                                    std::begin(kPlainKeys));
  }

  void Enter(const Layer& l, const LoadContext::Source& source) {
    ctx_.SetSource(source);
    ctx_.pointer = l.pointer;
  }

  // `j`, then each template under it; the chain of templates being built grows by one per template.
  std::vector<Layer> Layers(const nlohmann::json& j) {
    std::vector<Layer> layers;
    layers.reserve(4);  // an object, its template and a base or two: no regrowth
    layers.push_back({&j, ctx_.source(), ctx_.pointer, nullptr, {}, {}});
    while (const nlohmann::json* made = Member(*layers.back().json, "template")) {
      Layer& l = layers.back();
      Enter(l, l.source);
      l.made = LoadTemplate(*made);
      l.overrideSource = l.source;
      l.overrideSource.usedBy = LoadContext::UsedBy::Override(l.made, l.source.usedBy);
      LoadContext::TemplateScope scope(ctx_, l.made, l.pointer + "/template", l.made->sharedFile(),
                                       l.made->text(), l.made->pointer());
      layers.push_back({&l.made->json(), ctx_.source(), ctx_.pointer, nullptr, {}, {}});
    }
    return layers;
  }

  // `t`: an object's "template".
  std::shared_ptr<Template> LoadTemplate(const nlohmann::json& t) {
    LoadContext::Scope scope(ctx_, "template");
    if (!t.is_string()) ctx_.Fail("\"template\" must be a template's name");
    const std::string& name = t.get_ref<const std::string&>();
    // A template that contains itself, directly or through others, would never end.
    const bool cycle =
        std::find(templateChain_.begin(), templateChain_.end(), name) != templateChain_.end();
    templateChain_.push_back(name);
    if (cycle) ctx_.Fail(fmt::format("templates include each other: {}", Chain()));
    if (templateChain_.size() > kMaxTemplateNesting)
      ctx_.Fail(
          fmt::format("templates nest deeper than {} levels: {}", kMaxTemplateNesting, Chain()));
    try {
      return Assets::Get().Load<Template>(name);
    } catch (const std::exception& e) {
      ctx_.Fail(e.what());
    }
  }

  // `overrides`: the layer overrides a template's tree, so it may add components too.
  void CheckKeys(const nlohmann::json& j, bool overrides) {
    static constexpr std::string_view kKeys[] = {"name", "template", "components", "children"};
    for (auto it = j.begin(); it != j.end(); ++it) {
      const auto known = [&it](std::string_view key) { return it.key() == key; };
      if (std::any_of(std::begin(kKeys), std::end(kKeys), known) ||
          std::any_of(std::begin(kPlainKeys), std::end(kPlainKeys), known) ||
          (overrides && it.key() == kAddComponents))
        continue;
      LoadContext::Scope scope(ctx_, it.key());
      ctx_.field = it.key();
      if (it.key() == kAddComponents)
        ctx_.Fail(
            "\"addComponents\" adds to an object made from a template; an object of its own "
            "lists every component in \"components\"");
      ctx_.Fail("unknown object key '" + it.key() + "'");
    }
  }

  // One of kPlainKeys.
  void Plain(GameObject& o, std::string_view key, const nlohmann::json& v) {
    LoadContext::Scope scope(ctx_, key);
    ctx_.field = key;
    if (key == "tag") {
      std::string tag;
      FieldReader<std::string>::Read(tag, v, ctx_);
      o.SetTag(tag);
    } else if (key == "layer") {
      o.SetLayer(LayerIndex(v));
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
    } else {
      Vector3 s{1, 1, 1};
      FieldReader<Vector3>::Read(s, v, ctx_);
      o.transform().SetLocalScale(s);
    }
    ctx_.field.clear();
  }

  // Calls `each` on every entry of the list `j[key]` (when present), each in its own error scope.
  template <class F>
  void EachOf(const nlohmann::json& j, std::string_view key, F&& each) {
    const nlohmann::json* found = Member(j, key);
    if (!found) return;
    LoadContext::Scope scope(ctx_, key);
    const auto& list = *found;
    if (!list.is_array()) ctx_.Fail(fmt::format("\"{}\" must be a list", key));
    for (std::size_t i = 0; i < list.size(); ++i) {
      LoadContext::Scope item(ctx_, std::to_string(i));
      each(list[i]);
    }
  }

  void Components(GameObject& o, const nlohmann::json& j) {
    EachOf(j, "components", [&](const nlohmann::json& c) { Component(o, c); });
    ctx_.component.clear();
  }

  void Children(GameObject& o, const nlohmann::json& j, const std::string& path) {
    EachOf(j, "children", [&](const nlohmann::json& c) { Object(c, &o.transform(), path); });
  }

  // A layer's "components", "addComponents" and "children" over the tree built so far: each
  // component entry sets fields of a component `o` has; each added one is a new component after
  // `o`'s own; a child entry with a "path" overrides that object below `o`, any other is a new
  // child.
  void Override(GameObject& o, const nlohmann::json& j, const std::string& path) {
    EachOf(j, "components", [&](const nlohmann::json& c) { OverrideComponent(o, c); });
    EachOf(j, kAddComponents, [&](const nlohmann::json& c) { Component(o, c); });
    ctx_.component.clear();
    EachOf(j, "children", [&](const nlohmann::json& c) {
      if (c.is_object() && Member(c, "path"))
        OverrideChild(o, c, path);
      else
        Object(c, &o.transform(), path);
    });
  }

  void OverrideChild(GameObject& o, const nlohmann::json& j, const std::string& path) {
    Transform* found = nullptr;
    {
      LoadContext::Scope scope(ctx_, "path");
      const auto& p = j["path"];
      if (!p.is_string() || p.get<std::string>().empty())
        ctx_.Fail("\"path\" must name an object below '" + path + "', as \"Child/Grandchild\"");
      found = o.transform().Find(p.get<std::string>());
      if (!found)
        ctx_.Fail("path '" + p.get<std::string>() + "' names no object below '" + path + "'");
    }
    GameObject& target = found->gameObject();
    // Its own copy, handed down: building new children below moves ctx_.objectPath about.
    const std::string childPath = path + "/" + j["path"].get<std::string>();
    ctx_.objectPath = childPath;
    for (auto it = j.begin(); it != j.end(); ++it) {
      const auto known = [&it](std::string_view key) { return it.key() == key; };
      if (std::any_of(std::begin(kPlainKeys), std::end(kPlainKeys), known)) {
        Plain(target, it.key(), it.value());
      } else if (it.key() != "path" && it.key() != "components" && it.key() != kAddComponents &&
                 it.key() != "children") {
        LoadContext::Scope scope(ctx_, it.key());
        ctx_.field = it.key();
        ctx_.Fail(
            "an object inside a template can have overridden only tag, layer, active, "
            "position, rotation, scale, components, addComponents and children");
      }
    }
    Override(target, j, childPath);
    ctx_.objectPath = path;
  }

  // Sets the fields `j` names on o's component of `j`'s type ("Type#1": the second of that type).
  void OverrideComponent(GameObject& o, const nlohmann::json& j) {
    const nlohmann::json* written = j.is_object() ? Member(j, "type") : nullptr;
    if (!written || !written->is_string())
      ctx_.Fail(
          "a component override needs a \"type\" naming a component of the object, as "
          "\"SpriteRenderer\" or \"SpriteRenderer#1\"");
    const TypeInfo* info = nullptr;
    Behaviour* target = nullptr;
    {
      LoadContext::Scope scope(ctx_, "type");
      std::tie(info, target) = OverriddenComponent(o, written->get_ref<const std::string&>());
    }
    ReadComponentFields(*info, *target, j, ctx_);
    if (info->validate) info->validate(*target, ctx_);
    ctx_.field.clear();
  }

  std::pair<const TypeInfo*, Behaviour*> OverriddenComponent(GameObject& o,
                                                             const std::string& written) {
    ctx_.component = written;
    std::string type;
    std::size_t index = 0;
    if (!SplitType(written, type, index)) ctx_.Fail("expected a component number after '#'");
    const TypeInfo* info = Registry::Get().Find(type);
    if (!info || !info->makeComponent) ctx_.Fail("unknown component type '" + type + "'");
    std::size_t count = 0;
    for (const auto& c : o.components()) {
      const auto& component = *c;  // typeid of a plain reference: clang warns on `*c`
      if (std::type_index(typeid(component)) == info->type && count++ == index)
        return {info, c.get()};
    }
    if (count == 0) ctx_.Fail(fmt::format("'{}' has no {} to override", ctx_.objectPath, type));
    ctx_.Fail(fmt::format("'{}' has {} {} (#0 to #{})", ctx_.objectPath, count, type, count - 1));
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

  int LayerIndex(const nlohmann::json& v) {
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
    const nlohmann::json* written = j.is_object() ? Member(j, "type") : nullptr;
    if (!written || !written->is_string())
      ctx_.Fail("a component needs a \"type\" naming a registered type");
    const std::string& type = written->get_ref<const std::string&>();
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

  // Splits the path at its first slash: "Gun/Barrel/Tip" looks for a root called Gun and then for
  // "Barrel/Tip" below it. With a scope the first part is compared with scopeName, so the
  // reference still works when that copy is named "LeftGun". Without one, roots sharing a name are
  // tried in order until one has the rest of the path. Returns null when nothing matches.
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
    : file_(std::make_shared<const std::string>(std::move(file))),
      text_(std::move(text)),
      object_(std::make_unique<const nlohmann::json>(std::move(object))),
      pointer_(std::move(pointer)) {}

Template::~Template() = default;

std::shared_ptr<Template> Template::FromFile(const std::string& path, const std::string& name) {
  // The text stays with the template, so that errors in later builds can still be given a line.
  auto text = std::make_shared<const std::string>(ReadTextFile(path));
  nlohmann::json root = ParseJson(*text, path);
  if (!root.is_object()) throw LoadError(path + ": a template must be one object");
  auto t = std::make_shared<Template>(path, text, std::move(root), "");
  t->SetAssetName(name);
  return t;
}

namespace {

// Reads the entries of `j[key]` whose type is `info`'s (index 0 only): a plain object's first
// one, an override's every one, an addition's first. True when one was read.
bool ReadEntries(const nlohmann::json& j, const char* key, const TypeInfo& info, Behaviour& out,
                 LoadContext& ctx, bool everyOne) {
  if (!j.contains(key) || !j[key].is_array()) return false;
  LoadContext::Scope list(ctx, key);
  bool found = false;
  for (std::size_t i = 0; i < j[key].size(); ++i) {
    const auto& c = j[key][i];
    std::string type;
    std::size_t index = 0;
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string() ||
        !detail::SplitType(c["type"].get<std::string>(), type, index) || type != info.name ||
        index != 0)
      continue;
    LoadContext::Scope item(ctx, std::to_string(i));
    detail::ReadComponentFields(info, out, c, ctx);
    if (!everyOne) return true;
    found = true;
  }
  return found;
}

bool ReadRoot(const Template& t, const TypeInfo& info, Behaviour& out, std::size_t depth) {
  const nlohmann::json& j = t.json();
  LoadContext ctx(t.file(), t.text());
  ctx.pointer = t.pointer();
  ctx.objectPath = detail::NameIn(j);
  ctx.component = info.name;
  const std::string* base = detail::TemplateNameOf(j);
  if (!base) return ReadEntries(j, "components", info, out, ctx, false);
  if (depth >= detail::kMaxTemplateNesting)
    throw LoadError(fmt::format("{}: templates nest deeper than {} levels", t.file(),
                                detail::kMaxTemplateNesting));
  // An override sets fields of the root's component; one it adds is the root's only when the
  // template under it has none.
  if (ReadRoot(*Assets::Get().Load<Template>(*base), info, out, depth + 1)) {
    ReadEntries(j, "components", info, out, ctx, true);
    return true;
  }
  return ReadEntries(j, "addComponents", info, out, ctx, false);
}

}  // namespace

bool Template::ReadRootComponent(Behaviour& out) const {
  const TypeInfo* info = Registry::Get().FindByType(typeid(out));
  if (!info || !info->makeComponent)
    throw KeyError("ReadRootComponent: " + TypeNameOf(typeid(out)) +
                   " is not a registered component");
  return ReadRoot(*this, *info, out, 0);
}

namespace {

nlohmann::json Flatten(const nlohmann::json& j, const std::string& path,
                       std::vector<std::string>& chain);

// Merges an override's component fields into the matching component of `node`.
void MergeComponents(nlohmann::json& node, const nlohmann::json& list) {
  if (!list.is_array() || !node.contains("components") || !node["components"].is_array()) return;
  for (const auto& c : list) {
    std::string type;
    std::size_t index = 0;
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string() ||
        !detail::SplitType(c["type"].get<std::string>(), type, index))
      continue;
    for (auto& mine : node["components"])
      if (mine.is_object() && mine.contains("type") && mine["type"] == type && index-- == 0) {
        for (auto it = c.begin(); it != c.end(); ++it)
          if (it.key() != "type") mine[it.key()] = it.value();
        break;
      }
  }
}

nlohmann::json* ChildAt(nlohmann::json& node, const std::string& path) {
  nlohmann::json* at = &node;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string name = path.substr(start, slash - start);
    nlohmann::json* next = nullptr;
    if (at->contains("children") && (*at)["children"].is_array())
      for (auto& c : (*at)["children"])
        if (c.is_object() && detail::NameIn(c) == name) {
          next = &c;
          break;
        }
    if (!next) return nullptr;
    at = next;
    start = slash + 1;
  }
  return at;
}

// Applies an override (a layer over a template, or a "path" entry) to the flat `node`.
void MergeOverride(nlohmann::json& node, const nlohmann::json& over, const std::string& path,
                   std::vector<std::string>& chain) {
  for (auto it = over.begin(); it != over.end(); ++it) {
    if (it.key() == "template" || it.key() == "path") continue;
    if (it.key() == "components") {
      MergeComponents(node, it.value());
    } else if (it.key() == "addComponents") {
      if (!it.value().is_array()) continue;
      for (const auto& c : it.value()) node["components"].push_back(c);
    } else if (it.key() == "children") {
      if (!it.value().is_array()) continue;
      for (const auto& c : it.value()) {
        if (c.is_object() && c.contains("path") && c["path"].is_string()) {
          if (nlohmann::json* child = ChildAt(node, c["path"].get<std::string>()))
            MergeOverride(*child, c, path + "/" + c["path"].get<std::string>(), chain);
        } else {
          node["children"].push_back(Flatten(c, path, chain));
        }
      }
    } else {
      node[it.key()] = it.value();
    }
  }
}

// The plain tree (no "template" left) that building `j` makes, overrides merged in; `path` is the
// parent's. `chain`: the templates being followed, outermost first; one that holds itself is
// refused, as building it would be, before it can multiply. Overrides that name nothing are left
// for the build to report.
nlohmann::json Flatten(const nlohmann::json& j, const std::string& path,
                       std::vector<std::string>& chain) {
  if (!j.is_object()) return nlohmann::json::object();
  const std::string* name = detail::TemplateNameOf(j);
  if (!name) {
    nlohmann::json out = j;
    if (out.contains("children") && out["children"].is_array())
      for (auto& c : out["children"]) c = Flatten(c, path, chain);
    return out;
  }
  if (std::find(chain.begin(), chain.end(), *name) != chain.end())
    throw LoadError(
        fmt::format("templates include each other: '{}' holds itself under '{}'", *name, path));
  if (chain.size() >= detail::kMaxTemplateNesting)
    throw LoadError(fmt::format("templates nest deeper than {} levels under '{}'",
                                detail::kMaxTemplateNesting, path));
  const auto t = Assets::Get().Load<Template>(*name);
  chain.push_back(*name);
  nlohmann::json out = Flatten(t->json(), path, chain);
  MergeOverride(out, j, path, chain);
  chain.pop_back();
  return out;
}

void VisitComponents(const nlohmann::json& j, const std::string& path,
                     const std::function<void(const std::string&, const nlohmann::json&)>& visit) {
  if (j.contains("components") && j["components"].is_array())
    for (const auto& c : j["components"]) visit(path, c);
  if (j.contains("children") && j["children"].is_array())
    for (const auto& child : j["children"]) {
      VisitComponents(child, path + "/" + detail::NameIn(child), visit);
    }
}

}  // namespace

void Template::ForEachComponent(
    const std::function<void(const std::string&, const nlohmann::json&)>& visit) const {
  std::vector<std::string> chain{assetName()};
  const std::string root = detail::NameIn(*object_);
  VisitComponents(Flatten(*object_, root, chain), root, visit);
}

GameObject& Template::Build(World& world, Scene* scene, Transform* parent,
                            const std::function<void(GameObject&)>& place) const {
  detail::Builder b(world, scene, file_, text_);
  b.ctx().pointer = pointer_;
  b.StartChain(assetName());
  world.BeginBuild();
  try {
    GameObject& root = b.Object(*object_, parent, parent ? parent->gameObject().path() : "");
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
  detail::Builder b(world, scene, std::make_shared<const std::string>(file), std::move(text));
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
