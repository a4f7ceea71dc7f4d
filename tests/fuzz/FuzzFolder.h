#pragma once
// The resources folder of a fuzzing process: a fresh temporary folder, filled on first use with
// a copy of the game's resources and, over it, the helper files of tests/fuzz/resources (small
// templates, data assets and texts that fuzzed files may name, such as "@Parts/Door"), so that
// inputs may name real assets too ("@Towers/BlueTower"). Each input is written into it under a
// fixed name.
// Removed when the process ends normally; a crash leaves it in the temporary folder.
#include <cstddef>
#include <cstdint>
#include <string>

class FuzzFolder {
public:
    // The folder's path (made on first use).
    static const std::string& Root();
    // Writes `size` bytes as the file `relative` (a path inside the folder), replacing it.
    static void Write(const std::string& relative, const uint8_t* data, size_t size);
};
