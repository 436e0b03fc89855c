/*
 * Turns parsed JSON values into C++ numbers, strings, vectors and colours, or throws a JsonError
 * that says where the bad value sits. Lookups by key, except IntegerAt, go through Member, which
 * picks the fallback or hands the value found to one of the Read functions with a path made of the
 * key. Those check the JSON type before they convert, and report through JsonPath::Fail. Fail
 * never returns, so the lines after a failed check can rely on the value being good.
 */
#include "engine/core/JsonValues.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

// Up to this size a double holds every whole number exactly. Above it, 2^53 + 1 would already have
// been rounded to 2^53, so the value could differ from the one written.
constexpr double kExactLimit = 9007199254740992.0;  // 2^53

std::string RangeText(int lo, int hi) {
    // The full int range is what ReadInt uses when the caller gives no limits, so the message
    // leaves the bounds out.
    if (lo == INT_MIN && hi == INT_MAX) return "integer out of range";
    return "integer out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")";
}

std::string CountText(size_t minCount, size_t maxCount) {
    return "expected an array of " + std::to_string(minCount) +
           (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers";
}

// Equal minimum and maximum counts mean that a list of any other length throws, so every component
// of the result comes from the JSON.
template <int N>
glm::vec<N, float> ReadVector(const json& value, const JsonPath& at) {
    float v[N] = {};
    JsonValues::ReadFloats(value, at, v, N, N);
    glm::vec<N, float> out;
    for (int i = 0; i < N; ++i) out[i] = v[i];
    return out;
}

// Only a missing key gives the fallback: a key present with null goes to read, which decides
// whether that is an error. find also reports no match when j is not an object, so that gives the
// fallback too. The path starts at the key, with no file name.
template <class T, class Read>
T Member(const json& j, const char* key, const T& fallback, Read read) {
    auto it = j.find(key);
    return it == j.end() ? fallback : read(*it, JsonPath().Key(key));
}

}  // namespace

// Returns a longer path and leaves this one as it was. The first key gets no leading dot: "a" and
// then "b" gives "a.b".
JsonPath JsonPath::Key(std::string_view key) const {
    return JsonPath(file, path.empty() ? std::string(key) : path + "." + std::string(key));
}

JsonPath JsonPath::Index(size_t i) const { return JsonPath(file, path + "[" + std::to_string(i) + "]"); }

std::string JsonPath::Describe(const std::string& why) const {
    std::string message = file;
    if (!message.empty()) message += ": ";
    if (!path.empty()) message += "key '" + path + "': ";
    return message + why;
}

void JsonPath::Fail(const std::string& why) const { throw JsonError(Describe(why)); }

std::optional<int64_t> JsonValues::WholeNumber(const json& value) {
    // The unsigned case has to come first, since is_number_integer is true for unsigned values as
    // well and reading a large one as int64_t would wrap to a negative number.
    if (value.is_number_unsigned()) {
        const auto v = value.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(v);
    }
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_number_float()) {
        const double v = value.get<double>();
        // The 2^53 limit applies only to numbers stored as floating point, and it also keeps the
        // cast within int64_t. 3.0 gives 3, while 2.5 gives nothing.
        if (std::isfinite(v) && std::trunc(v) == v && std::fabs(v) <= kExactLimit)
            return static_cast<int64_t>(v);
    }
    return std::nullopt;
}

std::string JsonValues::Shown(const json& value) {
    return value.is_number() ? value.dump() : value.type_name();
}

int JsonValues::ReadInt(const json& value, const JsonPath& at, int lo, int hi) {
    if (!value.is_number()) at.Fail("expected an integer, got " + Shown(value));
    const auto v = WholeNumber(value);
    if (!v) {
        // WholeNumber gives nothing for two reasons, told apart here: 2.5 has a fraction and is
        // reported as not an integer, while 1e300 is whole but too large and gets the range
        // message.
        if (value.is_number_float() && std::isfinite(value.get<double>()) &&
            std::trunc(value.get<double>()) != value.get<double>())
            at.Fail("expected an integer, got " + Shown(value));
        at.Fail(RangeText(lo, hi));
    }
    // Compared as 64-bit before the cast; otherwise 4294967297 would be cut down to 1 and pass.
    if (*v < lo || *v > hi) at.Fail(RangeText(lo, hi));
    return static_cast<int>(*v);
}

double JsonValues::ReadDouble(const json& value, const JsonPath& at) {
    if (!value.is_number()) at.Fail("expected a number, got " + Shown(value));
    const double v = value.get<double>();
    if (!std::isfinite(v)) at.Fail("number out of range");
    return v;
}

float JsonValues::ReadFloat(const json& value, const JsonPath& at) {
    const double v = ReadDouble(value, at);
    // Has to come before the cast, as converting a double beyond float's range is undefined. 1e39
    // fails here, the largest float being about 3.4e38.
    if (std::fabs(v) > std::numeric_limits<float>::max()) at.Fail("number out of range");
    return static_cast<float>(v);
}

bool JsonValues::ReadBool(const json& value, const JsonPath& at) {
    if (!value.is_boolean()) at.Fail("expected true or false, got " + Shown(value));
    return value.get<bool>();
}

std::string JsonValues::ReadString(const json& value, const JsonPath& at) {
    if (!value.is_string()) at.Fail("expected a string, got " + Shown(value));
    return value.get<std::string>();
}

