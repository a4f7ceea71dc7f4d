#pragma once
// Named settings of the build or the run, and the `--set NAME=VALUE` overrides. A setting is
// declared once with its default (whose JSON type is the setting's type); fields of data-asset
// types declared overridable (the service configuration, the mediation SDK's behaviour) can be
// overridden by name as well, and are applied when such an asset loads. Declarations are the
// program's; overrides belong to an engine (a new one has none), and the reads below see the
// current engine's.
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/SettingOverrides.h"

namespace engine {

class Engine;
class Object;
class TypeInfo;

class Settings {
public:
    using Json = nlohmann::json;

    // Declares a setting; a second declaration of the same name keeps the first.
    static void Declare(const std::string& name, Json defaultValue, const std::string& help);
    // A number setting whose overrides must lie from `low` to `high`.
    static void Declare(const std::string& name, double defaultValue, const std::string& help, double low,
                        double high);
    // Fields of this reflected type may be overridden by name.
    static void DeclareOverridable(const std::string& typeName);

    // Hands `engine` the run's overrides, in place of any it had. The app does so right after it
    // makes the engine, before anything reads a setting.
    static void UseOverrides(Engine& engine, SettingOverrides overrides);
    // Records one override in the current engine's (SettingOverrides::Set); an error text when
    // there is no engine to hold it.
    static std::string Override(const std::string& name, const std::string& valueText);

    // The setting's value: the current engine's override if any, else its default. Null for an
    // unknown name.
    static Json Get(const std::string& name);
    static std::string GetString(const std::string& name);
    static double GetNumber(const std::string& name);
    static bool GetBool(const std::string& name);
    static bool IsDeclared(const std::string& name);

    // Applies the current engine's overrides that name fields of `type` to `target`.
    static void ApplyOverrides(const TypeInfo& type, Object& target);

    struct Declared {
        Json defaultValue;
        std::string help;
        bool bounded = false;  // numbers: low <= value <= high
        double low = 0, high = 0;
    };
    static const std::map<std::string, Declared>& All();
    static const std::set<std::string>& OverridableTypes();
};

}  // namespace engine
