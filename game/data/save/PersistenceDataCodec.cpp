/*
 * Turns a PersistenceData record into checksummed JSON bytes and back, XORing them with a key on
 * request. Writing runs Encode, ToJson, Scramble; reading runs Read, Scramble, FromJson, and both
 * directions walk the keys through ForEachSaveKey, so they agree on names. FromJson fills a fresh
 * record through FieldReader, judges its core keys, repairs its ranges and then tests the checksum
 * against the original text. The result is a Trust: None leaves the caller's record as it was,
 * while Damaged and Whole both fill it.
 */
#include "game/data/save/PersistenceDataCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/JsonValues.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/save/SaveKeys.h"
#include "game/data/save/SaveLimits.h"

namespace game {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// The shared whole-number rule: 3 and 3.0 are integers, 2.5 is not.
std::optional<int64_t> AsInteger(const Json& j) { return engine::JsonValues::WholeNumber(j); }

std::optional<int> AsInt(const Json& j) {
    auto v = AsInteger(j);
    // The range is tested while the value is still 64 bits wide: 3000000000 is a whole number but
    // fits no int, so it counts as unreadable instead of wrapping to a negative.
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*v);
}

// Reads the known keys of the save object; a key of the wrong kind keeps the default.
class FieldReader {
public:
    FieldReader(const Json& object, std::vector<std::string>& repairs) : object(object), repairs(repairs) {}

    const Json* Find(const char* key) {
        // Remembered even when the key is absent, because Take credits whichever key was looked up
        // last. Every Read overload must therefore call Find before Take.
        current = key;
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }
    void Reject(const char* key, const char* why) { repairs.push_back(std::string(key) + ": " + why); }
    // Keys found with a value of their kind: a record with none is not a save at all.
    int Taken() const { return static_cast<int>(taken.size()); }
    // The views compare by content, so a name from kCoreKeys matches the same name recorded by
    // Find even when the pointers differ.
    bool WasTaken(std::string_view key) const {
        return std::find(taken.begin(), taken.end(), key) != taken.end();
    }
    void Take() { taken.push_back(current); }

    // The pattern of the Read overloads: an absent key leaves the default without a word, a wrong
    // kind leaves it and adds a repair line, and just a usable value is stored and counted by
    // Take.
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
            // The sign is tested before the cast, since -1 would otherwise turn into 4294967295.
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
            // NaN stands in for a value that is no number, so the single finite test below turns
            // away both cases. The second test stops doubles such as 1e39, which are finite but
            // have no float to convert to.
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
            // Gathered apart from the output, so the default is replaced in one move. An array
            // with no usable element still counts as taken and gives an empty list.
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
            // Compared as an integer before the cast, so a number outside Low to High never
            // becomes an enum value.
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
    // Both references belong to the caller: the parsed object and the repair list must outlive the
    // reader.
    const Json& object;
    std::vector<std::string>& repairs;
    // Views, not copies, so the key text handed to Find must stay alive as long as the reader
    // does.
    std::vector<std::string_view> taken;
    const char* current = "";
};

void FieldReader::Read(const char* key, std::array<int, PersistenceData::kSlotCount>& out) {
    const Json* j = Find(key);
    if (!j) return;
    if (!j->is_array()) {
        Reject(key, "not an array, default kept");
        return;
    }
    // An array counts as taken whatever its elements hold; bad elements cost their own slots, not
    // the whole key.
    Take();
    std::vector<int> slots;
    for (const auto& element : *j) {
        auto v = AsInt(element);
        if (!v) Reject(key, "element not an integer, slot emptied");
        // A bad element becomes 0 instead of being dropped, because the position is the slot
        // number: 3, "x", 5 must leave the 5 on slot 2.
        slots.push_back(v.value_or(0));
    }
    if (slots.size() != out.size())
        Reject(key, "not 12 slots, resized (cars beyond the grid wait in the reward queue)");
    // Clears the default car on slot 0 first; with a shorter array that car would otherwise stay
    // in a garage that never listed it.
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
    // The inner reader has its own taken list and repair list, so keyList and valueList don't
    // count as keys of the save and their messages can be given the outer key as a prefix below.
    FieldReader lists(*j, innerRepairs);
    lists.Read("keyList", keys);
    lists.Read("valueList", values);
    for (const auto& line : innerRepairs) Reject(key, line.c_str());
    if (keys.size() != values.size())
        Reject(key, "keyList and valueList differ in length, unpaired entries dropped");
    auto& counts = out.Counts();
    counts.clear();
    // Stops at the shorter list: three keys and two values give two entries.
    for (size_t i = 0; i < std::min(keys.size(), values.size()); ++i) {
        // emplace leaves an existing entry alone and reports it through inserted, so the count
        // already stored can be compared: level 3 with 5 and then with 2 keeps 5.
        auto [it, inserted] = counts.emplace(keys[i], values[i]);
        if (!inserted) {
            Reject(key, "repeated car level, larger count kept");
            it->second = std::max(it->second, values[i]);
        }
    }
}

