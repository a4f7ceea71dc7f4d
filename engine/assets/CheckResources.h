#pragma once
// Loads every asset under a resources folder (every kind of file with a loader) and returns
// every error, one line each, naming the file, the object path and the field. Uses the current
// engine's cache, whose root stays as it was (its cached assets are forgotten).
#include <string>
#include <vector>

namespace engine {

std::vector<std::string> CheckResources(const std::string& root);

}  // namespace engine
