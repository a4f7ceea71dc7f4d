/*
 * Turns the JSON of templates and scenes into GameObjects. BuildTemplate and BuildScene set up the
 * load context and hand each root to BuildNode, which creates the object, places it, adds its
 * components and recurses into its children; a node with "template" goes through BuildNested,
 * which builds the other file in a scope of its own and then applies the overrides. References
 * written as "#path:Type" wait in the context until the tree they point into stands, and
 * ResolveRefs assigns them. Errors leave as LoadError, worded from the file and object path in the
 * context, so both must follow the node being built.
 */
#include "engine/assets/TemplateBuilder.h"

#include <array>
#include <string_view>

#include "engine/assets/FieldCodecs.h"
#include "engine/assets/Layers.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/ResourceCache.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/detail/EngineAccess.h"
#include "engine/physics/PhysicsRange.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// BuildNode rejects a key that is not listed here, so a misspelt key is an error instead of being
// ignored. A new key has to be added here, and the array size raised, before code that reads it
// can be reached.
constexpr std::array<std::string_view, 11> OBJECT_KEYS = {"name",     "active",   "layer", "tag",
                                                          "position", "rotation", "scale", "components",
                                                          "children", "template", "set"};

// An empty side adds no slash, since a file's root has the empty path: "" and "Ball" give "Ball",
// "Ball" and "position" give "Ball/position".
std::string Join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return a + "/" + b;
}

// The filter given to ResourceCache::Find; the static cast to Prefab in BuildNested relies on it.
bool IsPrefab(const Asset& a) { return dynamic_cast<const Prefab*>(&a) != nullptr; }

// The name a child will get, for the object path of messages before it exists.
std::string NodeName(const Json& node, const std::string& fallback) {
    // The node may still be malformed here. The fallback, such as "children[2]", then gives
    // BuildNode a path under which to report it.
    if (!node.is_object()) return fallback;
    if (auto it = node.find("name"); it != node.end() && it->is_string()) return it->get<std::string>();
    if (auto it = node.find("template"); it != node.end() && it->is_string()) {
        const std::string t = it->get<std::string>();
        const auto slash = t.rfind('/');
        // "@Maps/Map0" gives "Map0" and "@Ball" gives "Ball". The empty string is taken from
        // position 0, because substr(1) on it would throw std::out_of_range.
        return slash == std::string::npos ? t.substr(t.empty() ? 0 : 1) : t.substr(slash + 1);
    }
    return fallback;
}

// Matches by cast and not by exact type, so a component of a derived type also answers for its
// base. With several matches the first in component order wins.
Component* FindComponent(const GameObject& obj, const TypeInfo& type) {
    for (const auto& c : obj.components())
        if (type.cast(c.get())) return c.get();
    return nullptr;
}

}  // namespace

// Asset mode needs this constructor: NewObject appends to `assetObjects` without a null check, and
// the other constructor leaves it null.
TemplateBuilder::TemplateBuilder(Mode mode, Object* owner,
                                 std::vector<std::unique_ptr<GameObject>>* assetObjects)
    : _mode(mode),
      _owner(owner),
      _assetObjects(assetObjects),
      _storage(&_ownStorage),
      _ctx(_storage->ctx),
      _sceneRoots(_storage->sceneRoots) {}

// Borrows the caller's storage so its buffers can serve one build after another. If another
// builder is using it, this one falls back to its own, as two builds sharing it would mix their
// pending references and component lists. Borrowed storage must outlive the builder, whose
// destructor writes to it.
TemplateBuilder::TemplateBuilder(Mode mode, TemplateBuildStorage& storage)
    : _mode(mode),
      _owner(nullptr),
      _assetObjects(nullptr),
      _storage(storage.inUse ? &_ownStorage : &storage),
      _ctx(_storage->ctx),
      _sceneRoots(_storage->sceneRoots) {
    // Marked before anything is built, so that a builder started during this build sees it taken.
    // The reset drops what an earlier build, perhaps one ended by an exception, left behind.
    _storage->inUse = true;
    _ctx.Reset();
    _sceneRoots.clear();
}

