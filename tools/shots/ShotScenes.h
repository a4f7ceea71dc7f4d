#pragma once
// The pictures dropfort-shots makes, each from its own run of the game.
#include <filesystem>
#include <string>
#include <vector>

namespace dropfort::shots {

struct ShotScene {
    std::string name;                   // what --only selects
    std::vector<std::string> pictures;  // the PNG files it makes
    bool (*make)(const std::filesystem::path& outDir, std::vector<std::string>& missed);
};

// Every scene, in the order they are made.
const std::vector<ShotScene>& ShotScenes();

}  // namespace dropfort::shots
