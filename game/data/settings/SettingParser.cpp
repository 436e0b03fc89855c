/*
 * Turns the JSON text of a setting asset into its record, or fails with an error that names the
 * file and the place in it. Each Parse overload goes to ParseInto, which parses the text, fills a
 * copy of the record and hands it back once everything has been read. ReadRecord wraps a JSON
 * object in an ObjectReader and lets the record's BindFields call it once per key; the type of
 * each field picks the Read overload, and lists and nested records come back through the same
 * path. Keys left out keep their value, while unknown keys are errors.
 */
#include "game/data/settings/SettingParser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/JsonValues.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/EasingFunction.h"
#include "game/data/settings/AdvertisementSetting.h"
#include "game/data/settings/AiSetting.h"
#include "game/data/settings/CarSetting.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/MatchCameraSetting.h"
#include "game/data/settings/MergeCarSetting.h"
#include "game/data/settings/RegionFlagSpriteNameSet.h"
#include "game/data/settings/ReportSetting.h"
#include "game/data/settings/RoadEntityNameSet.h"
#include "game/data/settings/RoadSetting.h"

namespace game {
namespace {

using Json = nlohmann::json;

// Where in which file a value sits, for the one-line error.
using Where = engine::JsonPath;

// The readers below go on after a failed check without a return, so they depend on this call not
// coming back.
[[noreturn]] void Fail(const Where& where, const std::string& why) { where.Fail(why); }

// A std::string and not the library's char pointer, so that it can be joined to a literal with +.
std::string TypeOf(const Json& j) { return j.type_name(); }

// The field's type picks the overload, so changing a field from int to float in a setting class
// also changes which reader its asset value goes through.
void Read(const Json& j, float& out, const Where& where) { out = engine::JsonValues::ReadFloat(j, where); }
void Read(const Json& j, int& out, const Where& where) { out = engine::JsonValues::ReadInt(j, where); }
void Read(const Json& j, bool& out, const Where& where) { out = engine::JsonValues::ReadBool(j, where); }
void Read(const Json& j, std::string& out, const Where& where) {
    out = engine::JsonValues::ReadString(j, where);
}

void Read(const Json& j, std::optional<float>& out, const Where& where) {
    // Null empties the value, whereas a key left out of the asset never gets here and leaves it as
    // it was.
    if (j.is_null()) {
        out.reset();
        return;
    }
    float v = 0;
    Read(j, v, where);
    out = v;
}

void Read(const Json& j, glm::vec3& out, const Where& where) {
    out = engine::JsonValues::ReadVector3(j, where);
}

// Colours are [r, g, b] or [r, g, b, a]; alpha defaults to opaque.
void Read(const Json& j, glm::vec4& out, const Where& where) {
    glm::vec4 v(0, 0, 0, 1);
    // Takes three or four numbers and writes them from the first component on; with three, the 1
    // set above remains as alpha.
    engine::JsonValues::ReadFloats(j, where, &v[0], 3, 4);
    out = v;
}

void Read(const Json& j, std::array<uint8_t, 5>& out, const Where& where) {
    if (!j.is_array() || j.size() != out.size()) Fail(where, "expected an array of 5 byte values");
    std::array<uint8_t, 5> bytes{};
    for (size_t i = 0; i < bytes.size(); ++i) {
        int v = 0;
        Read(j[i], v, where.Index(i));
        // Checked before the cast, which would otherwise turn 256 into 0 without a word.
        if (v < 0 || v > 255) Fail(where.Index(i), "byte value out of range 0..255");
        bytes[i] = static_cast<uint8_t>(v);
    }
    out = bytes;
}

using Ease = engine::EasingFunction::Ease;

// In the order of the enumeration, so a name's index is its value.
constexpr std::array<std::string_view, engine::EasingFunction::kEaseCount> kEaseNames = {
    "EaseInQuad",     "EaseOutQuad",      "EaseInOutQuad",  "EaseInCubic", "EaseOutCubic",  "EaseInOutCubic",
    "EaseInQuart",    "EaseOutQuart",     "EaseInOutQuart", "EaseInQuint", "EaseOutQuint",  "EaseInOutQuint",
    "EaseInSine",     "EaseOutSine",      "EaseInOutSine",  "EaseInExpo",  "EaseOutExpo",   "EaseInOutExpo",
    "EaseInCirc",     "EaseOutCirc",      "EaseInOutCirc",  "Linear",      "Spring",        "EaseInBounce",
    "EaseOutBounce",  "EaseInOutBounce",  "EaseInBack",     "EaseOutBack", "EaseInOutBack", "EaseInElastic",
    "EaseOutElastic", "EaseInOutElastic",
};
// Ties the last name to the last enumerator, so adding an ease at the end without extending the
// table stops the build. The order in between has to be kept by hand.
static_assert(static_cast<int>(Ease::EaseInOutElastic) == engine::EasingFunction::kEaseCount - 1);

// An ease is written by name ("EaseOutBack") or by its number in the enumeration.
void Read(const Json& j, Ease& out, const Where& where) {
    if (j.is_string()) {
        const auto& name = j.get_ref<const std::string&>();
        const auto it = std::find(kEaseNames.begin(), kEaseNames.end(), name);
        if (it == kEaseNames.end()) Fail(where, "unknown ease '" + name + "'");
        // The position in the table becomes the value: EaseOutBack stands at index 27, so the name
        // and the number 27 mean the same.
        out = static_cast<Ease>(it - kEaseNames.begin());
        return;
    }
    if (!j.is_number()) Fail(where, "expected an ease name or number, got " + TypeOf(j));
    int value = 0;
    Read(j, value, where);
    // Has to come before the cast, since the enum type itself would accept a number that names no
    // ease.
    if (value < 0 || value >= engine::EasingFunction::kEaseCount)
        Fail(where, "value " + std::to_string(value) + " outside 0.." +
                        std::to_string(engine::EasingFunction::kEaseCount - 1));
    out = static_cast<Ease>(value);
}

// Declared ahead because ObjectReader::Field calls Read on it: for a type such as
// std::vector<int>, an overload first declared after that class would not be found.
template <class T>
void Read(const Json& j, std::vector<T>& out, const Where& where);
template <class T>
void ReadRecord(const Json& j, T& out, const Where& where);
void Read(const Json& j, engine::AnimationCurve& out, const Where& where);

class ObjectReader;
void BindKey(ObjectReader& r, engine::AnimationCurve::Key& k);

// Reads the known keys of one object and rejects the rest.
class ObjectReader {
public:
    // Keeps references to the object and the path, so both must outlive the reader; ReadRecord
    // uses it within a single call.
    ObjectReader(const Json& object, const Where& where) : object(object), where(where) {
        if (!object.is_object()) Fail(where, "expected an object, got " + TypeOf(object));
    }