// Covers the types the JSON library converts by itself. The two plain overloads below win over the
// template for their exact types, so a new member type needs an overload here just when the
// library can't convert it, but it needs a FieldReader::Read in any case.
template <class T>
void Write(OrderedJson& j, const T& value) {
    j = value;
}
void Write(OrderedJson& j, const GraphicQuality& value) { j = static_cast<int>(value); }
void Write(OrderedJson& j, const CarPurchaseRecorder& value) {
    OrderedJson keyList = OrderedJson::array();
    OrderedJson valueList = OrderedJson::array();
    // Both arrays are filled in the same pass, so index i of one belongs to index i of the other,
    // which is how the reader pairs them again.
    for (const auto& [level, count] : value.Counts()) {
        keyList.push_back(level);
        valueList.push_back(count);
    }
    j = {{"keyList", keyList}, {"valueList", valueList}};
}

// The keys whose loss would cost the player's progress: a file without one of them (a bit
// flipped inside a key name reads as a missing key) is not taken as a whole save.
constexpr const char* kCoreKeys[] = {
    "gameLaunchTimes", "raceLevel", "playerLevel",   "coinCount",         "totalCoinCountInHistory",
    "diamondCount",    "exp",       "slotCarLevels", "maxUnlockCarLevel", "guideStep"};

// The four characters JSON allows between tokens.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Absent is kept apart from Fails because FromJson doesn't count a missing checksum as damage; the
// core keys alone then decide the trust.
enum class ChecksumState { Absent, Holds, Fails };

// The checksum member is the last one, as the game writes it, and covers every byte before its
// comma. Anything else that names the key is a file whose checksum cannot hold.
ChecksumState CheckChecksum(std::string_view text, const Json& j) {
    // Asked of the parsed object, so the key's name inside a string value, such as the player's
    // name, doesn't count as a checksum.
    if (!j.contains(PersistenceDataCodec::kChecksumKey)) return ChecksumState::Absent;
    // The end of the text not yet consumed. The member is matched from right to left: closing
    // brace, quote, eight digits, quote, colon, key, comma.
    size_t i = text.size();
    auto skipSpace = [&] {
        while (i > 0 && IsSpace(text[i - 1])) --i;
    };
    auto expect = [&](std::string_view token) {
        // The length is tested first because i - token.size() is unsigned and would wrap around
        // near the start of the text. On a mismatch i stays where it was.
        if (i < token.size() || text.substr(i - token.size(), token.size()) != token) return false;
        i -= token.size();
        return true;
    };
    skipSpace();
    if (!expect("}")) return ChecksumState::Fails;
    skipSpace();
    // Eight characters must be left before the substr below steps back over them.
    if (!expect("\"") || i < 8) return ChecksumState::Fails;
    const std::string_view hex = text.substr(i - 8, 8);
    i -= 8;
    uint32_t stored = 0;
    for (char c : hex) {
        // Accepts lowercase digits alone, matching the %08x that ToJson writes; an uppercase A
        // makes the checksum fail.
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return ChecksumState::Fails;
        // Each digit shifts the earlier ones up by four bits: "1f" gives 1, then 16 + 15 = 31.
        // Eight digits fill the 32 bits exactly.
        stored = stored << 4 | static_cast<uint32_t>(digit);
    }
    if (!expect("\"")) return ChecksumState::Fails;
    skipSpace();
    if (!expect(":")) return ChecksumState::Fails;
    skipSpace();
    if (!expect(std::string("\"") + PersistenceDataCodec::kChecksumKey + "\"")) return ChecksumState::Fails;
    skipSpace();
    if (!expect(",")) return ChecksumState::Fails;
    // After the comma is consumed, i is its position, so the hashed part is exactly what ToJson
    // hashed before it appended the member.
    return PersistenceDataCodec::Checksum(text.substr(0, i)) == stored ? ChecksumState::Holds
                                                                       : ChecksumState::Fails;
}

