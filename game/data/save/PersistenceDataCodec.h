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

    // How far a file can be trusted. `Whole`: its checksum holds (or, in a file written before
    // saves had one, every core key is there and sound). `Damaged`: readable, but the checksum
    // fails or a core key is missing or unsound, so one flipped bit may have changed the player's
    // progress; such a file is only used when nothing better is left. `None`: not a save.
    enum class Trust { None, Damaged, Whole };

    // The name of the last member of every file written, over the text before it.
    static constexpr const char* kChecksumKey = "checksum";

    // The save's JSON, ending with its checksum member.
    static std::string ToJson(const PersistenceData& data);
    // Reads a JSON object into a record. A value of the wrong type or out of range keeps the new
    // record's value and adds a line to `repairs`, so one bad field never costs the whole save.
    // `why` says what makes a file less than whole.
    static Trust FromJson(std::string_view json, PersistenceData& out, std::vector<std::string>& repairs,
                          std::string* why = nullptr);

    static std::vector<uint8_t> Encode(const PersistenceData& data, bool scramble, const Key& key);
    // Tries the expected form first and then the other one, so switching the developer switch
    // between runs does not lose the save.
    static Trust Read(const std::vector<uint8_t>& bytes, bool scrambled, const Key& key, PersistenceData& out,
                      std::vector<std::string>& repairs, std::string* why = nullptr);
    // True when the bytes read as a save at all, whole or damaged.
    static bool Decode(const std::vector<uint8_t>& bytes, bool scrambled, const Key& key,
                       PersistenceData& out, std::vector<std::string>& repairs) {
        return Read(bytes, scrambled, key, out, repairs) != Trust::None;
    }

    // CRC-32 (the zlib polynomial): catches every single flipped bit and every burst of up to 32.
    static uint32_t Checksum(std::string_view text);

    // XOR with the repeating key, starting at key byte 0; applying it twice restores the input.
    static void Scramble(std::vector<uint8_t>& bytes, const Key& key);

    // Repairs that need no tables: the slot array, gift boxes, counters and switches in range.
    static void Repair(PersistenceData& data, std::vector<std::string>& repairs);
};

}  // namespace game