    // What a record's BindFields calls once per key, as prefab logic classes do with their fields.
    template <class T>
    void Bind(const char* key, T& out) {
        Field(key, out);
    }
    template <class T>
    void Field(const char* key, T& out) {
        // Noted whether or not the asset has the key, since this list is what RejectUnknownKeys
        // compares against.
        known.emplace_back(key);
        auto it = object.find(key);
        if (it != object.end()) Read(*it, out, where.Key(key));
    }

    // Call it only after the last Bind or Field; earlier, keys still to be bound would be reported
    // as unknown.
    void RejectUnknownKeys() const {
        for (auto it = object.begin(); it != object.end(); ++it)
            if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
                if (where.Path().empty()) Fail(where, "unknown key '" + it.key() + "'");
                // The path is dropped from the location because the message already carries it.
                Fail(Where(where.File()), "unknown key '" + it.key() + "' in '" + where.Path() + "'");
            }
    }

private:
    const Json& object;
    const Where& where;
    std::vector<std::string> known;
};

// The engine's curve key carries no description of its own.
void BindKey(ObjectReader& r, engine::AnimationCurve::Key& k) {
    r.Field("time", k.time);
    r.Field("value", k.value);
    r.Field("inTangent", k.inTangent);
    r.Field("outTangent", k.outTangent);
}

// A curve is its list of keys, in rising time. The curve would sort them itself, but keys out of
// order in an asset are an authoring slip worth hearing about.
void Read(const Json& j, engine::AnimationCurve& out, const Where& where) {
    std::vector<engine::AnimationCurve::Key> keys;
    Read(j, keys, where);
    // Starts at the second key, so an empty curve or a single key passes. Equal times are allowed:
    // 0, 0.5, 0.5 is accepted, while 0, 0.5, 0.4 fails at index 2.
    for (size_t i = 1; i < keys.size(); ++i)
        if (keys[i].time < keys[i - 1].time) Fail(where.Index(i), "curve key times must not decrease");
    // Built from nothing, so keys of an earlier curve in the field do not mix with the asset's.
    engine::AnimationCurve curve;
    for (const auto& key : keys) curve.AddKey(key);
    out = std::move(curve);
}

template <class T>
void ReadRecord(const Json& j, T& out, const Where& where) {
    ObjectReader r(j, where);
    // The branch not taken is discarded at compile time, which is what lets a type without
    // BindFields pass through this template.
    if constexpr (std::is_same_v<T, engine::AnimationCurve::Key>)
        BindKey(r, out);
    else
        out.BindFields(r);
    r.RejectUnknownKeys();
}

template <class T>
void ReadElement(const Json& j, T& out, const Where& where) {
    // A string is a class too but is read as a plain value, hence the exception. Another class
    // without BindFields, such as glm::vec3, would need one as well before a list of it could
    // compile.
    if constexpr (std::is_class_v<T> && !std::is_same_v<T, std::string>)
        ReadRecord(j, out, where);
    else
        Read(j, out, where);
}

template <class T>
void Read(const Json& j, std::vector<T>& out, const Where& where) {
    if (!j.is_array()) Fail(where, "expected an array, got " + TypeOf(j));
    // Elements start from their type's defaults, not from what the list held before.
    std::vector<T> values(j.size());
    for (size_t i = 0; i < j.size(); ++i) ReadElement(j[i], values[i], where.Index(i));
    out = std::move(values);
}

// The record changes only when the whole asset applies.
template <class T>
void ParseInto(std::string_view file, std::string_view text, T& out) {
    Json j;
    try {
        j = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {  // also numbers beyond double, not only syntax
        Fail(Where(file), std::string("not valid JSON: ") + e.what());
    }
    // Starts from the caller's values and not from a fresh record, so parsing two assets into the
    // same record lays the second over the first.
    T record = out;
    ReadRecord(j, record, Where(file));
    out = std::move(record);
}

}  // namespace

// A new setting type needs an overload like this one and a BindFields; the template does the rest.
void SettingParser::Parse(std::string_view file, std::string_view json, GameSetting& out) {
    ParseInto(file, json, out);
}
void SettingParser::Parse(std::string_view file, std::string_view json, CarSetting& out) {
    ParseInto(file, json, out);
}
void SettingParser::Parse(std::string_view file, std::string_view json, AiSetting& out) {
    ParseInto(file, json, out);
}
void SettingParser::Parse(std::string_view file, std::string_view json, AdvertisementSetting& out) {
    ParseInto(file, json, out);
}
void SettingParser::Parse(std::string_view file, std::string_view json, ReportSetting& out) {
    ParseInto(file, json, out);
}
void SettingParser::Parse(std::string_view file, std::string_view json, MergeCarSetting& out) {
    ParseInto(file, json, out);
}
void SettingParser::Parse(std::string_view file, std::string_view json, RoadSetting& out) {
    ParseInto(file, json, out);
}
// Goes through three levels, the set, its styles and their curve pieces, each refusing its own
// unknown keys. An asset that writes shuffleCurveRoadInfoList therefore fails, as that list is not
// bound.
void SettingParser::Parse(std::string_view file, std::string_view json, RoadEntityNameSet& out) {
    ParseInto(file, json, out);
}
void SettingParser::Parse(std::string_view file, std::string_view json, RegionFlagSpriteNameSet& out) {
    ParseInto(file, json, out);
}
void SettingParser::Parse(std::string_view file, std::string_view json, MatchCameraSetting& out) {
    ParseInto(file, json, out);
}

}  // namespace game
