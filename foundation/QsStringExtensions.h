#pragma once
#include <string>

#include "engine/core/Math.h"

struct QsStringExtensions {
    // An HTML colour as the engine reads one: "#RRGGBB", "#RRGGBBAA" or a colour name (see
    // engine/render/HtmlColor.h); `fallback` when it does not parse.
    static engine::Color ToColor(const std::string& text, engine::Color fallback = engine::Color::white());
    // The first character upper-cased, the rest unchanged; UTF-8 throughout ("élan" gives "Élan").
    static std::string ToCapitalize(const std::string& text);
    // "GameStarted" -> "Game Started".
    static std::string AddSpacesToSentence(const std::string& text);
    // "Game Started" or "GameStarted" -> "gameStarted".
    static std::string ToCamelCase(const std::string& text);
    // "GameStarted" -> "Game started".
    static std::string EnumToString(const std::string& text);
};
