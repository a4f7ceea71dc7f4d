#pragma once
// What a field reader knows while a file is loaded: where it is (for error messages) and how to
// resolve refs to objects of the same file and to assets, once the whole tree exists.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Asset;
class GameObject;

// Thrown by field readers; the loader adds the file, object path and field to the message.
class FieldError : public std::runtime_error {
public:
    explicit FieldError(const std::string& what) : std::runtime_error(what) {}
};

// A whole file failed; the message names the file, the object path and the field.
class LoadError : public std::runtime_error {
public:
    explicit LoadError(const std::string& what) : std::runtime_error(what) {}
};

// Kinds of resource files, as a mask for lookups.
enum AssetFileKind : unsigned {
    FILE_TEMPLATE = 1,  // *.prefab.json
    FILE_SCENE = 2,     // *.scene.json
    FILE_DATA = 4,      // *.asset.json
    FILE_TEXT = 8,      // other *.json, *.txt
    FILE_OTHER = 16,    // kinds with a registered loader (*.png, *.wav, ...)
    FILE_ANY = 31,
};

class LoadContext {
public:
    std::string file;        // resource path of the file being read
    std::string objectPath;  // path of names from the file's root to the current object
    std::string field;       // "Component.field" being read

    // "#" of the file being built: its root object, or (scenes) the list of root objects.
    GameObject* scopeRoot = nullptr;
    const std::vector<GameObject*>* sceneRoots = nullptr;
    // False in data assets, which have no objects to refer to.
    bool refsAllowed = true;
    // Set while a property's value is read: refs cannot be deferred into its temporary.
    bool inProperty = false;

    // A "#path" or "#path:Type" ref, resolved after the whole file is built. `assign` gets the
    // target object (GameObject or component), or the resolution fails with an error.
    struct PendingRef {
        std::string path;
        std::string type;
        std::string where;  // file: object/Component.field, for the error
        std::function<bool(Object* target)> assign;
        // What the field holds, named only in the error (the name is looked up and demangled).
        const std::type_info* expected = nullptr;
        GameObject* scopeRoot = nullptr;
        const std::vector<GameObject*>* sceneRoots = nullptr;
    };
    // The first pendingCount are pending; those after keep their strings' room for the next
    // refs (a context kept between builds makes none anew).
    std::vector<PendingRef> pendingRefs;
    size_t pendingCount = 0;

    // Throws FieldError where refs cannot be resolved (data assets, properties).
    // The strings are copied into the kept pending ref, whose room serves the next.
    void DeferRef(std::string_view path, std::string_view type, std::function<bool(Object*)> assign) {
        DeferRef(path, type, nullptr, std::move(assign));
    }
    void DeferRef(std::string_view path, std::string_view type, const std::type_info* expected,
                  std::function<bool(Object*)> assign);
    std::string Where() const;
    void WriteWhere(std::string& out) const;
    // As new, keeping the room of its strings and lists.
    void Reset();

    // An "@path" ref: the asset at `path` among files of `kinds` for which `accepts` holds.
    // Throws FieldError when it is missing, has errors or is of another kind (`expected`, the
    // type wanted, is named in the message).
    static std::shared_ptr<Asset> FindAsset(std::string_view path, unsigned kinds,
                                            bool (*accepts)(const Asset&), const std::type_info& expected);
};

}  // namespace engine
