/*
 * Holds settings in two stores with different lifetimes: declarations in a process-wide static,
 * overrides in a module of an engine. Get joins them by name, the override first, and the typed
 * getters convert its result. Overrides are checked when recorded, against what All and
 * OverridableTypes return then, so declarations have to come before the overrides that name them.
 */
#include "engine/platform/Settings.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {

struct Declarations {
    std::map<std::string, Settings::Declared> declared;
    std::set<std::string> overridableTypes;
};

// The local static is built on first use, so a declaration made during static initialisation finds
// it ready.
Declarations& D() {
    static Declarations d;
    return d;
}

// The engine's share: the overrides of its run.
struct RunOverrides : EngineModule {
    SettingOverrides overrides;
};

// Null means no overrides, either because there is no current engine or because it has no such
// module. Reads then fall back to the defaults.
const SettingOverrides* CurrentOverrides() {
    if (!Engine::HasCurrent()) return nullptr;
    const RunOverrides* run = Engine::Current().FindModule<RunOverrides>();
    return run ? &run->overrides : nullptr;
}

}  // namespace

void Settings::Declare(const std::string& name, Json defaultValue, const std::string& help) {
    D().declared.emplace(name, Declared{std::move(defaultValue), help});
}

void Settings::Declare(const std::string& name, double defaultValue, const std::string& help, double low,
                       double high) {
    // The double makes the default a floating-point number, so fractions are accepted, and `true`
    // turns on the range check for overrides. The default itself is not checked against the range.
    D().declared.emplace(name, Declared{defaultValue, help, true, low, high});
}

void Settings::DeclareOverridable(const std::string& typeName) { D().overridableTypes.insert(typeName); }

void Settings::UseOverrides(Engine& engine, SettingOverrides overrides) {
    engine.Module<RunOverrides>().overrides = std::move(overrides);
}

std::string Settings::Override(const std::string& name, const std::string& valueText) {
    if (!Engine::HasCurrent()) return "--set " + name + ": no engine to hold the override";
    return Engine::Current().Module<RunOverrides>().overrides.Set(name, valueText);
}

Settings::Json Settings::Get(const std::string& name) {
    // This also finds overrides of asset fields, which have no declaration; without an override
    // such a name gives null.
    if (const SettingOverrides* run = CurrentOverrides())
        if (const Json* value = run->Find(name)) return *value;
    const auto& declared = D().declared;
    if (auto it = declared.find(name); it != declared.end()) return it->second.defaultValue;
    return nullptr;
}

std::string Settings::GetString(const std::string& name) {
    Json j = Get(name);
    // As in the two getters below, an unknown name or another JSON type gives the empty value
    // instead of throwing.
    return j.is_string() ? j.get<std::string>() : std::string();
}

double Settings::GetNumber(const std::string& name) {
    Json j = Get(name);
    return j.is_number() ? j.get<double>() : 0.0;
}

bool Settings::GetBool(const std::string& name) {
    Json j = Get(name);
    return j.is_boolean() ? j.get<bool>() : false;
}

bool Settings::IsDeclared(const std::string& name) { return D().declared.count(name) > 0; }

void Settings::ApplyOverrides(const TypeInfo& type, Object& target) {
    if (const SettingOverrides* run = CurrentOverrides()) run->ApplyTo(type, target);
}

const std::map<std::string, Settings::Declared>& Settings::All() { return D().declared; }

const std::set<std::string>& Settings::OverridableTypes() { return D().overridableTypes; }

}  // namespace engine
