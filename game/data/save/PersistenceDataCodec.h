#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/save/PersistenceData.h"

namespace game {

// Turns the save record into the save file's bytes and back. On devices every byte of the JSON
// is XOR-ed with a repeating 5-byte key; developer builds write the plain JSON.
class PersistenceDataCodec {
public:
    using Key = std::array<uint8_t, 5>;
    // The device saves' key. Files written with one key cannot be read with another, so it never
    // changes and lives nowhere a player or a designer can edit.
    static constexpr Key kScrambleKey{0x6B, 0x3A, 0xD2, 0x19, 0x84};

    static std::string ToJson(const PersistenceData& data);
    // Reads a JSON object into a record. A value of the wrong type or out of range keeps the new
    // record's value and adds a line to `repairs`, so one bad field never costs the whole save.
    // False when the text is not a JSON object at all.
    static bool FromJson(std::string_view json, PersistenceData& out, std::vector<std::string>& repairs);

    static std::vector<uint8_t> Encode(const PersistenceData& data, bool scramble, const Key& key);
    // Tries the expected form first and then the other one, so switching the developer switch
    // between runs does not lose the save. False when neither decodes.
    static bool Decode(const std::vector<uint8_t>& bytes, bool scrambled, const Key& key,
                       PersistenceData& out, std::vector<std::string>& repairs);

    // XOR with the repeating key, starting at key byte 0; applying it twice restores the input.
    static void Scramble(std::vector<uint8_t>& bytes, const Key& key);

    // Repairs that need no tables: the slot array, gift boxes, counters and switches in range.
    static void Repair(PersistenceData& data, std::vector<std::string>& repairs);
};

}  // namespace game