// A core key read with a value of its kind, and a big number that is one.
std::string UnsoundCoreKey(const FieldReader& r, const PersistenceData& d) {
    // Returns the first key that fails, or an empty string when all are sound. A number of the
    // right kind but out of range, such as a raceLevel of -5, passes here and is left to Repair.
    for (const char* key : kCoreKeys)
        if (!r.WasTaken(key)) return key;
    // WasTaken proves just that these were JSON strings, so their text is checked as well.
    const std::pair<const char*, const std::string*> numbers[] = {
        {"coinCount", &d.coinCount},
        {"totalCoinCountInHistory", &d.totalCoinCountInHistory},
        {"exp", &d.exp}};
    for (const auto& [key, text] : numbers)
        if (!NumberUtility::IsBigIntegerText(*text)) return key;
    return {};
}

}  // namespace

// A table-driven CRC-32: each byte picks an entry by the low eight bits of the running value,
// which then shifts down by eight. Saved files carry the result, so any change here makes their
// checksums fail.
uint32_t PersistenceDataCodec::Checksum(std::string_view text) {
    // Built once, on the first call; C++ guards the initialisation of a local static when several
    // threads arrive together.
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            // Halves n eight times and mixes in the polynomial whenever a 1 bit drops out: 128
            // becomes 1 after seven steps, and the eighth makes entry 128 equal to 0xEDB88320.
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : text) crc = table[(crc ^ c) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string PersistenceDataCodec::ToJson(const PersistenceData& d) {
    OrderedJson j = OrderedJson::object();
    // The member arrives as a pointer to member, whose type picks the Write overload. The ordered
    // JSON type keeps the keys in the order they are visited.
    ForEachSaveKey([&](const char* key, auto member) { Write(j[key], d.*member); });
    // A name with broken UTF-8 must not make the save throw: such bytes are written replaced.
    std::string text = j.dump(2, ' ', false, Json::error_handler_t::replace);
    text.resize(text.size() - 2);  // the closing "\n}"
    // Apart from the key the member takes 20 characters and the terminator one more, so 40 bytes
    // leave room for a key of at most 19; a longer one would cut off the closing brace.
    char member[40];
    std::snprintf(member, sizeof member, ",\n  \"%s\": \"%08x\"\n}", kChecksumKey, Checksum(text));
    return text + member;
}

PersistenceDataCodec::Trust PersistenceDataCodec::FromJson(std::string_view text, PersistenceData& out,
                                                           std::vector<std::string>& repairs,
                                                           std::string* why) {
    auto say = [&](std::string reason) {
        if (why) *why = std::move(reason);
    };
    // The last argument turns exceptions off, so broken text comes back as a discarded value and
    // is handled by the test below.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        say("not a JSON object");
        return Trust::None;
    }
    // Filled apart from the caller's record, so the returns with None change neither the record
    // nor the repairs. Keys that are absent or rejected keep the defaults of a new record.
    PersistenceData d;
    std::vector<std::string> lines;
    FieldReader r(j, lines);
    ForEachSaveKey([&](const char* key, auto member) { r.Read(key, d.*member); });
    // "{}", or a record of nothing but wrong types, is no save: taking it as a new game would
    // overwrite the backup with an empty garage.
    if (r.Taken() == 0) {
        say("holds no key of a save");
        return Trust::None;
    }
    // Must come before Repair, which turns an unreadable number into "0" and would hide the
    // damage.
    const std::string unsound = UnsoundCoreKey(r, d);
    // Joined to the reward queue before Repair, so its range check covers these cars too.
    d.extraCarLevels.insert(d.extraCarLevels.end(), r.carsBeyondGrid.begin(), r.carsBeyondGrid.end());
    Repair(d, lines);
    repairs.insert(repairs.end(), lines.begin(), lines.end());
    // Handed over before the trust is settled: a Damaged result still carries the repaired record,
    // and the caller decides whether to use it.
    out = std::move(d);
    // Tested before the core keys, so when both fail the reason given is the checksum.
    if (CheckChecksum(text, j) == ChecksumState::Fails) {
        say("its checksum does not match its content");
        return Trust::Damaged;
    }
    if (!unsound.empty()) {
        say("its " + unsound + " is missing or unreadable");
        return Trust::Damaged;
    }
    return Trust::Whole;
}

