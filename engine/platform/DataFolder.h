#pragma once
// The folder that holds what the game writes for this user: preferences, the log, the
// attribution journal. Chosen once at start-up:
//   1. an explicit directory (--data-dir), else
//   2. $XDG_DATA_HOME/dropfort when XDG_DATA_HOME is an absolute path, else
//   3. $HOME/.local/share/dropfort (the home folder from the password database when HOME is unset).
// Missing folders on the way are created with mode 0700; folders that exist keep their mode.
#include <filesystem>
#include <string>

namespace engine {

class DataFolder {
public:
    static constexpr const char* FOLDER_NAME = "dropfort";

    // Chooses the folder (see above) without touching the disk. `explicitDir` empty: not given.
    [[nodiscard]] static std::filesystem::path Choose(const std::string& explicitDir = {});

    // Chooses the folder and creates it when missing. Never throws: when it cannot be created
    // the failure is logged and ready() is false (the game then keeps its data in memory).
    [[nodiscard]] static DataFolder Open(const std::string& explicitDir = {});

    // A folder at `path`, created when missing (as Open does).
    explicit DataFolder(std::filesystem::path path);

    const std::filesystem::path& path() const { return _path; }
    // Whether the folder exists and is a directory.
    bool ready() const { return _ready; }
    // The path of `name` inside the folder.
    std::filesystem::path File(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
    bool _ready = false;
};

}  // namespace engine
