#pragma once
// Bare JSON arrays through the {"data": [...]} envelope.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/BoundedJson.h"

struct JsonUtilityArray {
    template <class T>
    struct ObjectJson {
        std::vector<T> data;
        NLOHMANN_DEFINE_TYPE_INTRUSIVE(ObjectJson, data)
    };

    // The array as bare JSON text: the envelope {"data":[...]} without its first 8 characters and
    // its last one.
    template <class T>
    static std::string ToJson(const std::vector<T>& array) {
        const std::string text = nlohmann::json(ObjectJson<T>{array}).dump();
        return text.substr(8, text.size() - 9);
    }
    // Throws nlohmann::json::exception when the text is not a JSON array of T.
    template <class T>
    static std::vector<T> FromJson(const std::string& text) {
        return engine::ReadJson("{\"data\":" + text + "}").get<ObjectJson<T>>().data;
    }
};
