/*
 * Converts between JSON values and typed C++ fields, with the codec picked at compile time from
 * the field's type. Read checks the JSON's shape before storing and reports a mismatch by throwing
 * FieldError, while Write builds the JSON that Read accepts for the same type. Lists and maps call
 * the codec of their element type, so nesting recurses, and each container level puts its index or
 * key in front of an error passing through it. The LoadContext is handed down unchanged, so that a
 * reference deep inside a container can still be deferred. Records go through the type registry
 * instead, which supplies their fields at run time.
 */
#pragma once
// FieldCodec specialisations for the value types of reflected fields: numbers, bools, strings,
// enums by name, vectors, quaternions (as Euler angles), colours, arrays, string maps and
// reflected records. Refs and asset refs are in AssetCodecs.h (Reflect.h includes it); curves
// have their codec beside their own type.
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/EnumNames.h"
#include "engine/assets/LoadContext.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/InlineList.h"
#include "engine/core/Math.h"

namespace engine {

// Parses "#RRGGBB" or "#RRGGBBAA"; false when the text is not such a colour.
bool ParseHexColor(std::string_view text, Color& out);
std::string ToHexColor(const Color& c);

template <>
struct FieldCodec<bool> {
    static constexpr bool supported = true;
    static void Read(const Json& j, bool& v, LoadContext&) {
        if (!j.is_boolean()) throw FieldError("expected true or false");
        v = j.get<bool>();
    }
    static Json Write(bool v) { return v; }
};

// Accepts any JSON number whose value is whole, however it is spelled: 3, 3.0 and 3e2 all pass,
// 2.5 does not. The field keeps its old value when a check throws.
template <class I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static constexpr bool supported = true;
    static void Read(const Json& j, I& v, LoadContext&) {
        if (!j.is_number()) throw FieldError("expected a number");
        const double d = j.get<double>();
        if (d != std::floor(d)) throw FieldError("expected a whole number");
        // Has to come before the cast, because converting a floating-point value that the integer
        // type cannot hold is undefined behaviour. For a uint8_t field, 255 passes while 256 and
        // -1 are refused.
        if (d < static_cast<double>(std::numeric_limits<I>::min()) ||
            d > static_cast<double>(std::numeric_limits<I>::max()))
            throw FieldError("number out of range");
        v = static_cast<I>(d);
    }
    static Json Write(I v) { return v; }
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static constexpr bool supported = true;
    static void Read(const Json& j, F& v, LoadContext&) {
        // True for integers as well as fractions, so a file may write 1 for 1.0.
        if (!j.is_number()) throw FieldError("expected a number");
        v = j.get<F>();
    }
    static Json Write(F v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static constexpr bool supported = true;
    static void Read(const Json& j, std::string& v, LoadContext&) {
        if (!j.is_string()) throw FieldError("expected a string");
        v = j.get<std::string>();
    }
    static Json Write(const std::string& v) { return v; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E> && EnumNames<E>::declared>> {
    static constexpr bool supported = true;
    static void Read(const Json& j, E& v, LoadContext&) {
        // Text is matched against the enum's name table; on a miss the whole table is joined with
        // commas, so the error shows what the file may say.
        if (j.is_string()) {
            if (EnumFromString(j.get<std::string>(), v)) return;
            std::string names;
            for (const auto& [value, n] : EnumNames<E>::Table()) names += (names.empty() ? "" : ", ") + std::string(n);
            throw FieldError("unknown value \"" + j.get<std::string>() + "\" (expected one of " + names + ")");
        }
        if (j.is_number_integer()) {
            v = static_cast<E>(j.get<int>());
            return;
        }
        throw FieldError("expected a name");
    }
    static Json Write(E v) { return std::string(EnumToString(v)); }
};

namespace detail {
// Fills `out` from an array of 2 to `n` numbers. Entries past the array's end are left as they
// were, so the caller decides what a missing component means by what it puts there first. Callers
// pass the address of x, which relies on the components lying next to each other as floats. A bad
// element throws after earlier ones have been stored.
inline void ReadFloats(const Json& j, float* out, size_t n, const char* what) {
    if (!j.is_array() || j.size() < 2 || j.size() > n)
        throw FieldError(std::string("expected ") + what);
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) throw FieldError(std::string("expected ") + what);
        out[i] = j[i].get<float>();
    }
}
}  // namespace detail

template <>
struct FieldCodec<Vector2> {
    static constexpr bool supported = true;
    static void Read(const Json& j, Vector2& v, LoadContext&) { detail::ReadFloats(j, &v.x, 2, "[x, y]"); }
    static Json Write(const Vector2& v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vector3> {
    static constexpr bool supported = true;
    static void Read(const Json& j, Vector3& v, LoadContext&) {
        // Starts z at 0, so [3, 4] gives (3, 4, 0) rather than keeping the field's old z. Reading
        // into a local also leaves `v` whole if an element turns out not to be a number.
        Vector3 r(v.x, v.y, 0);
        detail::ReadFloats(j, &r.x, 3, "[x, y] or [x, y, z]");
        v = r;
    }
    static Json Write(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldCodec<Vector4> {
    static constexpr bool supported = true;
    // Reads straight into the field, so a shorter array changes only the leading components: [1,
    // 2] keeps the z and w already there.
    static void Read(const Json& j, Vector4& v, LoadContext&) { detail::ReadFloats(j, &v.x, 4, "[x, y, z, w]"); }
    static Json Write(const Vector4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
};

// Quaternions are written as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> {
    static constexpr bool supported = true;
    static void Read(const Json& j, Quaternion& q, LoadContext&) {
        // A bare number is a turn about z alone: 90 means the same as [0, 0, 90].
        if (j.is_number()) {
            q = Euler(0, 0, j.get<float>());
            return;
        }
        // Zeros stand in for a missing z angle, so [10, 20] reads as (10, 20, 0).
        Vector3 e(0);
        detail::ReadFloats(j, &e.x, 3, "Euler angles [x, y, z] in degrees");
        q = Euler(e);
    }
    static Json Write(const Quaternion& q) {
        // Different Euler angles can describe one rotation, so the numbers written may differ from
        // those once read.
        const Vector3 e = EulerAngles(q);
        return Json::array({e.x, e.y, e.z});
    }
};

template <>
struct FieldCodec<Color> {
    static constexpr bool supported = true;
    static void Read(const Json& j, Color& c, LoadContext&) {
        if (j.is_string()) {
            if (!ParseHexColor(j.get<std::string>(), c)) throw FieldError("expected a colour \"#RRGGBBAA\"");
            return;
        }
        if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw FieldError("expected a colour [r, g, b, a]");
        // Alpha starts at 1, so three numbers give an opaque colour: [1, 0.5, 0] becomes (1, 0.5,
        // 0, 1).
        float v[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) throw FieldError("expected a colour [r, g, b, a]");
            v[i] = j[i].get<float>();
        }
        c = Color(v[0], v[1], v[2], v[3]);
    }
    // Written as numbers, not hex text, which keeps components that do not fall on a 1/255 step or
    // lie outside 0 to 1.
    static Json Write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

// Lists of any field type, as a JSON array of their values.
template <class List, class T>
struct ListFieldCodec {
    static constexpr bool supported = true;
    static void Read(const Json& j, List& v, LoadContext& ctx) {
        if (!j.is_array()) throw FieldError("expected an array");
        // Drops the old elements so that resize makes fresh ones; otherwise a record element could
        // keep values from the previous list for fields the file leaves out.
        v.clear();
        v.resize(j.size());  // sized first: deferred refs keep the elements' addresses
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                FieldCodec<T>::Read(j[i], v[i], ctx);
            } catch (const FieldError& e) {
                // Rethrown with the index in front, so nested lists build a path from the outside
                // in: a bad first number in the third inner list reads "[2]: [0]: expected a
                // number".
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
    }
    static Json Write(const List& v) {
        Json out = Json::array();
        for (const auto& x : v) out.push_back(FieldCodec<T>::Write(x));
        return out;
    }
};

// ListFieldCodec needs only clear, resize, indexing and iteration from the list, which lets
// different containers share it.
template <class T, class A>
struct FieldCodec<std::vector<T, A>, std::enable_if_t<FieldCodec<T>::supported>>
    : ListFieldCodec<std::vector<T, A>, T> {};

template <class T, size_t N>
struct FieldCodec<InlineList<T, N>, std::enable_if_t<FieldCodec<T>::supported>>
    : ListFieldCodec<InlineList<T, N>, T> {};

template <class T>
struct FieldCodec<std::map<std::string, T>, std::enable_if_t<FieldCodec<T>::supported>> {
    static constexpr bool supported = true;
    static void Read(const Json& j, std::map<std::string, T>& v, LoadContext& ctx) {
        if (!j.is_object()) throw FieldError("expected an object");
        v.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            try {
                // Indexing creates the entry before it is read. Map nodes do not move when later
                // keys are inserted, so a deferred reference may keep the address of its value.
                FieldCodec<T>::Read(it.value(), v[it.key()], ctx);
            } catch (const FieldError& e) {
                throw FieldError("[\"" + it.key() + "\"]: " + e.what());
            }
        }
    }
    static Json Write(const std::map<std::string, T>& v) {
        Json out = Json::object();
        for (const auto& [k, x] : v) out[k] = FieldCodec<T>::Write(x);
        return out;
    }
};

// Reads a reflected record's fields from a JSON object; unknown members are errors.
void ReadRecord(const TypeInfo& type, void* self, const Json& j, LoadContext& ctx);
Json WriteRecord(const TypeInfo& type, const void* self);

// Plain structs that declare DF_REFLECTED and are registered with DF_REFLECT.
template <class R>
struct FieldCodec<R, std::enable_if_t<std::is_class_v<R> && !std::is_base_of_v<Object, R> &&
                                      requires(TypeBuilder<R>& b) { R::Reflect(b); }>> {
    static constexpr bool supported = true;
    static void Read(const Json& j, R& v, LoadContext& ctx) {
        // Looked up at each read, since the record's fields are known only through its
        // registration; an unregistered type is an error here.
        const TypeInfo* t = TypeRegistry::Current().Of<R>();
        if (!t) throw FieldError("record type " + DisplayTypeName(typeid(R)) + " is not registered");
        ReadRecord(*t, &v, j, ctx);
    }
    static Json Write(const R& v) {
        const TypeInfo* t = TypeRegistry::Current().Of<R>();
        // An unregistered record type is written as null, whereas reading one throws.
        return t ? WriteRecord(*t, &v) : Json();
    }
};

}  // namespace engine
