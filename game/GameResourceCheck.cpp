/*
 * Looks through the resources folder in three passes: scenes, data assets, then templates. Scenes
 * are read as JSON to find their map catalogues, while the other two are checked as loaded
 * objects. All passes feed one Checker, which turns what it finds into error lines in the caller's
 * list. The same ball-man template can be reached through a spawn table, a family and its own
 * file, so the Checker drops lines it has already written.
 */
#include "game/GameResourceCheck.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "combat/BallMan.h"
#include "engine/assets/Resources.h"
#include "game/Map.h"
#include "game/ResourcesManager.h"
#include "tower/BallmanTemplateCheck.h"
#include "tower/Mergable.h"
#include "tower/MergeFamilySO.h"
#include "tower/SpawnTableSO.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view SCENE_SUFFIX = ".scene.json";
constexpr std::string_view DATA_SUFFIX = ".asset.json";
constexpr std::string_view TEMPLATE_SUFFIX = ".prefab.json";

// Files under the resources folder with `suffix`, relative to it, sorted.
std::vector<std::string> FilesEnding(std::string_view suffix) {
    std::vector<std::string> out;
    const fs::path root = engine::Resources::root();
    std::error_code ec;
    // Without a resources folder the list is empty and the pass that asked for it does nothing.
    if (!fs::is_directory(root, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // An error in the walk ends the listing and keeps the files found so far.
        if (ec) break;
        // The generic form uses forward slashes on every platform, as the resource paths do.
        const std::string file = fs::relative(it->path(), root, ec).generic_string();
        if (it->is_regular_file(ec) && file.ends_with(suffix)) out.push_back(file);
    }
    // Directory order is unspecified; sorting gives the errors the same order on every run.
    std::sort(out.begin(), out.end());
    return out;
}

// The file must end with the suffix: "Maps/Map0.prefab.json" has 21 characters, the suffix 12,
// which leaves the 9 of "Maps/Map0".
std::string PathOf(const std::string& file, std::string_view suffix) {
    return file.substr(0, file.size() - suffix.size());
}

// Asks only whether the file is there, so a gap in the catalogue is told apart from a template
// that does not load.
bool TemplateFileExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::path(engine::Resources::root()) / (path + std::string(TEMPLATE_SUFFIX)), ec);
}

// Keeps a reference to the caller's list, which must outlive it.
class Checker {
public:
    explicit Checker(std::vector<std::string>& errors) : _errors(errors) {}

    void Error(const std::string& line) {
        // The insert succeeds only for a new line, so repeats are dropped and the order of first
        // finding is kept.
        if (_seen.insert(line).second) _errors.push_back(line);
    }

    void BallManTemplate(const BallMan& original) {
        // The faults come as one string with a line for each. For "a\nb" the loop takes "a" from 0
        // to 1, then "b" from 2 to the end at 3; an empty string gives no errors.
        const std::string faults = BallmanTemplateCheck::Check(original);
        size_t start = 0;
        while (start < faults.size()) {
            size_t end = faults.find('\n', start);
            if (end == std::string::npos) end = faults.size();
            Error(faults.substr(start, end - start));
            start = end + 1;
        }
    }

    // The map catalogue of every ResourcesManager of a scene or template file.
    void Catalogues(const std::string& file, const nlohmann::json& object, const std::string& objectPath) {
        if (!object.is_object()) return;
        const std::string name = object.value("name", std::string());
        // The names joined from the root down, such as "Root/Child", tell the reader which object
        // is meant.
        const std::string here = objectPath.empty() ? name : objectPath + "/" + name;
        if (auto comps = object.find("components"); comps != object.end() && comps->is_array())
            for (const auto& c : *comps)
                if (c.is_object() && c.value("type", std::string()) == "ResourcesManager")
                    Catalogue(file, here, c);
        // Goes down the whole tree, so a ResourcesManager is found at any depth.
        if (auto children = object.find("children"); children != object.end() && children->is_array())
            for (const auto& child : *children) Catalogues(file, child, here);
    }