// out needs room for maxCount floats. A wrong count throws before anything is written, but a bad
// element throws after the ones before it have been stored.
void JsonValues::ReadFloats(const json& value, const JsonPath& at, float* out, size_t minCount,
                            size_t maxCount) {
    if (!value.is_array() || value.size() < minCount || value.size() > maxCount)
        at.Fail(CountText(minCount, maxCount));
    for (size_t i = 0; i < value.size(); ++i) out[i] = ReadFloat(value[i], at.Index(i));
}

glm::vec2 JsonValues::ReadVector2(const json& value, const JsonPath& at) { return ReadVector<2>(value, at); }
glm::vec3 JsonValues::ReadVector3(const json& value, const JsonPath& at) { return ReadVector<3>(value, at); }
glm::vec4 JsonValues::ReadVector4(const json& value, const JsonPath& at) { return ReadVector<4>(value, at); }

glm::vec4 JsonValues::ReadColor(const json& value, const JsonPath& at) {
    if (value.is_string()) {
        const std::string s = value.get<std::string>();
        // The length test comes first so that s[0] exists, and the digit test means stoul below
        // only sees hex pairs and cannot throw.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            at.Fail("expected a colour like \"#ff8a3d\", got \"" + s + "\"");
        glm::vec4 c(1.0f);
        // Each pair of digits is one channel. "#ff8a3d" has 7 characters, so i runs from 0 to 2
        // and alpha keeps its 1; 8a is 138, giving about 0.54. With 9 characters i reaches 3 and
        // sets alpha.
        for (size_t i = 0; i * 2 + 1 < s.size(); ++i)
            c[static_cast<int>(i)] =
                static_cast<float>(std::stoul(s.substr(1 + i * 2, 2), nullptr, 16)) / 255.0f;
        return c;
    }
    if (!value.is_array()) at.Fail(CountText(3, 4) + " or a \"#rrggbb\" colour, got " + Shown(value));
    // With three numbers ReadFloats leaves the fourth slot alone, so alpha stays 1.
    float v[4] = {0, 0, 0, 1};
    ReadFloats(value, at, v, 3, 4);
    return {v[0], v[1], v[2], v[3]};
}

void JsonValues::RequireArray(const json& value, const JsonPath& at) {
    if (!value.is_array()) at.Fail("expected an array, got " + Shown(value));
}

void JsonValues::RequireObject(const json& value, const JsonPath& at) {
    if (!value.is_object()) at.Fail("expected an object, got " + Shown(value));
}

float JsonValues::Number(const json& j, const char* key, float fallback) {
    return Member(j, key, fallback, [](const json& v, const JsonPath& at) { return ReadFloat(v, at); });
}

// Only a value found in the JSON is checked; the fallback is returned as it is, even when
// negative.
float JsonValues::NonNegative(const json& j, const char* key, float fallback) {
    return Member(j, key, fallback, [](const json& v, const JsonPath& at) {
        const float f = ReadFloat(v, at);
        if (!(f >= 0)) at.Fail("expected zero or more, got " + Shown(v));
        return f;
    });
}

int JsonValues::Integer(const json& j, const char* key, int fallback, int lo, int hi) {
    return Member(j, key, fallback,
                  [lo, hi](const json& v, const JsonPath& at) { return ReadInt(v, at, lo, hi); });
}

// Builds on the path of the enclosing object instead of starting at the key as Member does:
// "items[2]" with key "count" reports "items[2].count".
int JsonValues::IntegerAt(const json& j, const JsonPath& at, const char* key, int fallback, int lo, int hi) {
    auto it = j.find(key);
    return it == j.end() ? fallback : ReadInt(*it, at.Key(key), lo, hi);
}

// An empty array gives an empty list, not the fallback, and one bad element fails the whole read.
std::vector<int> JsonValues::Integers(const json& j, const char* key, const std::vector<int>& fallback,
                                      int lo, int hi) {
    return Member(j, key, fallback, [lo, hi](const json& v, const JsonPath& at) {
        RequireArray(v, at);
        std::vector<int> out;
        for (size_t i = 0; i < v.size(); ++i) out.push_back(ReadInt(v[i], at.Index(i), lo, hi));
        return out;
    });
}

bool JsonValues::Flag(const json& j, const char* key, bool fallback) {
    return Member(j, key, fallback, [](const json& v, const JsonPath& at) { return ReadBool(v, at); });
}

std::string JsonValues::Text(const json& j, const char* key, const std::string& fallback) {
    return Member(j, key, fallback, [](const json& v, const JsonPath& at) { return ReadString(v, at); });
}

glm::vec2 JsonValues::Vector2(const json& j, const char* key, const glm::vec2& fallback) {
    return Member(j, key, fallback, [](const json& v, const JsonPath& at) { return ReadVector2(v, at); });
}
glm::vec3 JsonValues::Vector3(const json& j, const char* key, const glm::vec3& fallback) {
    return Member(j, key, fallback, [](const json& v, const JsonPath& at) { return ReadVector3(v, at); });
}
glm::vec4 JsonValues::Vector4(const json& j, const char* key, const glm::vec4& fallback) {
    return Member(j, key, fallback, [](const json& v, const JsonPath& at) { return ReadVector4(v, at); });
}

glm::vec4 JsonValues::Color(const json& j, const char* key, const glm::vec4& fallback) {
    return Member(j, key, fallback, [](const json& v, const JsonPath& at) { return ReadColor(v, at); });
}

glm::vec4 JsonValues::ColorValue(const json& value, const char* key) {
    return ReadColor(value, JsonPath().Key(key));
}

}  // namespace engine
