#include "engine/platform/SettingOverrides.h"

#include <sstream>

#include "engine/assets/BoundedJson.h"
#include "engine/assets/LoadContext.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/platform/Settings.h"

namespace engine {

namespace {

using Json = SettingOverrides::Json;

// VALUE as JSON when it parses as such, else as a plain string.
Json ParseValue(const std::string& text, bool wantString) {
    if (wantString) {
        // A string setting takes the text as it stands, unless it is a quoted JSON string.
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
            auto j = ReadJsonOrDiscarded<Json>(text);
            if (!j.is_discarded() && j.is_string()) return j;
        }
        return text;
    }
    auto j = ReadJsonOrDiscarded<Json>(text);
    if (j.is_discarded()) return text;
    return j;
}

bool SameKind(const Json& a, const Json& b) {
    // `a` is the new value, `b` the default: a whole-number setting takes no fraction.
    if (a.is_number() && b.is_number()) return !(b.is_number_integer() && a.is_number_float());
    return a.type() == b.type();
}

}  // namespace

std::string SettingOverrides::Set(const std::string& name, const std::string& valueText) {
    const auto& declared = Settings::All();
    if (auto it = declared.find(name); it != declared.end()) {
        const Json& def = it->second.defaultValue;
        Json value = ParseValue(valueText, def.is_string());
        if (!SameKind(value, def)) {
            if (def.is_number_float() && value.is_number())
                value = value.get<double>();
            else
                return "--set " + name + ": expected a value like " + def.dump();
        }
        if (const Settings::Declared& d = it->second; d.bounded && value.is_number()) {
            const double v = value.get<double>();
            if (!(v >= d.low && v <= d.high)) {
                std::ostringstream range;
                range << "--set " << name << ": expected a number from " << d.low << " to " << d.high
                      << " (got " << valueText << ")";
                return range.str();
            }
        }
        _values[name] = value;
        return {};
    }
    for (const std::string& typeName : Settings::OverridableTypes()) {
        const TypeInfo* type = TypeRegistry::Current().Find(typeName);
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
        _values[name] = value;
        return {};
    }
    return "--set " + name + ": no such setting or configuration field";
}

const Json* SettingOverrides::Find(const std::string& name) const {
    auto it = _values.find(name);
    return it == _values.end() ? nullptr : &it->second;
}

void SettingOverrides::ApplyTo(const TypeInfo& type, Object& target) const {
    for (const auto& [name, value] : _values) {
        const TypeInfo* owner = nullptr;
        const FieldInfo* field = type.FindField(name, &owner);
        if (!field || !owner->cast) continue;
        LoadContext ctx;
        ctx.file = "--set";
        try {
            field->read(owner->cast(&target), value, ctx);
        } catch (const FieldError&) {
            // Checked when the override was recorded.
        }
    }
}

}  // namespace engine
