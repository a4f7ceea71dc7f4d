#pragma once
// Named settings of the build or the run, and the `--set NAME=VALUE` overrides. A setting is
// declared once with its default (whose JSON type is the setting's type); fields of data-asset
// types declared overridable (the service configuration, the mediation SDK's behaviour) can be
// overridden by name as well, and are applied when such an asset loads.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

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

    // Parses and records one override; returns an error text (empty on success). VALUE is read
    // as the target's type; arrays and records as JSON.
    static std::string Override(const std::string& name, const std::string& valueText);
    static void ClearOverrides();

    // The setting's value: its override if any, else its default. Null for an unknown name.
    static Json Get(const std::string& name);
    static std::string GetString(const std::string& name);
    static double GetNumber(const std::string& name);
    static bool GetBool(const std::string& name);
    static bool IsDeclared(const std::string& name);

    // Applies the overrides that name fields of `type` to `target` (an object of that type).
    static void ApplyOverrides(const TypeInfo& type, Object& target);

    struct Declared {
        Json defaultValue;
        std::string help;
        bool bounded = false;  // numbers: low <= value <= high
        double low = 0, high = 0;
    };
    static const std::map<std::string, Declared>& All();
};

}  // namespace engine
