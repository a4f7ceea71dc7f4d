#pragma once
// Everything the game loads lives under the resources folder and is found by its path without
// extension: Resources::Load<Prefab>("Maps/Map0"), LoadAll<AudioClip>("Sounds/Effects").
// Assets are cached per engine and shared: the same path gives the same object, so identity
// comparisons work. UnloadUnusedAssets() drops, at the end of the frame, what only the cache
// (and other dropped assets) still holds.
//
// T may be an asset kind (Prefab, Scene, TextAsset, a DataAsset subclass, a kind with a
// registered loader such as a sprite), GameObject (a template's root) or a component type (the
// first T on a template's root). Roots and components share the template's ownership, so the
// template stays loaded while they are held.
//
// Files: *.prefab.json templates, *.scene.json scenes, *.asset.json data assets, other *.json
// and *.txt text assets, and the kinds of registered loaders. A missing asset gives nullptr
// quietly; a file with errors gives nullptr and logs one error naming the file, the object path
// and the field (once, until the next release).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetKinds.h"
#include "engine/assets/ResourceCache.h"
#include "engine/core/Engine.h"

namespace engine {

class Resources {
public:
    using Loader = ResourceCache::Loader;

    // The resources folder of the current engine (default: the source tree's resources/).
    // Changing it forgets the cache.
    static void SetRoot(const std::string& dir) { Cache().SetRoot(dir); }
    static std::string root() { return Cache().root(); }

    template <class T>
    static std::shared_ptr<T> Load(std::string_view path);
    // Every asset of type T directly in `folder`, sorted by name.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder);

    // The release happens at the end of the frame; several requests in a frame release once.
    static void UnloadUnusedAssets() { Cache().RequestUnload(); }

    // A loader for another kind of file, for every engine (".png", ".wav", ".ttf").
    static void RegisterLoader(std::string extension, Loader loader) {
        ResourceCache::RegisterLoader(std::move(extension), std::move(loader));
    }

private:
    static ResourceCache& Cache() { return Engine::Current().Module<ResourceCache>(); }
};

template <class T>
std::shared_ptr<T> Resources::Load(std::string_view path) {
    if constexpr (TemplatePart<T>) {
        return PartOfTemplate<T>(Load<Prefab>(path));
    } else {
        static_assert(std::is_base_of_v<Asset, T>,
                      "Load<T>: T is an asset kind, GameObject or a component type");
        return std::static_pointer_cast<T>(Cache().Find(path, AssetKindsOf<T>(), &IsAssetOf<T>).asset);
    }
}

template <class T>
std::vector<std::shared_ptr<T>> Resources::LoadAll(std::string_view folder) {
    std::vector<std::shared_ptr<T>> out;
    if constexpr (TemplatePart<T>) {
        for (auto& p : LoadAll<Prefab>(folder))
            if (auto part = PartOfTemplate<T>(p)) out.push_back(std::move(part));
    } else {
        static_assert(std::is_base_of_v<Asset, T>,
                      "LoadAll<T>: T is an asset kind, GameObject or a component type");
        for (auto& a : Cache().FindAll(folder, AssetKindsOf<T>(), &IsAssetOf<T>))
            out.push_back(std::static_pointer_cast<T>(std::move(a)));
    }
    return out;
}

}  // namespace engine
