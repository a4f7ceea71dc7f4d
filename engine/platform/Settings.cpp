#include "engine/platform/Settings.h"

#include <set>
#include <sstream>

#include "engine/assets/BoundedJson.h"
#include "engine/assets/LoadContext.h"
#include "engine/assets/TypeRegistry.h"

namespace engine {

namespace {

struct State {
    std::map<std::string, Settings::Declared> declared;
    std::set<std::string> overridableTypes;
    std::map<std::string, Settings::Json> overrides;
};

State& S() {
    static State s;
    return s;
}

// VALUE as JSON when it parses as such, else as a plain string.
Settings::Json ParseValue(const std::string& text, bool wantString) {
    if (wantString) {
        // A string setting takes the text as it stands, unless it is a quoted JSON string.
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
            auto j = ReadJsonOrDiscarded<Settings::Json>(text);
            if (!j.is_discarded() && j.is_string()) return j;
        }
        return text;
    }
    auto j = ReadJsonOrDiscarded<Settings::Json>(text);
    if (j.is_discarded()) return text;
    return j;
}

bool SameKind(const Settings::Json& a, const Settings::Json& b) {
    // `a` is the new value, `b` the default: a whole-number setting takes no fraction.
    if (a.is_number() && b.is_number()) return !(b.is_number_integer() && a.is_number_float());
    return a.type() == b.type();
}

}  // namespace

void Settings::Declare(const std::string& name, Json defaultValue, const std::string& help) {
    S().declared.emplace(name, Declared{std::move(defaultValue), help});
}

void Settings::Declare(const std::string& name, double defaultValue, const std::string& help, double low,
                       double high) {
    S().declared.emplace(name, Declared{defaultValue, help, true, low, high});
}

void Settings::DeclareOverridable(const std::string& typeName) { S().overridableTypes.insert(typeName); }

std::string Settings::Override(const std::string& name, const std::string& valueText) {
    State& s = S();
    if (auto it = s.declared.find(name); it != s.declared.end()) {
        const Json& def = it->second.defaultValue;
        Json value = ParseValue(valueText, def.is_string());
        if (!SameKind(value, def)) {
            if (def.is_number_float() && value.is_number())
                value = value.get<double>();
            else
                return "--set " + name + ": expected a value like " + def.dump();
        }
        if (const Declared& d = it->second; d.bounded && value.is_number()) {
            const double v = value.get<double>();
            if (!(v >= d.low && v <= d.high)) {
                std::ostringstream range;
                range << "--set " << name << ": expected a number from " << d.low << " to " << d.high
                      << " (got " << valueText << ")";
                return range.str();
            }
        }
        s.overrides[name] = value;
        return {};
    }
    for (const std::string& typeName : s.overridableTypes) {
        const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
        if (!type) continue;
        const TypeInfo* owner = nullptr;
        const FieldInfo* field = type->FindField(name, &owner);
        if (!field || !type->createObject) continue;
        // Try it on a scratch instance so a bad value is refused now, not at load time.
        const std::shared_ptr<Object> scratch = type->createObject();
        void* self = owner->cast(scratch.get());
        const bool wantString = field->write(self).is_string();
        Json value = ParseValue(valueText, wantString);
        try {
            LoadContext ctx;
            ctx.file = "--set";
            field->read(self, value, ctx);
        } catch (const FieldError& e) {
            return "--set " + name + ": " + e.what();
        }
        s.overrides[name] = value;
        return {};
    }
    return "--set " + name + ": no such setting or configuration field";
}

void Settings::ClearOverrides() { S().overrides.clear(); }

Settings::Json Settings::Get(const std::string& name) {
    State& s = S();
    if (auto it = s.overrides.find(name); it != s.overrides.end()) return it->second;
    if (auto it = s.declared.find(name); it != s.declared.end()) return it->second.defaultValue;
    return nullptr;
}

std::string Settings::GetString(const std::string& name) {
    Json j = Get(name);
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

bool Settings::IsDeclared(const std::string& name) { return S().declared.count(name) > 0; }

void Settings::ApplyOverrides(const TypeInfo& type, Object& target) {
    for (const auto& [name, value] : S().overrides) {
        const TypeInfo* owner = nullptr;
        const FieldInfo* field = type.FindField(name, &owner);
        if (!field || !owner->cast) continue;
        LoadContext ctx;
        ctx.file = "--set";
        try {
            field->read(owner->cast(&target), value, ctx);
        } catch (const FieldError&) {
            // Validated when the override was recorded.
        }
    }
}

const std::map<std::string, Settings::Declared>& Settings::All() { return S().declared; }

}  // namespace engine
