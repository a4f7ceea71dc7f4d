#pragma once
// Base of the resource managers: typed loading from the resources folder, batches by numbered
// names or by folder, JSON text assets, and a release of unused assets deferred to this
// component's next frame (any number of requests in a frame release once).
//
// T is an asset kind (TextAsset, a data asset, Prefab, a sprite) or a part of a template (its
// root GameObject or a component type on its root, such as Map), as for engine::Resources.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/BoundedJson.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "foundation/QSBehaviour.h"

class AResourcesManager : public QSBehaviour {
public:
    DF_REFLECTED(AResourcesManager);
    // Per-frame hook (public for the engine\'s schedule).
    void Update() override;

    // The release happens at this component's next per-frame call.
    void UnloadUnusedAssets() { _needUnload = true; }
    bool needUnload() const { return _needUnload; }

    // The asset of type T at `path` (without extension), or nullptr.
    template <class T>
    std::shared_ptr<T> Load(std::string_view path) const {
        return engine::Resources::Load<T>(path);
    }

    // path + i for i = startIndex, startIndex + 1, ... until one is missing; logs a summary.
    template <class T>
    std::vector<std::shared_ptr<T>> LoadIterator(const std::string& path, int startIndex) const {
        std::vector<std::shared_ptr<T>> out;
        for (int i = startIndex;; ++i) {
            auto asset = Load<T>(path + std::to_string(i));
            if (!asset) break;
            out.push_back(std::move(asset));
        }
        DebugLog(Summary(path, out.size(), typeid(T)));
        return out;
    }

    // Every T in the folder `path`, keyed by name (a later one of the same name replaces an
    // earlier one); logs a summary.
    template <class T>
    std::map<std::string, std::shared_ptr<T>> LoadDictionary(const std::string& path) const {
        std::map<std::string, std::shared_ptr<T>> out;
        for (auto& asset : engine::Resources::LoadAll<T>(path)) out[NameOf(*asset)] = asset;
        DebugLog(Summary(path, out.size(), typeid(T)));
        return out;
    }

    // The text asset `file` parsed into a T; none, with "[JSON]: <file> not found !" logged,
    // when it is missing, and none with the reader's message when its text is not a T.
    template <class T>
    std::optional<T> LoadJson(const std::string& file) const {
        auto text = Load<engine::TextAsset>(file);
        if (!text) {
            DebugLog("[JSON]: " + file + " not found !");
            return std::nullopt;
        }
        try {
            return engine::ReadJson(text->text).template get<T>();
        } catch (const nlohmann::json::exception& e) {
            DebugLog("[JSON]: " + file + " : " + e.what());
            return std::nullopt;
        }
    }

    template <class T>
    void DebugCheckNbResources(std::string_view path, int nb) const {}

protected:
    // "[Ludokit - Ressource Loader] " + message, only when the service configuration turns the
    // resource-loading logs on.
    static void DebugLog(std::string_view message);

private:
    static std::string Summary(const std::string& path, size_t count, const std::type_info& type);
    static std::string NameOf(const engine::Asset& asset) { return asset.name; }
    static std::string NameOf(const engine::Component& part) { return part.gameObject().name; }
    static std::string NameOf(const engine::GameObject& root) { return root.name; }

    bool _needUnload = false;
};
