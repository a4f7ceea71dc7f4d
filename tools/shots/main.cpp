// dropfort-shots OUTDIR [--only NAME ...]: runs each scene of the game in this process, headless,
// and saves its pictures as PNGs in OUTDIR. Exit status 1 when a picture could not be made.
#include <filesystem>
#include <iostream>
#include <set>
#include <string>

#include "game/SystemTypes.h"
#include "tools/shots/ShotScenes.h"

int main(int argc, char** argv) {
    RegisterSystemTypes();
    namespace fs = std::filesystem;
    using dropfort::shots::ShotScenes;
    fs::path out;
    std::set<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--only" && i + 1 < argc)
            only.insert(argv[++i]);
        else if (a == "--help" || a == "-h" || !out.empty()) {
            std::cout << "usage: dropfort-shots OUTDIR [--only NAME ...]\nscenes:";
            for (const auto& s : ShotScenes()) std::cout << " " << s.name;
            std::cout << "\n";
            return a == "--help" || a == "-h" ? 0 : 2;
        } else
            out = a;
    }
    if (out.empty()) {
        std::cerr << "usage: dropfort-shots OUTDIR [--only NAME ...]\n";
        return 2;
    }
    fs::create_directories(out);
    int failed = 0;
    for (const auto& scene : ShotScenes()) {
        if (!only.empty() && !only.contains(scene.name)) continue;
        std::vector<std::string> missed;
        const bool made = scene.make(out, missed);
        if (!made) {
            ++failed;
            std::cout << scene.name << ": failed\n";
        } else
            std::cout << scene.name << ": made\n";
        for (const auto& m : missed) std::cout << "  not made: " << m << "\n";
        failed += !missed.empty() && made;
    }
    return failed == 0 ? 0 : 1;
}
