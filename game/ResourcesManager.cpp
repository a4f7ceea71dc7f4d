/*
 * Picks the map template for the stored level and remembers it until it is cleared. Game asks for
 * it at every Home and clears it on a win.
 */
#include "game/ResourcesManager.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/DataManager.h"
#include "game/Map.h"

DF_REFLECT(ResourcesManager, "ResourcesManager") {
    type.Base<AResourcesManager>();
    type.Field("forceMap", &ResourcesManager::forceMap);
    type.Field("ignoreFirstMapRandom", &ResourcesManager::ignoreFirstMapRandom);
    type.Field("numberMaps", &ResourcesManager::numberMaps);
    type.Field("SizeCurve", &ResourcesManager::SizeCurve);
    type.Field("smokeFX", &ResourcesManager::smokeFX);
    type.Field("mergeFX", &ResourcesManager::mergeFX);
    type.Field("dustFX", &ResourcesManager::dustFX);
}

void ResourcesManager::Awake() {
    AResourcesManager::Awake();
    SetResourcesManager(engine::Ref<ResourcesManager>(this));
}

std::shared_ptr<Map> ResourcesManager::GetMap() {
    if (_mapLast) return _mapLast;
    if (numberMaps <= 0 || numberMaps > MAX_NUMBER_MAPS) {
        engine::Log::Error("ResourcesManager.numberMaps is " + std::to_string(numberMaps) +
                               (numberMaps <= 0 ? ": the map catalogue needs at least one template"
                                                : ", over " + std::to_string(MAX_NUMBER_MAPS) + " maps"),
                           this);
        return nullptr;
    }
    // Levels count from 1, templates from 0. With 10 maps and ignoreFirstMapRandom 3, level 4
    // gives Map3, while level 11 gives 10, past the end, and so draws at random from 3 up.
    int n = dataManager()->GetLevel() - 1;
    if (n >= numberMaps) n = engine::Random::Range(ignoreFirstMapRandom, numberMaps);
    const std::string path = std::string(PATH_MAP) + "Map" + std::to_string(n % numberMaps);
    // A failed load leaves nothing remembered, so the next call chooses and loads again.
    _mapLast = Load<Map>(path);
    if (!_mapLast)
        engine::Log::Error(path + ": the map template is missing from the catalogue (numberMaps " +
                               std::to_string(numberMaps) + ")",
                           this);
    return _mapLast;
}
