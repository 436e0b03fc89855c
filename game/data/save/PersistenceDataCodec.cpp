#include "game/data/save/PersistenceDataCodec.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/JsonValues.h"
#include "game/data/save/SaveKeys.h"

namespace game {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// The shared whole-number rule: 3 and 3.0 are integers, 2.5 is not.
std::optional<int64_t> AsInteger(const Json& j) { return engine::JsonValues::WholeNumber(j); }

std::optional<int> AsInt(const Json& j) {
    auto v = AsInteger(j);
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*v);
}

// Reads the known keys of the save object; a key of the wrong kind keeps the default.
class FieldReader {
public:
    FieldReader(const Json& object, std::vector<std::string>& repairs) : object(object), repairs(repairs) {}

    const Json* Find(const char* key) const {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }
    void Reject(const char* key, const char* why) { repairs.push_back(std::string(key) + ": " + why); }
    // Keys found with a value of their kind: a record with none is not a save at all.
    int Taken() const { return taken; }
    void Take() { ++taken; }

    void Read(const char* key, int& out) {
        if (const Json* j = Find(key)) {
            if (auto v = AsInt(*j)) {
                out = *v;
                Take();
            } else {
                Reject(key, "not an integer, default kept");
            }
        }
    }
    void Read(const char* key, uint32_t& out) {
        if (const Json* j = Find(key)) {
            auto v = AsInteger(*j);
            if (v && *v >= 0 && *v <= std::numeric_limits<uint32_t>::max()) {
                out = static_cast<uint32_t>(*v);
                Take();
            } else {
                Reject(key, "not a count, default kept");
            }
        }
    }
    void Read(const char* key, bool& out) {
        if (const Json* j = Find(key)) {
            if (j->is_boolean()) {
                out = j->get<bool>();
                Take();
            } else
                Reject(key, "not true or false, default kept");
        }
    }
    void Read(const char* key, double& out) {
        if (const Json* j = Find(key)) {
            if (j->is_number() && std::isfinite(j->get<double>())) {
                out = j->get<double>();
                Take();
            } else
                Reject(key, "not a number, default kept");
        }
    }
    void Read(const char* key, float& out) {
        if (const Json* j = Find(key)) {
            const double v = j->is_number() ? j->get<double>() : std::nan("");
            if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()) {
                out = static_cast<float>(v);
                Take();
            } else {
                Reject(key, "not a number in range, default kept");
            }
        }
    }
    void Read(const char* key, std::string& out) {
        if (const Json* j = Find(key)) {
            if (j->is_string()) {
                out = j->get<std::string>();
                Take();
            } else
                Reject(key, "not a string, default kept");
        }
    }
    // Elements that are not integers are dropped, the rest kept in order.
    void Read(const char* key, std::vector<int>& out) {
        if (const Json* j = Find(key)) {
            if (!j->is_array()) {
                Reject(key, "not an array, default kept");
                return;
            }
            std::vector<int> values;
            for (const auto& element : *j) {
                if (auto v = AsInt(element))
                    values.push_back(*v);
                else
                    Reject(key, "element not an integer, dropped");
            }
            out = std::move(values);
            Take();
        }
    }
    void Read(const char* key, std::array<int, PersistenceData::kSlotCount>& out);
    void Read(const char* key, CarPurchaseRecorder& out);
    void Read(const char* key, GraphicQuality& out) {
        if (const Json* j = Find(key)) {
            const auto v = AsInt(*j);
            if (v && *v >= static_cast<int>(GraphicQuality::Low) &&
                *v <= static_cast<int>(GraphicQuality::High)) {
                out = static_cast<GraphicQuality>(*v);
                Take();
            } else {
                Reject(key, "unknown level, High kept");
            }
        }
    }

    // Cars on slots beyond the grid, for the reward queue once every key is read.
    std::vector<int> carsBeyondGrid;

private:
    const Json& object;
    std::vector<std::string>& repairs;
    int taken = 0;
};

void FieldReader::Read(const char* key, std::array<int, PersistenceData::kSlotCount>& out) {
    const Json* j = Find(key);
    if (!j) return;
    if (!j->is_array()) {
        Reject(key, "not an array, default kept");
        return;
    }
    Take();
    std::vector<int> slots;
    for (const auto& element : *j) {
        auto v = AsInt(element);
        if (!v) Reject(key, "element not an integer, slot emptied");
        slots.push_back(v.value_or(0));
    }
    if (slots.size() != out.size())
        Reject(key, "not 12 slots, resized (cars beyond the grid wait in the reward queue)");
    out.fill(0);
    for (size_t i = 0; i < slots.size(); ++i) {
        if (i < out.size())
            out[i] = slots[i];
        else if (slots[i] > 0)
            carsBeyondGrid.push_back(slots[i]);
    }
}

void FieldReader::Read(const char* key, CarPurchaseRecorder& out) {
    const Json* j = Find(key);
    if (!j) return;
    if (!j->is_object()) {
        Reject(key, "not an object, default kept");
        return;
    }
    Take();
    std::vector<int> keys, values;
    std::vector<std::string> innerRepairs;
    FieldReader lists(*j, innerRepairs);
    lists.Read("keyList", keys);
    lists.Read("valueList", values);
    for (const auto& line : innerRepairs) Reject(key, line.c_str());
    if (keys.size() != values.size())
        Reject(key, "keyList and valueList differ in length, unpaired entries dropped");
    auto& counts = out.Counts();
    counts.clear();
    for (size_t i = 0; i < std::min(keys.size(), values.size()); ++i) {
        auto [it, inserted] = counts.emplace(keys[i], values[i]);
        if (!inserted) {
            Reject(key, "repeated car level, larger count kept");
            it->second = std::max(it->second, values[i]);
        }
    }
}

