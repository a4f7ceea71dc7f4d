#pragma once
// What the game's code needs of its assets beyond their loading, checked by --check-resources
// (registered with the engine's resource check): every scene's map catalogue without gaps, spawn
// tables with rows, families with members, and ball-man templates with every stat their code
// reads. Each error names the file and the field.
#include <string>
#include <vector>

class GameResourceCheck {
public:
    GameResourceCheck() = delete;

    // Appends the errors of the resources folder of the current engine.
    static void Run(std::vector<std::string>& errors);
};
