#include "engine/core/JsonValues.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

std::runtime_error Bad(const char* key, const std::string& what) {
    return std::runtime_error(std::string("'") + key + "' " + what);
}

const char* CountWord(int n) {
    switch (n) {
        case 2:
            return "two";
        case 3:
            return "three";
        case 4:
            return "four";
    }
    return "several";
}

template <int N>
glm::vec<N, float> Vector(const json& j, const char* key, const glm::vec<N, float>& fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    const std::string what = std::string("must be ") + CountWord(N) + " numbers";
    if (!it->is_array() || it->size() != N) throw Bad(key, what);
    glm::vec<N, float> v;
    for (int i = 0; i < N; ++i) {
        const json& e = (*it)[static_cast<size_t>(i)];
        if (!e.is_number()) throw Bad(key, what);
        v[i] = e.get<float>();
    }
    return v;
}

}  // namespace

float JsonValues::Number(const json& j, const char* key, float fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) throw Bad(key, "must be a number");
    return it->get<float>();
}

float JsonValues::NonNegative(const json& j, const char* key, float fallback) {
    const float v = Number(j, key, fallback);
    if (!(v >= 0)) throw Bad(key, "must be zero or more");
    return v;
}

int JsonValues::Integer(const json& j, const char* key, int fallback, int lo, int hi) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number_integer()) throw Bad(key, "must be a whole number");
    const auto v = it->get<long long>();
    if (v < lo || v > hi)
        throw Bad(key, "is out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")");
    return static_cast<int>(v);
}

bool JsonValues::Flag(const json& j, const char* key, bool fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_boolean()) throw Bad(key, "must be true or false");
    return it->get<bool>();
}

std::string JsonValues::Text(const json& j, const char* key, const std::string& fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_string()) throw Bad(key, "must be a string");
    return it->get<std::string>();
}

glm::vec2 JsonValues::Vector2(const json& j, const char* key, const glm::vec2& fallback) {
    return Vector<2>(j, key, fallback);
}
glm::vec3 JsonValues::Vector3(const json& j, const char* key, const glm::vec3& fallback) {
    return Vector<3>(j, key, fallback);
}
glm::vec4 JsonValues::Vector4(const json& j, const char* key, const glm::vec4& fallback) {
    return Vector<4>(j, key, fallback);
}

glm::vec4 JsonValues::Color(const json& j, const char* key, const glm::vec4& fallback) {
    auto it = j.find(key);
    return it == j.end() ? fallback : ColorValue(*it, key);
}

glm::vec4 JsonValues::ColorValue(const json& value, const char* key) {
    if (value.is_string()) {
        const std::string s = value.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            throw Bad(key, "must be a colour like \"#ff8a3d\"");
        glm::vec4 c(1.0f);
        for (size_t i = 0; i * 2 + 1 < s.size(); ++i)
            c[static_cast<int>(i)] =
                static_cast<float>(std::stoul(s.substr(1 + i * 2, 2), nullptr, 16)) / 255.0f;
        return c;
    }
    const char* what = "must be three or four numbers or \"#rrggbb\"";
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) throw Bad(key, what);
    glm::vec4 c(1.0f);
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) throw Bad(key, what);
        c[static_cast<int>(i)] = value[i].get<float>();
    }
    return c;
}

}  // namespace engine
