#pragma once
// Scene loading, per engine. A scene file is `{"objects": [ ...root objects... ]}` in the
// template format (engine/assets/TemplateBuilder.h), found by path without extension
// ("Scenes/Game" for resources/Scenes/Game.scene.json).
#include <string>

namespace engine {

class SceneManager {
public:
    // At the end of this frame (after pending destructions): checks the scene, destroys every
    // root object not marked persistent (DontDestroyOnLoad), then builds the scene in one
    // creation batch. A scene that is missing or has errors is logged and the current objects
    // stay. Several calls in one frame: the last one wins.
    static void LoadScene(const std::string& path);
    // The name of the last scene built ("" before the first).
    static std::string activeSceneName();
};

}  // namespace engine
