#include "game/data/save/PersistenceDataCodec.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/JsonValues.h"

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

    void Read(const char* key, int& out) {
        if (const Json* j = Find(key)) {
            if (auto v = AsInt(*j))
                out = *v;
            else
                Reject(key, "not an integer, default kept");
        }
    }
    void Read(const char* key, uint32_t& out) {
        if (const Json* j = Find(key)) {
            auto v = AsInteger(*j);
            if (v && *v >= 0 && *v <= std::numeric_limits<uint32_t>::max())
                out = static_cast<uint32_t>(*v);
            else
                Reject(key, "not a count, default kept");
        }
    }
    void Read(const char* key, bool& out) {
        if (const Json* j = Find(key)) {
            if (j->is_boolean())
                out = j->get<bool>();
            else
                Reject(key, "not true or false, default kept");
        }
    }
    void Read(const char* key, double& out) {
        if (const Json* j = Find(key)) {
            if (j->is_number() && std::isfinite(j->get<double>()))
                out = j->get<double>();
            else
                Reject(key, "not a number, default kept");
        }
    }
    void Read(const char* key, float& out) {
        double v = out;
        const size_t before = repairs.size();
        Read(key, v);
        if (repairs.size() != before) return;
        if (std::fabs(v) <= std::numeric_limits<float>::max())
            out = static_cast<float>(v);
        else
            Reject(key, "number out of range, default kept");
    }
    void Read(const char* key, std::string& out) {
        if (const Json* j = Find(key)) {
            if (j->is_string())
                out = j->get<std::string>();
            else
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
        }
    }

private:
    const Json& object;
    std::vector<std::string>& repairs;
};

void ReadSlots(FieldReader& r, PersistenceData& data) {
    std::vector<int> slots(data.slotCarLevels.begin(), data.slotCarLevels.end());
    const Json* j = r.Find("slotCarLevels");
    if (!j) return;
    if (!j->is_array()) {
        r.Reject("slotCarLevels", "not an array, default kept");
        return;
    }
    slots.clear();
    for (const auto& element : *j) {
        auto v = AsInt(element);
        if (!v) r.Reject("slotCarLevels", "element not an integer, slot emptied");
        slots.push_back(v.value_or(0));
    }
    if (slots.size() != data.slotCarLevels.size())
        r.Reject("slotCarLevels", "not 12 slots, resized (cars beyond the grid wait in the reward queue)");
    data.slotCarLevels.fill(0);
    for (size_t i = 0; i < slots.size(); ++i) {
        if (i < data.slotCarLevels.size())
            data.slotCarLevels[i] = slots[i];
        else if (slots[i] > 0)
            data.extraCarLevels.push_back(slots[i]);
    }
}

void ReadPurchases(FieldReader& r, PersistenceData& data) {
    const Json* j = r.Find("carPurchaseRecorder");
    if (!j) return;
    if (!j->is_object()) {
        r.Reject("carPurchaseRecorder", "not an object, default kept");
        return;
    }
    std::vector<int> keys, values;
    std::vector<std::string> innerRepairs;
    FieldReader lists(*j, innerRepairs);
    lists.Read("keyList", keys);
    lists.Read("valueList", values);
    for (const auto& line : innerRepairs) r.Reject("carPurchaseRecorder", line.c_str());
    if (keys.size() != values.size())
        r.Reject("carPurchaseRecorder", "keyList and valueList differ in length, unpaired entries dropped");
    auto& counts = data.carPurchaseRecorder.Counts();
    counts.clear();
    for (size_t i = 0; i < std::min(keys.size(), values.size()); ++i) {
        auto [it, inserted] = counts.emplace(keys[i], values[i]);
        if (!inserted) {
            r.Reject("carPurchaseRecorder", "repeated car level, larger count kept");
            it->second = std::max(it->second, values[i]);
        }
    }
}

}  // namespace

