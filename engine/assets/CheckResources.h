#pragma once
// Loads every asset under a resources folder (every kind of file with a loader) and returns
// every error, one line each, naming the file, the object path and the field. Uses the current
// engine's cache, whose root stays as it was (its cached assets are forgotten).
#include <functional>
#include <string>
#include <vector>

namespace engine {

std::vector<std::string> CheckResources(const std::string& root);

// A check of what code needs of the assets beyond their loading (a catalogue without gaps, a
// table with rows), for every engine of the process. It runs after the loading pass with the
// resources folder set to the one checked, and appends one line per error to `errors`.
using ResourceCheck = std::function<void(std::vector<std::string>& errors)>;
void RegisterResourceCheck(ResourceCheck check);

}  // namespace engine