    void Catalogue(const std::string& file, const std::string& objectPath, const nlohmann::json& component) {
        // Supplies the values for fields the file leaves out, so the check follows the class when
        // its defaults change.
        const ResourcesManager defaults;
        const auto number = component.find("numberMaps");
        // A value that is absent or not an integer counts as the default.
        const int numberMaps = number != component.end() && number->is_number_integer() ? number->get<int>()
                                                                                        : defaults.numberMaps;
        const auto ignore = component.find("ignoreFirstMapRandom");
        const int ignoreFirst = ignore != component.end() && ignore->is_number_integer()
                                    ? ignore->get<int>()
                                    : defaults.ignoreFirstMapRandom;
        const std::string where = file + ": " + objectPath + "/ResourcesManager.";
        if (numberMaps < 1) {
            Error(where + "numberMaps: the map catalogue needs at least one template");
            return;
        }
        // Returns before the loop, which would otherwise look for a file for each number up to the
        // count.
        if (numberMaps > ResourcesManager::MAX_NUMBER_MAPS) {
            Error(where + "numberMaps: " + std::to_string(numberMaps) + " is over " +
                  std::to_string(ResourcesManager::MAX_NUMBER_MAPS) + " maps");
            return;
        }
        // With 5 maps the lowest random index may be 0 to 4; 5 would leave nothing to draw from.
        // The templates are still checked after this error.
        if (ignoreFirst < 0 || ignoreFirst >= numberMaps)
            Error(where + "ignoreFirstMapRandom: " + std::to_string(ignoreFirst) + " is outside 0 to " +
                  std::to_string(numberMaps - 1));
        // Builds the names as ResourcesManager::GetMap does: 3 maps mean Maps/Map0, Maps/Map1 and
        // Maps/Map2.
        for (int i = 0; i < numberMaps; ++i) {
            const std::string path = std::string(ResourcesManager::PATH_MAP) + "Map" + std::to_string(i);
            if (!TemplateFileExists(path)) {
                Error(where + "numberMaps: " + path + " is missing from the map catalogue (numberMaps is " +
                      std::to_string(numberMaps) + ")");
                // Goes on to the next number, so one run lists every gap.
                continue;
            }
            // A file that does not load is reported by the loading pass.
            auto prefab = engine::Resources::Load<engine::Prefab>(path);
            if (prefab && !prefab->root().GetComponent<Map>())
                Error(path + std::string(TEMPLATE_SUFFIX) + ": " + prefab->root().name +
                      ": a map template needs a Map on its root");
        }
    }

    void SpawnTable(const std::string& file, const SpawnTableSO& table) {
        const std::string where = file + ": SpawnTableSO._spawnables";
        if (table.spawnables().empty()) Error(where + ": a spawn table needs at least one row");
        for (size_t i = 0; i < table.spawnables().size(); ++i) {
            const Spawnable& row = table.spawnables()[i];
            if (!row.Template)
                Error(where + "[" + std::to_string(i) + "].Template: a row needs a ball-man template");
            else
                BallManTemplate(*row.Template);
        }
    }

    void Family(const std::string& file, const MergeFamilySO& family) {
        const std::string where = file + ": MergeFamilySO._mergables";
        if (family.mergables().empty()) Error(where + ": a family needs at least one member");
        for (size_t i = 0; i < family.mergables().size(); ++i) {
            const auto& member = family.mergables()[i];
            if (!member) {
                Error(where + "[" + std::to_string(i) + "]: a member needs a template");
                continue;
            }
            // Only members that carry a BallMan have ball-man stats to check.
            if (const BallMan* ballman = member->GetComponent<BallMan>()) BallManTemplate(*ballman);
        }
    }

private:
    std::vector<std::string>& _errors;
    std::set<std::string> _seen;
};

}  // namespace

void GameResourceCheck::Run(std::vector<std::string>& errors) {
    // Shared by all three passes, as its memory of written lines is what removes repeats between
    // them.
    Checker check(errors);
    for (const std::string& file : FilesEnding(SCENE_SUFFIX))
        if (auto scene = engine::Resources::Load<engine::Scene>(PathOf(file, SCENE_SUFFIX)))
            if (auto objects = scene->json().find("objects");
                objects != scene->json().end() && objects->is_array())
                for (const auto& object : *objects) check.Catalogues(file, object, "");
    for (const std::string& file : FilesEnding(DATA_SUFFIX)) {
        auto asset = engine::Resources::Load<engine::DataAsset>(PathOf(file, DATA_SUFFIX));
        // The casts pick the kind of asset. One that did not load is null, so both casts give null
        // and it is passed over.
        if (auto* table = dynamic_cast<const SpawnTableSO*>(asset.get())) check.SpawnTable(file, *table);
        if (auto* family = dynamic_cast<const MergeFamilySO*>(asset.get())) check.Family(file, *family);
    }
    // Also reaches ball-man templates that no table or family names.
    for (const std::string& file : FilesEnding(TEMPLATE_SUFFIX))
        if (auto prefab = engine::Resources::Load<engine::Prefab>(PathOf(file, TEMPLATE_SUFFIX)))
            if (const BallMan* ballman = prefab->root().GetComponent<BallMan>())
                check.BallManTemplate(*ballman);
}
