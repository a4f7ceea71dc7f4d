#pragma once
// Where the game's resources are: the folder given on the command line, else the one installed
// beside the program (PREFIX/games/dropfort reads PREFIX/share/games/dropfort), else, for a
// program run from its build tree, resources/ of the source tree it was built from.
#include <string>

namespace dropfort {

// The resources folder for `given` (--resources; empty when not given), or "" when there is none.
std::string FindResourcesFolder(const std::string& given);

// The installed resources folder of a program at `executable` (an absolute path), or "".
std::string ResourcesBesideExecutable(const std::string& executable);

}  // namespace dropfort