// A scene build that ends without being committed, for example by a LoadError, is undone here,
// last root first. Entries whose object is already gone are skipped.
TemplateBuilder::~TemplateBuilder() {
    if (_mode == Mode::Scene && !_committed) {
        // Nothing built was awoken (the caller's batch is still open), so no callback runs.
        for (auto it = _sceneRoots.rbegin(); it != _sceneRoots.rend(); ++it)
            if (*it) detail::EngineAccess::DestroyImmediate(Engine::Current(), **it);
    }
    _sceneRoots.clear();
    _storage->inUse = false;
}

// Always throws, and callers rely on it: they go on without a return or break. With file "a.json",
// object path "Wall" and field "layer" the text starts "a.json: Wall/layer: "; with both empty it
// is just "a.json: " and the message.
void TemplateBuilder::Fail(const std::string& field, const std::string& message) const {
    const std::string where = Join(_ctx.objectPath, field);
    throw LoadError(_ctx.file + ": " + (where.empty() ? "" : where + ": ") + message);
}

GameObject& TemplateBuilder::BuildTemplate(const Json& root, const std::string& file,
                                           const std::string& defaultName, Transform* parent) {
    _ctx.file = file;
    _ctx.sceneRoots = nullptr;
    // NewObject compares each parent with this one to tell the top object of the build from the
    // objects below it.
    _externalParent = parent;
    GameObject& obj = BuildNode(root, parent, "", defaultName, true);
    // Runs after the whole tree is built, so a reference may name an object that comes later in
    // the file. Those of nested templates are already resolved and removed by then.
    ResolveRefs(0);
    return obj;
}

std::vector<GameObject*> TemplateBuilder::BuildScene(const Json& scene, const std::string& file) {
    _ctx.file = file;
    _externalParent = nullptr;
    if (!scene.is_object()) Fail("", "expected an object with \"objects\"");
    for (auto it = scene.begin(); it != scene.end(); ++it)
        if (it.key() != "objects") Fail("", "unknown key \"" + it.key() + "\"");
    auto objects = scene.find("objects");
    if (objects == scene.end() || !objects->is_array()) Fail("objects", "expected an array of objects");
    // The list is still empty here. Pending references keep its address and it is read in
    // ResolveRefs, when every root has been added.
    _ctx.sceneRoots = &_rootList;
    _ctx.scopeRoot = nullptr;
    for (size_t i = 0; i < objects->size(); ++i) {
        const Json& node = (*objects)[i];
        // This name serves the messages. A third node without "name" or "template" is reported as
        // "objects[2]", while the object itself is called "GameObject".
        const std::string name = NodeName(node, "objects[" + std::to_string(i) + "]");
        GameObject& obj = BuildNode(node, nullptr, name, "GameObject", false);
        _rootList.push_back(&obj);
    }
    ResolveRefs(0);
    return _rootList;
}

GameObject& TemplateBuilder::NewObject(const std::string& name, Transform* parent, size_t components) {
    if (_mode == Mode::Asset) {
        // The reference returned below stays valid when the vector grows, because the vector holds
        // pointers to the objects and not the objects themselves.
        _assetObjects->push_back(
            detail::EngineAccess::NewAssetObject(Engine::Current(), name, parent, _owner));
        return *_assetObjects->back();
    }
    GameObject& obj = detail::EngineAccess::NewObject(Engine::Current(), name, parent, components);
    // Records just the tops of the build, which the destructor takes down if the build is not
    // committed. In a scene both parents are null, so each root is recorded.
    if (parent == _externalParent) _sceneRoots.emplace_back(&obj);
    return obj;
}