template <class T>
void Write(OrderedJson& j, const T& value) {
    j = value;
}
void Write(OrderedJson& j, const GraphicQuality& value) { j = static_cast<int>(value); }
void Write(OrderedJson& j, const CarPurchaseRecorder& value) {
    OrderedJson keyList = OrderedJson::array();
    OrderedJson valueList = OrderedJson::array();
    for (const auto& [level, count] : value.Counts()) {
        keyList.push_back(level);
        valueList.push_back(count);
    }
    j = {{"keyList", keyList}, {"valueList", valueList}};
}

}  // namespace

std::string PersistenceDataCodec::ToJson(const PersistenceData& d) {
    OrderedJson j = OrderedJson::object();
    ForEachSaveKey([&](const char* key, auto member) { Write(j[key], d.*member); });
    // A name with broken UTF-8 must not make the save throw: such bytes are written replaced.
    return j.dump(2, ' ', false, Json::error_handler_t::replace);
}

bool PersistenceDataCodec::FromJson(std::string_view text, PersistenceData& out,
                                    std::vector<std::string>& repairs) {
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    PersistenceData d;
    std::vector<std::string> lines;
    FieldReader r(j, lines);
    ForEachSaveKey([&](const char* key, auto member) { r.Read(key, d.*member); });
    // "{}", or a record of nothing but wrong types, is no save: taking it as a new game would
    // overwrite the backup with an empty garage.
    if (r.Taken() == 0) return false;
    d.extraCarLevels.insert(d.extraCarLevels.end(), r.carsBeyondGrid.begin(), r.carsBeyondGrid.end());
    Repair(d, lines);
    repairs.insert(repairs.end(), lines.begin(), lines.end());
    out = std::move(d);
    return true;
}

void PersistenceDataCodec::Repair(PersistenceData& d, std::vector<std::string>& repairs) {
    auto atLeast = [&](const char* key, int& value, int min) {
        if (value < min) {
            repairs.push_back(std::string(key) + ": " + std::to_string(value) + " raised to " +
                              std::to_string(min));
            value = min;
        }
    };
    atLeast("raceLevel", d.raceLevel, 1);
    atLeast("playerLevel", d.playerLevel, 1);
    atLeast("diamondCount", d.diamondCount, 0);
    atLeast("maxUnlockCarLevel", d.maxUnlockCarLevel, 1);
    atLeast("guideStep", d.guideStep, 0);
    atLeast("luckyWheelPlayedCount", d.luckyWheelPlayedCount, 0);
    atLeast("freeDiamondGetTimes", d.freeDiamondGetTimes, 0);
    atLeast("dailyRewardClaimedDays", d.dailyRewardClaimedDays, 0);
    atLeast("missionsClaimed", d.missionsClaimed, 0);
    for (int& level : d.slotCarLevels) {
        if (level < 0) {
            repairs.push_back("slotCarLevels: negative level emptied");
            level = 0;
        }
        // The highest level ever owned can never be below a car the player owns.
        d.maxUnlockCarLevel = std::max(d.maxUnlockCarLevel, level);
    }
    auto& boxes = d.giftBoxOnSlotIndexList;
    const auto kept = std::remove_if(boxes.begin(), boxes.end(), [&](int slot) {
        return slot < 0 || slot >= PersistenceData::kSlotCount || d.slotCarLevels[slot] <= 0;
    });
    if (kept != boxes.end()) {
        repairs.push_back("giftBoxOnSlotIndexList: boxes outside the grid or on empty slots removed");
        boxes.erase(kept, boxes.end());
    }
    auto& extra = d.extraCarLevels;
    const auto keptCars = std::remove_if(extra.begin(), extra.end(), [](int level) { return level <= 0; });
    if (keptCars != extra.end()) {
        repairs.push_back("extraCarLevels: levels below 1 removed");
        extra.erase(keptCars, extra.end());
    }
    auto& counts = d.carPurchaseRecorder.Counts();
    for (auto it = counts.begin(); it != counts.end();) {
        if (it->first <= 0 || it->second < 0) {
            repairs.push_back("carPurchaseRecorder: entry out of range removed");
            it = counts.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<uint8_t> PersistenceDataCodec::Encode(const PersistenceData& data, bool scramble,
                                                  const Key& key) {
    const std::string json = ToJson(data);
    std::vector<uint8_t> bytes(json.begin(), json.end());
    if (scramble) Scramble(bytes, key);
    return bytes;
}

bool PersistenceDataCodec::Decode(const std::vector<uint8_t>& bytes, bool scrambled, const Key& key,
                                  PersistenceData& out, std::vector<std::string>& repairs) {
    for (bool unscramble : {scrambled, !scrambled}) {
        std::vector<uint8_t> text = bytes;
        if (unscramble) Scramble(text, key);
        std::vector<std::string> lines;
        if (FromJson(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), out, lines)) {
            repairs.insert(repairs.end(), lines.begin(), lines.end());
            return true;
        }
    }
    return false;
}

void PersistenceDataCodec::Scramble(std::vector<uint8_t>& bytes, const Key& key) {
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= key[i % key.size()];
}

}  // namespace game
