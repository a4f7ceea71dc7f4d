#pragma once
// What a ball-man template must hold for the code that runs it: a BallMan on its root with its
// stat set (Health, Damage, Range, MoveSpeed and AttackSpeed), a rigid body, a collider and a
// Mergable. Used by the resource check and, before instantiating, by the operators, so that a
// broken template is reported by file and field instead of failing inside the fight.
#include <string>

class BallMan;

class BallmanTemplateCheck {
public:
    BallmanTemplateCheck() = delete;

    // "" when the template is sound; else one line per fault, naming the file and the field.
    static std::string Check(const BallMan& original);
};
