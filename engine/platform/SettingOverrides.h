#pragma once
// The `--set NAME=VALUE` overrides of one run, each checked when it is recorded against the
// declared settings (Settings::Declare) and the fields of the overridable types. The command line
// fills one before the engine exists; the engine then owns the run's (Settings::UseOverrides), so
// a new engine starts without any.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Object;
class TypeInfo;

class SettingOverrides {
public:
    using Json = nlohmann::json;

    // Parses and records one override; returns an error text (empty on success). VALUE is read
    // as the target's type; arrays and records as JSON. A refused value leaves the record as it was.
    std::string Set(const std::string& name, const std::string& valueText);
    // The override of `name`; null when it has none.
    const Json* Find(const std::string& name) const;
    // Applies the overrides that name fields of `type` to `target` (an object of that type).
    void ApplyTo(const TypeInfo& type, Object& target) const;
    bool empty() const { return _values.empty(); }

private:
    std::map<std::string, Json> _values;
};

}  // namespace engine
