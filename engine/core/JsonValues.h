#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

// A JSON value that does not read as asked, in one line: file, path and why, e.g.
// "Setting/Game.asset: key 'firePathColorConfigs[2].combo': expected an integer, got 2.5".
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a value sits: the file (may be empty) and the keys and indices from the document's root.
class JsonPath {
public:
    JsonPath() = default;
    explicit JsonPath(std::string_view file, std::string path = {}) : file(file), path(std::move(path)) {}

    JsonPath Key(std::string_view key) const;
    JsonPath Index(size_t i) const;
    const std::string& File() const { return file; }
    const std::string& Path() const { return path; }

    // "file: key 'a.b[2]': why", leaving out the parts that are empty.
    std::string Describe(const std::string& why) const;
    [[noreturn]] void Fail(const std::string& why) const;

private:
    std::string file;
    std::string path;
};

// The one reader of typed JSON values: prefab components and fields, mesh descriptions, setting
// assets and the save all read through it, so a value means the same everywhere and every error
// names its path.
class JsonValues {
public:
    // The whole-number rule: a JSON integer, or a number with no fraction (some writers print 3 as
    // 3.0), exactly representable (at most 2^53 away from zero). 2.5 is not whole.
    static std::optional<int64_t> WholeNumber(const nlohmann::json& value);
    // The JSON type's name ("string", "array", ...), or the number itself for a number.
    static std::string Shown(const nlohmann::json& value);

    // Reads of one value; a value of the wrong kind or out of range throws JsonError at `at`.
    static int ReadInt(const nlohmann::json& value, const JsonPath& at, int lo = INT_MIN, int hi = INT_MAX);
    static float ReadFloat(const nlohmann::json& value, const JsonPath& at);    // finite, in float range
    static double ReadDouble(const nlohmann::json& value, const JsonPath& at);  // finite
    static bool ReadBool(const nlohmann::json& value, const JsonPath& at);
    static std::string ReadString(const nlohmann::json& value, const JsonPath& at);
    // minCount to maxCount numbers into out[0..]; the slots past the value's length keep theirs.
    static void ReadFloats(const nlohmann::json& value, const JsonPath& at, float* out, size_t minCount,
                           size_t maxCount);
    static glm::vec2 ReadVector2(const nlohmann::json& value, const JsonPath& at);
    static glm::vec3 ReadVector3(const nlohmann::json& value, const JsonPath& at);
    static glm::vec4 ReadVector4(const nlohmann::json& value, const JsonPath& at);
    // [r, g, b], [r, g, b, a] (0..1, alpha 1 when left out) or "#rrggbb" / "#rrggbbaa".
    static glm::vec4 ReadColor(const nlohmann::json& value, const JsonPath& at);
    static void RequireArray(const nlohmann::json& value, const JsonPath& at);
    static void RequireObject(const nlohmann::json& value, const JsonPath& at);

    // Optional members of an object (prefab components, mesh descriptions): a missing key gives
    // the fallback; a present one is read as above, its path being the key.
    static float Number(const nlohmann::json& j, const char* key, float fallback);
    static float NonNegative(const nlohmann::json& j, const char* key, float fallback);
    static int Integer(const nlohmann::json& j, const char* key, int fallback, int lo, int hi);
    // The same for a member of an object that sits at `at` (an element of a list).
    static int IntegerAt(const nlohmann::json& j, const JsonPath& at, const char* key, int fallback, int lo,
                         int hi);
    // A list of whole numbers, each in [lo, hi]; its errors name the element ("sizes[2]").
    static std::vector<int> Integers(const nlohmann::json& j, const char* key,
                                     const std::vector<int>& fallback, int lo, int hi);
    static bool Flag(const nlohmann::json& j, const char* key, bool fallback);
    static std::string Text(const nlohmann::json& j, const char* key, const std::string& fallback);
    static glm::vec2 Vector2(const nlohmann::json& j, const char* key, const glm::vec2& fallback);
    static glm::vec3 Vector3(const nlohmann::json& j, const char* key, const glm::vec3& fallback);
    static glm::vec4 Vector4(const nlohmann::json& j, const char* key, const glm::vec4& fallback);
    static glm::vec4 Color(const nlohmann::json& j, const char* key, const glm::vec4& fallback);
    // ReadColor for a value already looked up under `key`.
    static glm::vec4 ColorValue(const nlohmann::json& value, const char* key);
};

}  // namespace engine