GameObject& TemplateBuilder::BuildNode(const Json& node, Transform* parent, const std::string& objectPath,
                                       const std::string& defaultName, bool fileRoot) {
    const std::string outerPath = _ctx.objectPath;
    _ctx.objectPath = objectPath;
    _ctx.field.clear();
    // Tested before the count goes up, so exactly MAX_OBJECT_DEPTH levels fit. A node that nests a
    // template uses two of them, one for itself and one for the root of the nested file.
    if (_depth >= MAX_OBJECT_DEPTH)
        Fail("", "objects nested more than " + std::to_string(MAX_OBJECT_DEPTH) + " deep");
    // Lowers the depth on every way out, exceptions included.
    struct Level {
        int& depth;
        explicit Level(int& d) : depth(++d) {}
        ~Level() { --depth; }
    } level(_depth);
    if (!node.is_object()) Fail("", "expected an object");
    for (auto it = node.begin(); it != node.end(); ++it) {
        bool known = false;
        for (std::string_view k : OBJECT_KEYS) known = known || it.key() == k;
        if (!known) Fail("", "unknown key \"" + it.key() + "\"");
    }
    // Branches off before anything is created: the object comes from the nested file, and this
    // node's other keys are applied on top of it.
    if (node.contains("template")) {
        GameObject& obj = BuildNested(node, parent, objectPath, defaultName, fileRoot);
        _ctx.objectPath = outerPath;
        return obj;
    }
    if (node.contains("set")) Fail("set", "only a nested template takes \"set\"");

    std::string name = defaultName;
    if (auto it = node.find("name"); it != node.end()) {
        if (!it->is_string()) Fail("name", "expected a string");
        name = it->get<std::string>();
    }
    const auto components = node.find("components");
    // The count is a size hint. A "components" value that is not an array gives 0 here and is
    // reported by AddComponents.
    GameObject& obj =
        NewObject(name, parent, components != node.end() && components->is_array() ? components->size() : 0);
    // Set before any field is read, so that the "#" references of this file's components and
    // children start from this object.
    if (fileRoot) _ctx.scopeRoot = &obj;
    ApplyPlacement(obj, node);
    if (components != node.end()) AddComponents(obj, *components);
    if (auto it = node.find("children"); it != node.end()) AddChildren(obj, *it);
    _ctx.objectPath = outerPath;
    return obj;
}

GameObject& TemplateBuilder::BuildNested(const Json& node, Transform* parent, const std::string& objectPath,
                                         const std::string& defaultName, bool fileRoot) {
    const Json& ref = node["template"];
    // The size test also rejects a bare "@", which would leave an empty path.
    if (!ref.is_string() || ref.get<std::string>().size() < 2 || ref.get<std::string>()[0] != '@')
        Fail("template", "expected \"@path\" of a template");
    const std::string path = ref.get<std::string>().substr(1);
    auto& cache = Engine::Current().Module<ResourceCache>();
    // Checked before Find, which may load the file and so come back here for the templates that
    // one nests. The limit ends a long chain with an error before the recursion goes deeper.
    if (cache.loadingDepth() >= static_cast<size_t>(MAX_TEMPLATE_NESTING))
        Fail("template", "templates nested more than " + std::to_string(MAX_TEMPLATE_NESTING) + " deep");
    const ResourceCache::Result found = cache.Find(path, FILE_TEMPLATE, &IsPrefab);
    // The failing cases need no break because Fail throws.
    switch (found.status) {
        case ResourceCache::Status::Found:
            break;
        case ResourceCache::Status::Missing:
            Fail("template", "missing template \"" + path + "\"");
        case ResourceCache::Status::Broken:
            Fail("template", "template \"" + path + "\" has errors");
        case ResourceCache::Status::OtherKind:
            Fail("template", "\"" + path + "\" is not a template");
    }
    auto prefab = std::static_pointer_cast<Prefab>(found.asset);
    // The cache hands out a file that is still loading as Found. If A nests B and B nests A,
    // building from it would go round without end, so the cycle stops here.
    if (cache.IsLoading(prefab.get())) Fail("template", "template \"" + path + "\" nests itself");
    // Holds a share of the template, so that it stays loaded while the builder has it.
    _nested.push_back(prefab);

    // The nested file is built in its own scope: its "#" refs name its own objects.
    const std::string file = _ctx.file;
    GameObject* scopeRoot = _ctx.scopeRoot;
    const std::vector<GameObject*>* sceneRoots = _ctx.sceneRoots;
    // Marks where the nested file's references begin. With 3 pending from the outer file and 2
    // added by the nested one, ResolveRefs(3) handles entries 3 and 4 and sets the count back to
    // 3.
    const size_t refStart = _ctx.pendingCount;
    _ctx.file = prefab->file();
    _ctx.scopeRoot = nullptr;
    _ctx.sceneRoots = nullptr;
    GameObject& obj = BuildNode(prefab->json(), parent, "", prefab->name, true);
    // Done before the overrides below, so the nested file's references are looked up by its own
    // names and children, not by a new root name or by children added here.
    ResolveRefs(refStart);
    _ctx.file = file;
    // When the outer file's root is itself a nested template, the object just built is that file's
    // root, and "#" references in the overrides start from it. Otherwise the outer scope returns
    // unchanged.
    _ctx.scopeRoot = fileRoot ? &obj : scopeRoot;
    _ctx.sceneRoots = sceneRoots;
    _ctx.objectPath = objectPath;

    // Overrides of the nested root, then additions.
    if (auto it = node.find("name"); it != node.end()) {
        if (!it->is_string()) Fail("name", "expected a string");
        obj.name = it->get<std::string>();
    } else if (fileRoot) {
        // A file whose root nests another template takes its own default name. Further down, the
        // object keeps the name the nested template gave it.
        obj.name = defaultName;
    }
    ApplyPlacement(obj, node);
    // Applied before components and children are added, so "set" reaches what the template brought
    // and not the additions of this node.
    if (auto it = node.find("set"); it != node.end()) ApplySet(obj, *it);
    if (auto it = node.find("components"); it != node.end()) AddComponents(obj, *it);
    if (auto it = node.find("children"); it != node.end()) AddChildren(obj, *it);
    return obj;
}

