#pragma once
// Chooses the map template of each level and holds the assets the game shares (the size curve
// of merge families and the smoke effect). Levels 1 to numberMaps play Maps/Map0 to
// Maps/Map(numberMaps - 1) in order; later levels draw a template from ignoreFirstMapRandom up.
// The choice sticks in mapLast until a win clears it, so a lost level replays the same map.
#include <memory>
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "game/AResourcesManager.h"

class Map;

class ResourcesManager : public AResourcesManager {
public:
    DF_REFLECTED(ResourcesManager);
    static constexpr int EXECUTION_ORDER = -1;

    static constexpr const char* PATH_MAP = "Maps/";
    // A catalogue larger than this is an error (the check would look for each one).
    static constexpr int MAX_NUMBER_MAPS = 10000;

    // Not read by the game.
    std::shared_ptr<Map> forceMap;
    // Lowest catalogue index a random choice may return.
    int ignoreFirstMapRandom = 0;
    // Map0 .. Map(numberMaps - 1) exist.
    int numberMaps = 1;
    // Scale of a merge-family member by its relative rank in [0, 1).
    engine::AnimationCurve SizeCurve;
    // Spawned where ball-men merge and where one hits a tower.
    std::shared_ptr<engine::GameObject> smokeFX;
    // The pop of a merge (sparks, a flash and the rank made) and the dust of a falling tower.
    std::shared_ptr<engine::GameObject> mergeFX;
    std::shared_ptr<engine::GameObject> dustFX;

    // The template of the current level (see above). None, with an error logged, when the
    // catalogue lacks it.
    std::shared_ptr<Map> GetMap();

    const std::shared_ptr<Map>& mapLast() const { return _mapLast; }
    void SetMapLast(std::shared_ptr<Map> map) { _mapLast = std::move(map); }

protected:
    void Awake() override;

private:
    std::shared_ptr<Map> _mapLast;
};
