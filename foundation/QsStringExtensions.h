#pragma once
#include <string>

#include "engine/core/Math.h"

struct QsStringExtensions {
    // An HTML colour: "#RRGGBB", "#RRGGBBAA" or a colour name; `fallback` when it does not parse.
    static engine::Color ToColor(const std::string& text, engine::Color fallback = engine::Color::white());
    static std::string ToCapitalize(const std::string& text);
    // "GameStarted" -> "Game Started".
    static std::string AddSpacesToSentence(const std::string& text);
    // "Game Started" or "GameStarted" -> "gameStarted".
    static std::string ToCamelCase(const std::string& text);
    // "GameStarted" -> "Game started".
    static std::string EnumToString(const std::string& text);
};