// Keys that are absent leave the object as it is. BuildNested depends on this: an override with
// just "position" keeps the template's rotation, scale, layer and tag.
void TemplateBuilder::ApplyPlacement(GameObject& obj, const Json& node) {
    auto read = [&](const char* key, auto& value) {
        auto it = node.find(key);
        if (it == node.end()) return false;
        _ctx.field = key;
        try {
            FieldCodec<std::decay_t<decltype(value)>>::Read(*it, value, _ctx);
        } catch (const FieldError& e) {
            Fail(key, e.what());
        }
        _ctx.field.clear();
        return true;
    };
    if (auto it = node.find("layer"); it != node.end()) {
        // A value that is neither a string nor an integer, such as 1.5 or true, keeps -1 and fails
        // the range test below.
        int layer = -1;
        if (it->is_string()) {
            layer = Layers::NameToLayer(it->get<std::string>());
            if (layer < 0) Fail("layer", "unknown layer \"" + it->get<std::string>() + "\"");
        } else if (it->is_number_integer()) {
            layer = it->get<int>();
        }
        if (layer < 0 || layer >= Layers::COUNT)
            Fail("layer", "expected a layer name or a number from 0 to 31");
        obj.layer = layer;
    }
    std::string tag;
    if (read("tag", tag)) obj.tag = tag;
    Transform& t = obj.transform();
    // Bodies and shapes take these on; Box2D cannot (see PhysicsRange).
    auto within = [&](const char* key, const Vector3& v, float limit) {
        // Beyond returns an empty text for a value within the limit. Just x and y are tested; z
        // passes unchecked.
        if (const std::string beyond = PhysicsRange::Beyond(Vector2(v.x, v.y), limit); !beyond.empty())
            Fail(key, beyond);
    };
    Vector3 position = t.localPosition();
    if (read("position", position)) {
        within("position", position, PhysicsRange::MAX_COORDINATE);
        t.SetLocalPosition(position);
    }
    Quaternion rotation = t.localRotation();
    if (read("rotation", rotation)) t.SetLocalRotation(rotation);
    Vector3 scale = t.localScale();
    if (read("scale", scale)) {
        // Two numbers give a flat scale: [2, 3] becomes (2, 3, 1).
        if (node["scale"].size() == 2) scale.z = 1;
        within("scale", scale, PhysicsRange::MAX_SCALE);
        t.SetLocalScale(scale);
    }
    bool active = obj.activeSelf();
    if (read("active", active)) obj.SetActive(active);
}

