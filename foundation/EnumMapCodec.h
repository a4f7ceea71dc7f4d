/*
 * Lets reflected fields be maps from enum to value, for enums with declared names and value types
 * that have a codec of their own. Reading and writing hand each value to that codec.
 */
#pragma once
// Field codec for maps keyed by an enum with declared names: {"Health": 400, "Damage": 20}.
#include <map>
#include <string>

#include "engine/assets/EnumNames.h"
#include "engine/assets/FieldCodecs.h"

template <class E, class T>
struct engine::FieldCodec<std::map<E, T>,
                          std::enable_if_t<std::is_enum_v<E> && engine::EnumNames<E>::declared &&
                                           engine::FieldCodec<T>::supported>> {
    static constexpr bool supported = true;
    static void Read(const Json& j, std::map<E, T>& v, LoadContext& ctx) {
        if (!j.is_object()) throw FieldError("expected an object");
        // The loaded object replaces the old contents. A non-object leaves the map untouched, but
        // an error further down leaves the entries read so far.
        v.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            E key{};
            if (!EnumFromString(it.key(), key)) {
                std::string names;
                for (const auto& [value, n] : EnumNames<E>::Table())
                    names += (names.empty() ? "" : ", ") + std::string(n);
                throw FieldError("unknown key \"" + it.key() + "\" (expected one of " + names + ")");
            }
            try {
                FieldCodec<T>::Read(it.value(), v[key], ctx);
            } catch (const FieldError& e) {
                // Puts the key before the inner message, so nested maps build a path: ["Health"]:
                // expected an object.
                throw FieldError("[\"" + it.key() + "\"]: " + e.what());
            }
        }
    }
    static Json Write(const std::map<E, T>& v) {
        Json out = Json::object();
        for (const auto& [k, x] : v) out[std::string(EnumToString(k))] = FieldCodec<T>::Write(x);
        return out;
    }
};
