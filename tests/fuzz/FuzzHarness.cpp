/*
 * Prepares a fuzzing process and judges refused inputs. StartFuzzing registers the types first,
 * because the dictionary is built from the type registry; writing the dictionary ends the process,
 * so no fuzzing follows. RequireLoggedError is the check to make after a target has refused an
 * input.
 */
#include "tests/fuzz/FuzzHarness.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/TypeRegistry.h"
#include "game/SystemTypes.h"

namespace {

// Keys and forms of templates, scenes and data assets that no reflection table names.
constexpr const char* FORMAT_WORDS[] = {
    "name",         "active",
    "layer",        "tag",
    "position",     "rotation",
    "scale",        "components",
    "children",     "template",
    "set",          "type",
    "objects",      "enabled",
    "true",         "false",
    "null",         "#",
    "#/",           "@",
    "@Parts/Door",  "@Parts/Door:SpriteRenderer",
    "@Parts/Swing", "@Parts/Fighter",
    "@Parts/Note",  "@Parts/Dot",
    "@Parts/Click", "@Parts/Config",
    "@Fuzz",        "#Door",
    "#Hinge",       ":",
    "Default",      "UI",
    "#FF00FFFF",
};

void WriteDictionary(const char* path) {
    // The set drops duplicates, since a reflected field may share its name with a format word or
    // with a field of another type.
    std::set<std::string> words(std::begin(FORMAT_WORDS), std::end(FORMAT_WORDS));
    for (const engine::TypeInfo* t : engine::TypeRegistry::Current().All()) {
        words.insert(t->name);
        for (const auto& f : t->fields) words.insert(f.name);
    }
    std::ofstream out(path);
    // The word name gives two entries: "name", which stands for the bare letters, and "\"name\"",
    // which stands for the letters with their quotes.
    for (const std::string& w : words)
        // A dictionary entry is a C-like string; a JSON string literal is one, and its quotes
        // make the entry a whole JSON string.
        out << nlohmann::json(w).dump() << "\n" << nlohmann::json(nlohmann::json(w).dump()).dump() << "\n";
    out.close();  // std::exit runs no destructors
    // Tested after close, so a failure while flushing the last buffered bytes is noticed too.
    if (!out) {
        std::fprintf(stderr, "cannot write the dictionary %s\n", path);
        std::exit(1);
    }
    std::exit(0);
}

}  // namespace

void StartFuzzing() {
    RegisterSystemTypes();
    if (!std::getenv("DROPFORT_FUZZ_LOG")) engine::Log::SetConsoleEnabled(false);
    if (const char* dict = std::getenv("DROPFORT_FUZZ_DICT")) WriteDictionary(dict);
}

void RequireLoggedError(const engine::LogCapture& log, std::string_view file) {
    // Only entries of level Error count; a warning that names the file is not enough.
    for (const auto& e : log.entries())
        if (e.level == engine::LogLevel::Error && e.message.find(file) != std::string::npos) return;
    // A string_view need not end in a null character, so its length is passed along.
    std::fprintf(stderr, "refused without an error naming %.*s; the log holds:\n", int(file.size()),
                 file.data());
    for (const auto& e : log.entries()) std::fprintf(stderr, "  %s\n", e.message.c_str());
    std::abort();
}