void TemplateBuilder::AddComponents(GameObject& obj, const Json& list) {
    if (!list.is_array()) Fail("components", "expected an array");
    const auto& registry = TypeRegistry::Current();
    // Not reentered: fields read no components.
    auto& made = _storage->made;
    made.clear();
    made.reserve(list.size());
    // Counts the components already there, since the root of a nested template may arrive with its
    // own.
    obj.ReserveComponents(obj.components().size() + list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        // Messages are made only on failure: an instance is built from here many times a fight.
        auto label = [i] { return "components[" + std::to_string(i) + "]"; };
        const Json& entry = list[i];
        if (!entry.is_object()) Fail(label(), "expected an object");
        auto type = entry.find("type");
        if (type == entry.end() || !type->is_string()) Fail(label(), "expected \"type\"");
        const std::string& typeName = type->get_ref<const std::string&>();
        const TypeInfo* info = registry.Find(typeName);
        if (!info || info->kind != TypeKind::Component)
            Fail(label(), "unknown component type \"" + typeName + "\"");
        if (!info->addComponent) Fail(label(), typeName + " cannot be added to an object");
        // One entry per list item, in the same order, so made[i] belongs to list[i] in the second
        // pass.
        made.emplace_back(info->addComponent(obj), info);
    }
    // Fields after every component exists, so that refs to the root's components resolve.
    for (size_t i = 0; i < list.size(); ++i) {
        const auto [component, info] = made[i];
        // The component seen as the type declaring the field: one cast per declaring type, not
        // per field (a cast across libraries compares type names).
        const TypeInfo* castFor = nullptr;
        void* self = nullptr;
        // nlohmann::json keeps object keys sorted, so fields are read in key order and not as
        // written in the file. A field must not count on another being read before it.
        for (auto it = list[i].begin(); it != list[i].end(); ++it) {
            if (it.key() == "type") continue;
            // Written in place: the string keeps its storage from one field to the next.
            _ctx.field.assign(info->name).append(".").append(it.key());
            const TypeInfo* owner = nullptr;
            const FieldInfo* f = info->FindField(it.key(), &owner);
            if (!f) Fail(_ctx.field, "unknown field");
            if (owner != castFor) {
                // The reader gets an untyped pointer, so it must point at the part of the
                // component that declares the field, which may be a base class at another address.
                self = owner->cast ? owner->cast(component) : component;
                castFor = owner;
            }
            ReadField(*f, self, it.value(), _ctx.field);
        }
    }
}

void TemplateBuilder::AddChildren(GameObject& obj, const Json& list) {
    if (!list.is_array()) Fail("children", "expected an array");
    // A copy, because BuildNode changes the path in the context for each child.
    const std::string path = _ctx.objectPath;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string name = NodeName(list[i], "children[" + std::to_string(i) + "]");
        BuildNode(list[i], &obj.transform(), Join(path, name), "GameObject", false);
    }
    _ctx.objectPath = path;
}