std::string PersistenceDataCodec::ToJson(const PersistenceData& d) {
    OrderedJson keyList = OrderedJson::array();
    OrderedJson valueList = OrderedJson::array();
    for (const auto& [level, count] : d.carPurchaseRecorder.Counts()) {
        keyList.push_back(level);
        valueList.push_back(count);
    }
    OrderedJson j;
    j["totalGameTime"] = d.totalGameTime;
    j["gameLaunchTimes"] = d.gameLaunchTimes;
    j["raceLevel"] = d.raceLevel;
    j["playerLevel"] = d.playerLevel;
    j["coinCount"] = d.coinCount;
    j["totalCoinCountInHistory"] = d.totalCoinCountInHistory;
    j["diamondCount"] = d.diamondCount;
    j["exp"] = d.exp;
    j["slotCarLevels"] = d.slotCarLevels;
    j["giftBoxOnSlotIndexList"] = d.giftBoxOnSlotIndexList;
    j["maxUnlockCarLevel"] = d.maxUnlockCarLevel;
    j["currentSelectedCarLevel"] = d.currentSelectedCarLevel;
    j["carPurchaseRecorder"] = {{"keyList", keyList}, {"valueList", valueList}};
    j["playerName"] = d.playerName;
    j["aiForwardSpeed"] = d.aiForwardSpeed;
    j["guideStep"] = d.guideStep;
    j["extraCarLevels"] = d.extraCarLevels;
    j["soundEnable"] = d.soundEnable;
    j["vibrationEnable"] = d.vibrationEnable;
    j["lastLeaveGameUTCTime"] = d.lastLeaveGameUTCTime;
    j["luckyWheelPlayedCount"] = d.luckyWheelPlayedCount;
    j["luckyWheelTodayWatchAdRemainedCount"] = d.luckyWheelTodayWatchAdRemainedCount;
    j["luckyWheelLastDrawDateTime"] = d.luckyWheelLastDrawDateTime;
    j["graphicQuality"] = static_cast<int>(d.graphicQuality);
    j["lastGetFreeDiamondUtcTime"] = d.lastGetFreeDiamondUtcTime;
    j["freeDiamondGetTimes"] = d.freeDiamondGetTimes;
    // A name with broken UTF-8 must not make the save throw: such bytes are written replaced.
    return j.dump(2, ' ', false, Json::error_handler_t::replace);
}

bool PersistenceDataCodec::FromJson(std::string_view text, PersistenceData& out,
                                    std::vector<std::string>& repairs) {
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    PersistenceData d;
    FieldReader r(j, repairs);
    r.Read("totalGameTime", d.totalGameTime);
    r.Read("gameLaunchTimes", d.gameLaunchTimes);
    r.Read("raceLevel", d.raceLevel);
    r.Read("playerLevel", d.playerLevel);
    r.Read("coinCount", d.coinCount);
    r.Read("totalCoinCountInHistory", d.totalCoinCountInHistory);
    r.Read("diamondCount", d.diamondCount);
    r.Read("exp", d.exp);
    r.Read("extraCarLevels", d.extraCarLevels);
    ReadSlots(r, d);
    r.Read("giftBoxOnSlotIndexList", d.giftBoxOnSlotIndexList);
    r.Read("maxUnlockCarLevel", d.maxUnlockCarLevel);
    r.Read("currentSelectedCarLevel", d.currentSelectedCarLevel);
    ReadPurchases(r, d);
    r.Read("playerName", d.playerName);
    r.Read("aiForwardSpeed", d.aiForwardSpeed);
    r.Read("guideStep", d.guideStep);
    r.Read("soundEnable", d.soundEnable);
    r.Read("vibrationEnable", d.vibrationEnable);
    r.Read("lastLeaveGameUTCTime", d.lastLeaveGameUTCTime);
    r.Read("luckyWheelPlayedCount", d.luckyWheelPlayedCount);
    r.Read("luckyWheelTodayWatchAdRemainedCount", d.luckyWheelTodayWatchAdRemainedCount);
    r.Read("luckyWheelLastDrawDateTime", d.luckyWheelLastDrawDateTime);
    int quality = static_cast<int>(d.graphicQuality);
    r.Read("graphicQuality", quality);
    if (quality >= static_cast<int>(GraphicQuality::Low) && quality <= static_cast<int>(GraphicQuality::High))
        d.graphicQuality = static_cast<GraphicQuality>(quality);
    else
        repairs.push_back("graphicQuality: unknown level, High kept");
    r.Read("lastGetFreeDiamondUtcTime", d.lastGetFreeDiamondUtcTime);
    r.Read("freeDiamondGetTimes", d.freeDiamondGetTimes);
    Repair(d, repairs);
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