// Brings each checked value into its range and adds a line for most changes. The order matters:
// slot levels are settled first, because the gift boxes are then judged by them.
void PersistenceDataCodec::Repair(PersistenceData& d, std::vector<std::string>& repairs) {
    auto atLeast = [&](const char* key, int& value, int min) {
        if (value < min) {
            repairs.push_back(std::string(key) + ": " + std::to_string(value) + " raised to " +
                              std::to_string(min));
            value = min;
        }
    };
    // Raises first and then caps: with a minimum of 1, a raceLevel of -4 becomes 1, and one above
    // kMaxCount becomes kMaxCount.
    auto inRange = [&](const char* key, int& value, int min) {
        atLeast(key, value, min);
        if (value > SaveLimits::kMaxCount) {
            repairs.push_back(std::string(key) + ": " + std::to_string(value) + " lowered to " +
                              std::to_string(SaveLimits::kMaxCount));
            value = SaveLimits::kMaxCount;
        }
    };
    // A saved number that does not parse counts as 0, like a new record.
    for (auto [key, text] : {std::pair{"coinCount", &d.coinCount}, std::pair{"exp", &d.exp},
                             std::pair{"totalCoinCountInHistory", &d.totalCoinCountInHistory}}) {
        if (!NumberUtility::IsBigIntegerText(*text)) {
            repairs.push_back(std::string(key) + ": not a number, 0 used");
            *text = "0";
        }
    }
    inRange("raceLevel", d.raceLevel, 1);
    inRange("playerLevel", d.playerLevel, 1);
    inRange("diamondCount", d.diamondCount, 0);
    inRange("maxUnlockCarLevel", d.maxUnlockCarLevel, 1);
    inRange("guideStep", d.guideStep, 0);
    inRange("luckyWheelPlayedCount", d.luckyWheelPlayedCount, 0);
    inRange("luckyWheelTodayWatchAdRemainedCount", d.luckyWheelTodayWatchAdRemainedCount, 0);
    inRange("freeDiamondGetTimes", d.freeDiamondGetTimes, 0);
    inRange("dailyRewardClaimedDays", d.dailyRewardClaimedDays, 0);
    inRange("missionsClaimed", d.missionsClaimed, 0);
    // Negative means "not yet" for both; the clock's own bounds are the system's to apply.
    auto timeInRange = [&](const char* key, double& value, double min) {
        const double clamped = SaveLimits::ClampTime(value, min);
        // A value is rewritten and reported just when clamping changed it, so a record already in
        // range adds no lines.
        if (clamped != value) {
            repairs.push_back(std::string(key) + ": out of range, " + std::to_string(clamped) + " used");
            value = clamped;
        }
    };
    timeInRange("lastLeaveGameUTCTime", d.lastLeaveGameUTCTime, 0);
    // The lower bound is -1 here because that is this field's default; the other two times start
    // at 0.
    timeInRange("lastGetFreeDiamondUtcTime", d.lastGetFreeDiamondUtcTime, -1);
    timeInRange("lastShopAdCarUtcTime", d.lastShopAdCarUtcTime, 0);
    // Reset without a repair line. Negative values pass untouched, since -1 is the field's
    // default.
    if (d.currentSelectedCarLevel > SaveLimits::kMaxCount) d.currentSelectedCarLevel = -1;
    // Written as a negated range so that NaN is caught too: each comparison with NaN is false, and
    // the negation sends it to 0.
    if (!(d.aiForwardSpeed >= 0 && d.aiForwardSpeed <= 1000)) {
        repairs.push_back("aiForwardSpeed: out of range, 0 used");
        d.aiForwardSpeed = 0;
    }
    for (int& level : d.slotCarLevels) {
        if (level < 0) {
            repairs.push_back("slotCarLevels: negative level emptied");
            level = 0;
        }
        // Capped before it is compared with maxUnlockCarLevel, so that field can't be pushed past
        // kMaxCount. A car of level 5 with a stored maximum of 3 raises the maximum to 5, without
        // a repair line.
        if (level > SaveLimits::kMaxCount) {
            repairs.push_back("slotCarLevels: level beyond any car lowered");
            level = SaveLimits::kMaxCount;
        }
        // The highest level ever owned can never be below a car the player owns.
        d.maxUnlockCarLevel = std::max(d.maxUnlockCarLevel, level);
    }
    auto& boxes = d.giftBoxOnSlotIndexList;
    // The bounds are tested before the slot indexes the array. Of the boxes 2, 12 and 0, the 12
    // goes because the grid ends at 11, and the others stay if their slots hold a car.
    const auto kept = std::remove_if(boxes.begin(), boxes.end(), [&](int slot) {
        return slot < 0 || slot >= PersistenceData::kSlotCount || d.slotCarLevels[slot] <= 0;
    });
    if (kept != boxes.end()) {
        repairs.push_back("giftBoxOnSlotIndexList: boxes outside the grid or on empty slots removed");
        boxes.erase(kept, boxes.end());
    }
    auto& extra = d.extraCarLevels;
    // Unlike a car on a slot, one above the cap is dropped here, not lowered to it.
    const auto keptCars = std::remove_if(
        extra.begin(), extra.end(), [](int level) { return level <= 0 || level > SaveLimits::kMaxCount; });
    if (keptCars != extra.end()) {
        repairs.push_back("extraCarLevels: levels out of range removed");
        extra.erase(keptCars, extra.end());
    }
    auto& counts = d.carPurchaseRecorder.Counts();
    for (auto it = counts.begin(); it != counts.end();) {
        // Too large a count is lowered without a repair line; a negative count or a level below 1
        // removes the entry.
        it->second = std::min(it->second, SaveLimits::kMaxCount);
        if (it->first <= 0 || it->second < 0) {
            repairs.push_back("carPurchaseRecorder: entry out of range removed");
            // erase returns the next entry, so the iterator advances in the other branch alone;
            // stepping on from an erased entry would be undefined.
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

PersistenceDataCodec::Trust PersistenceDataCodec::Read(const std::vector<uint8_t>& bytes, bool scrambled,
                                                       const Key& key, PersistenceData& out,
                                                       std::vector<std::string>& repairs, std::string* why) {
    // Tries the expected form first and then the opposite one, so a plain save also opens where a
    // scrambled one is expected, and the reverse.
    for (bool unscramble : {scrambled, !scrambled}) {
        // A fresh copy each time, because Scramble works in place and the second attempt needs the
        // original bytes.
        std::vector<uint8_t> text = bytes;
        if (unscramble) Scramble(text, key);
        std::vector<std::string> lines;
        std::string reason;
        const Trust trust = FromJson(
            std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), out, lines, &reason);
        // When both attempts fail, the reason from the expected form stays. The second attempt
        // replaces it just when it yielded a record, and a Whole one then leaves it empty.
        if (trust != Trust::None || unscramble != scrambled) {
            if (why) *why = reason;
        }
        if (trust != Trust::None) {
            repairs.insert(repairs.end(), lines.begin(), lines.end());
            return trust;
        }
    }
    return Trust::None;
}

// XOR is its own inverse, so the same call scrambles and restores: 0x7B with key byte 0x0F gives
// 0x74, and again gives 0x7B. The key repeats over the length of the data and must not be empty,
// as its size is the divisor.
void PersistenceDataCodec::Scramble(std::vector<uint8_t>& bytes, const Key& key) {
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= key[i % key.size()];
}

}  // namespace game
