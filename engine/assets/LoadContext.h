#pragma once
// What a field reader knows while a file is loaded: where it is (for error messages) and how to
// resolve refs to objects of the same file and to assets, once the whole tree exists.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class LoadContext {
public:
    std::string file;        // resource path of the file being read
    std::string objectPath;  // path of names from the file's root to the current object
    std::string field;       // "Component.field" being read

    // A "#path" or "#path:Type" ref, resolved after the whole file is built. `assign` gets the
    // target object (GameObject or component), or the resolution fails with an error.
    struct PendingRef {
        std::string path;
        std::string type;
        std::string where;  // file: object/Component.field, for the error
        std::function<bool(Object* target)> assign;
    };
    std::vector<PendingRef> pendingRefs;

    void DeferRef(std::string path, std::string type, std::function<bool(Object*)> assign) {
        pendingRefs.push_back({std::move(path), std::move(type), Where(), std::move(assign)});
    }
    std::string Where() const { return file + ": " + objectPath + (field.empty() ? "" : "/" + field); }
};

}  // namespace engine
