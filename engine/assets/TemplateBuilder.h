#pragma once
// Builds object trees from the JSON of templates and scenes, either as asset objects (a
// template's readable tree: never awoken) or as scene objects (an instance or a scene; the
// caller keeps a creation batch open, so nothing is awoken before every field and ref is set).
// Errors are thrown as LoadError naming the file, the object path and the field; a scene build
// that fails destroys what it made at once, before any callback could run.
//
// An object:
//   { "name": "BlueTower", "active": true, "layer": "Default", "tag": "",
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees, or one number: z),
//     "scale": [x, y, z], "components": [ {"type": "Tower", ...fields} ], "children": [ ... ] }
// or a nested template, with overrides of its root:
//   { "template": "@Towers/Door", "name": ..., "position": ..., "active": ...,
//     "set": { "PinDoor._forceOpen": -200, "Hinge/HingeJoint2D.useMotor": true },
//     "components": [ ...added... ], "children": [ ...added... ] }
// "#path" refs in a file name objects of that file ("#" is its root; in a scene the path
// starts with a root object's name); refs inside a nested template keep naming its own objects.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/LoadContext.h"
#include "engine/core/GameObject.h"

namespace engine {

class Prefab;
class TypeInfo;

// What a builder reads and writes as it goes, kept by a caller between builds (lists and
// strings keep their room), so that building an instance again does not reach the heap for it.
struct TemplateBuildStorage {
    LoadContext ctx;
    std::vector<Ref<GameObject>> sceneRoots;  // scene mode: what to destroy on failure
    std::vector<std::pair<Component*, const TypeInfo*>> made;
    bool inUse = false;
};

class TemplateBuilder {
public:
    enum class Mode { Asset, Scene };

    // Building recurses once per level: deeper trees are refused, naming the file, before the
    // stack runs out. Ours nest a few levels of each.
    static constexpr int MAX_OBJECT_DEPTH = 64;      // objects under objects, nested templates included
    static constexpr int MAX_TEMPLATE_NESTING = 16;  // templates loading the templates they nest

    // Asset mode: new objects go to `assetObjects` and belong to `owner`.
    TemplateBuilder(Mode mode, Object* owner = nullptr,
                    std::vector<std::unique_ptr<GameObject>>* assetObjects = nullptr);
    // Scene mode in `storage` while this builder lives (one that finds it in use keeps its own).
    TemplateBuilder(Mode mode, TemplateBuildStorage& storage);
    ~TemplateBuilder();
    TemplateBuilder(const TemplateBuilder&) = delete;
    TemplateBuilder& operator=(const TemplateBuilder&) = delete;

    // A template file's root object, under `parent`. `file` names the file in messages;
    // `defaultName` names a root without "name".
    GameObject& BuildTemplate(const nlohmann::json& root, const std::string& file,
                              const std::string& defaultName, Transform* parent = nullptr);
    // A scene file's root objects.
    std::vector<GameObject*> BuildScene(const nlohmann::json& scene, const std::string& file);
    // Keeps the scene objects built, so that the destructor leaves them alive.
    void Commit() { _committed = true; }

    // Templates nested with "template" (the built asset keeps them alive).
    const std::vector<std::shared_ptr<Prefab>>& nested() const { return _nested; }

private:
    GameObject& BuildNode(const nlohmann::json& node, Transform* parent, const std::string& objectPath,
                          const std::string& defaultName, bool fileRoot);
    GameObject& BuildNested(const nlohmann::json& node, Transform* parent, const std::string& objectPath,
                            const std::string& defaultName, bool fileRoot);
    GameObject& NewObject(const std::string& name, Transform* parent, size_t components);
    void ApplyPlacement(GameObject& obj, const nlohmann::json& node);
    void AddComponents(GameObject& obj, const nlohmann::json& list);
    void AddChildren(GameObject& obj, const nlohmann::json& list);
    void ApplySet(GameObject& obj, const nlohmann::json& set);
    void ReadField(const struct FieldInfo& f, void* self, const nlohmann::json& value,
                   const std::string& label);
    void ResolveRefs(size_t from);
    [[noreturn]] void Fail(const std::string& field, const std::string& message) const;

    Mode _mode;
    Object* _owner;
    std::vector<std::unique_ptr<GameObject>>* _assetObjects;
    TemplateBuildStorage _ownStorage;
    TemplateBuildStorage* _storage;  // the caller's or _ownStorage
    LoadContext& _ctx;
    std::vector<Ref<GameObject>>& _sceneRoots;
    std::vector<std::shared_ptr<Prefab>> _nested;
    std::vector<GameObject*> _rootList;        // roots of the scene being built
    Transform* _externalParent = nullptr;      // parent of the top objects, not built here
    bool _committed = false;
    int _depth = 0;  // objects being built, one inside the other
};

}  // namespace engine
