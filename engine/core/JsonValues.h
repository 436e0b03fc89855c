#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

// Typed reads of optional members of a JSON object (prefab components, mesh descriptions): a
// missing key gives the fallback; a present one of the wrong kind throws std::runtime_error
// naming the key, e.g. "'size' must be three numbers".
class JsonValues {
public:
    static float Number(const nlohmann::json& j, const char* key, float fallback);
    static float NonNegative(const nlohmann::json& j, const char* key, float fallback);
    static int Integer(const nlohmann::json& j, const char* key, int fallback, int lo, int hi);
    static bool Flag(const nlohmann::json& j, const char* key, bool fallback);
    static std::string Text(const nlohmann::json& j, const char* key, const std::string& fallback);
    static glm::vec2 Vector2(const nlohmann::json& j, const char* key, const glm::vec2& fallback);
    static glm::vec3 Vector3(const nlohmann::json& j, const char* key, const glm::vec3& fallback);
    static glm::vec4 Vector4(const nlohmann::json& j, const char* key, const glm::vec4& fallback);
    // [r, g, b], [r, g, b, a] (0..1) or "#rrggbb" / "#rrggbbaa".
    static glm::vec4 Color(const nlohmann::json& j, const char* key, const glm::vec4& fallback);
    // The same for a value already looked up; `key` names it in the error.
    static glm::vec4 ColorValue(const nlohmann::json& value, const char* key);
};

}  // namespace engine
