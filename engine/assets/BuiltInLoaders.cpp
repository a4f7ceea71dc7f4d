/*
 * Builds templates, scenes and data assets from parsed JSON. All three create the asset, set its
 * name and path, announce it through started and only then read the contents. Templates and scenes
 * go through a TemplateBuilder, and data assets are filled field by field through the type
 * registry, with field errors turned into LoadErrors that say where they arose.
 */
#include "engine/assets/BuiltInLoaders.h"

#include "engine/assets/AssetAccess.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/TemplateBuilder.h"
#include "engine/assets/TypeRegistry.h"

namespace engine::loaders {

std::shared_ptr<Asset> LoadTemplate(const std::string& file, const std::string& name, const std::string& path,
                                    const nlohmann::json& json, const Started& started) {
    auto prefab = std::make_shared<Prefab>();
    prefab->name = name;
    prefab->path = path;
    AssetAccess::File(*prefab) = file;
    AssetAccess::Json(*prefab) = json;
    // Name, path, file and JSON have to be set by now, since others may get hold of the asset
    // while its objects are still being built.
    started(prefab);
    TemplateBuilder builder(TemplateBuilder::Mode::Asset, prefab.get(), &AssetAccess::Objects(*prefab));
    builder.BuildTemplate(json, file, name);
    // The builder ends with this call, so its nested entries are copied into the asset.
    for (const auto& n : builder.nested()) AssetAccess::Nested(*prefab).push_back(n);
    return prefab;
}

std::shared_ptr<Asset> LoadScene(const std::string& file, const std::string& name, const std::string& path,
                                 const nlohmann::json& json, const Started& started) {
    auto scene = std::make_shared<Scene>();
    scene->name = name;
    scene->path = path;
    AssetAccess::File(*scene) = file;
    AssetAccess::Json(*scene) = json;
    started(scene);
    // A trial build finds every error now; the scene keeps no tree.
    std::vector<std::unique_ptr<GameObject>> trial;
    // Same mode as for a template, but the objects go into the local vector and not into the
    // asset.
    TemplateBuilder builder(TemplateBuilder::Mode::Asset, scene.get(), &trial);
    builder.BuildScene(json, file);
    for (const auto& n : builder.nested()) AssetAccess::Nested(*scene).push_back(n);
    while (!trial.empty()) trial.pop_back();
    return scene;
}

std::shared_ptr<Asset> LoadDataAsset(const std::string& file, const std::string& name,
                                     const std::string& path, const nlohmann::json& json,
                                     const Started& started) {
    if (!json.is_object()) throw LoadError(file + ": expected an object with \"type\"");
    auto type = json.find("type");
    if (type == json.end() || !type->is_string())
        throw LoadError(file + ": type: expected the name of a data asset type");
    const std::string typeName = type->get<std::string>();
    const TypeInfo* info = TypeRegistry::Current().Find(typeName);
    // The registry also holds components, so a known name must still be of the right kind.
    if (!info || info->kind != TypeKind::DataAsset)
        throw LoadError(file + ": type: unknown data asset type \"" + typeName + "\"");
    if (!info->createAsset) throw LoadError(file + ": type: " + typeName + " cannot be created");
    std::shared_ptr<DataAsset> asset = info->createAsset();
    asset->name = name;
    asset->path = path;
    started(asset);
    LoadContext ctx;
    ctx.file = file;
    // There is no object tree here that a "#path" could name.
    ctx.refsAllowed = false;
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.key() == "type") continue;
        // Set before the lookup, so that Where() names this member in the errors below.
        ctx.field = it.key();
        const TypeInfo* owner = nullptr;
        const FieldInfo* f = info->FindField(it.key(), &owner);
        if (!f) throw LoadError(ctx.Where() + ": unknown field");
        try {
            // The field may come from a base type, so the pointer is made by the cast of the type
            // that FindField reports as its owner.
            f->read(owner->cast(asset.get()), it.value(), ctx);
        } catch (const FieldError& e) {
            throw LoadError(ctx.Where() + ": " + e.what());
        } catch (const LoadError&) {
            // Passed on as it is: a LoadError from another file already starts with that file's
            // name, and the handler below would put this one in front.
            throw;
        } catch (const std::exception& e) {
            throw LoadError(ctx.Where() + ": " + e.what());
        }
    }
    return asset;
}

}  // namespace engine::loaders