void TemplateBuilder::ApplySet(GameObject& obj, const Json& set) {
    if (!set.is_object()) Fail("set", "expected an object of \"Component.field\": value");
    const auto& registry = TypeRegistry::Current();
    for (auto it = set.begin(); it != set.end(); ++it) {
        const std::string& key = it.key();
        // Split at the last dot, then at the last slash before it: "Wheels/Left/Spin.speed" gives
        // object path "Wheels/Left", type "Spin" and field "speed". Without a slash the target is
        // the nested root itself.
        const auto dot = key.rfind('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == key.size())
            Fail(key, "expected \"Component.field\" or \"path/Component.field\"");
        const std::string left = key.substr(0, dot), fieldName = key.substr(dot + 1);
        const auto slash = left.rfind('/');
        const std::string objPath = slash == std::string::npos ? "" : left.substr(0, slash);
        const std::string typeName = slash == std::string::npos ? left : left.substr(slash + 1);
        GameObject* target = &obj;
        if (!objPath.empty()) {
            Transform* t = obj.transform().Find(objPath);
            if (!t) Fail(key, "no object \"" + objPath + "\" in the template");
            target = &t->gameObject();
        }
        const TypeInfo* info = registry.Find(typeName);
        if (!info || info->kind != TypeKind::Component)
            Fail(key, "unknown component type \"" + typeName + "\"");
        // With several components of the type on the object, the first one is set.
        Component* component = FindComponent(*target, *info);
        if (!component) Fail(key, "no " + typeName + " on that object of the template");
        const TypeInfo* owner = nullptr;
        const FieldInfo* f = info->FindField(fieldName, &owner);
        if (!f) Fail(key, "unknown field");
        ReadField(*f, owner->cast ? owner->cast(component) : component, it.value(), key);
    }
}

void TemplateBuilder::ReadField(const FieldInfo& f, void* self, const Json& value, const std::string& label) {
    // AddComponents passes the context's own field string as the label, which needs no copy. The
    // clear at the end empties that label too, so the caller must not use it afterwards.
    if (&label != &_ctx.field) _ctx.field = label;
    try {
        f.read(self, value, _ctx);
    } catch (const FieldError& e) {
        // A LoadError already names its place, so it passes unchanged; the other exceptions get
        // the file, object path and label here. The general handler must stay last, or it would
        // take the more specific ones first.
        Fail(label, e.what());
    } catch (const LoadError&) {
        throw;
    } catch (const std::exception& e) {
        Fail(label, e.what());
    }
    _ctx.field.clear();
}

// Handles the references from index `from` on, leaving earlier ones to the outer file. Errors use
// the place stored with each reference, because the context has moved on since the field was read.
void TemplateBuilder::ResolveRefs(size_t from) {
    const auto& registry = TypeRegistry::Current();
    for (size_t i = from; i < _ctx.pendingCount; ++i) {
        const LoadContext::PendingRef& p = _ctx.pendingRefs[i];
        auto text = [&p] { return "\"#" + p.path + (p.type.empty() ? "" : ":" + p.type) + "\""; };
        GameObject* obj = nullptr;
        if (p.sceneRoots) {
            if (p.path.empty()) throw LoadError(p.where + ": \"#\" names no object in a scene");
            const auto slash = p.path.find('/');
            const std::string head = p.path.substr(0, slash);
            // "#Arena/Gate" looks for a root "Arena" and then for "Gate" below it. Root names may
            // repeat: a root without that child is passed over and the next of the same name is
            // tried.
            for (GameObject* root : *p.sceneRoots) {
                if (root->name != head) continue;
                if (slash == std::string::npos)
                    obj = root;
                else if (Transform* t = root->transform().Find(std::string_view(p.path).substr(slash + 1)))
                    obj = &t->gameObject();
                if (obj) break;
            }
        } else if (p.scopeRoot) {
            if (p.path.empty())
                obj = p.scopeRoot;
            else if (Transform* t = p.scopeRoot->transform().Find(p.path))
                obj = &t->gameObject();
        }
        // Also reached when the reference has neither scene roots nor a scope root to start from.
        if (!obj) throw LoadError(p.where + ": no object at " + text());
        // Without a type, or with "GameObject", the field gets the object itself; another type
        // name selects a component on it.
        Object* target = obj;
        if (p.type == "Transform") {
            target = &obj->transform();
        } else if (!p.type.empty() && p.type != "GameObject") {
            const TypeInfo* info = registry.Find(p.type);
            if (!info || info->kind != TypeKind::Component)
                throw LoadError(p.where + ": unknown component type \"" + p.type + "\"");
            target = FindComponent(*obj, *info);
            if (!target) throw LoadError(p.where + ": no " + p.type + " on \"#" + p.path + "\"");
        }
        // The field has the last word on the type: `assign` returns false for a target it cannot
        // hold.
        if (!p.assign(target))
            throw LoadError(p.where + ": " + text() + " is not a " +
                            (p.expected ? DisplayTypeName(*p.expected) : "fit for the field"));
    }
    // Lowers the count without shrinking the list, so entries past pendingCount are leftovers and
    // must not be read.
    _ctx.pendingCount = from;
}

}  // namespace engine
