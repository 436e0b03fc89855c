/*
 * Exercises the save codec on in-memory text and bytes, with no files involved. One filled-in
 * record is turned into JSON or encoded bytes, damaged in a chosen way and read back. Each result
 * is judged by the trust level returned, and some also by the repair messages, the reason text or
 * a re-encoding of what was read. No state is shared between the tests, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/save/PersistenceDataCodec.h"

using namespace game;
using Trust = PersistenceDataCodec::Trust;

namespace {

// The save reads whole numbers by the rule every JSON reader shares: 3.0 is 3, 2.5 is refused
// (and only that key falls back).
TEST(PersistenceDataCodecTest, WholeNumbersFollowTheSharedRule) {
    PersistenceData data;
    std::vector<std::string> repairs;
    // Keys such as playerLevel are absent, so the text cannot count as whole. The test only needs
    // it to be accepted as a save.
    ASSERT_NE(
        PersistenceDataCodec::FromJson(
            R"({"raceLevel": 3.0, "diamondCount": 2.5, "giftBoxOnSlotIndexList": [], "slotCarLevels": [2.0]})",
            data, repairs),
        Trust::None);
    EXPECT_EQ(data.raceLevel, 3);
    // Comparing with a fresh record keeps this check right if the default changes.
    EXPECT_EQ(data.diamondCount, PersistenceData{}.diamondCount);
    EXPECT_EQ(data.slotCarLevels[0], 2);
    ASSERT_FALSE(repairs.empty());
    EXPECT_EQ(repairs.front(), "diamondCount: not an integer, default kept");
}

// HowFarAFileIsTrusted searches the JSON of this record for race level 57 and coin count
// 164000000. If either changes here, its find returns npos and replace throws.
PersistenceData MidGame() {
    PersistenceData d;
    d.totalGameTime = 86'400;
    d.gameLaunchTimes = 41;
    d.raceLevel = 57;
    d.playerLevel = 24;
    d.coinCount = "164000000";
    d.totalCoinCountInHistory = "990000000";
    d.diamondCount = 310;
    d.exp = "4200";
    d.slotCarLevels = {20, 19, 19, 18, 0, 17, 0, 0, 12, 0, 3, 1};
    // Slot 10 holds a level 3 car, so the box sits on an occupied slot.
    d.giftBoxOnSlotIndexList = {10};
    d.maxUnlockCarLevel = 20;
    d.currentSelectedCarLevel = 20;
    d.carPurchaseRecorder.RecordCarLevelPurchaseOnce(17);
    d.guideStep = 9;
    d.extraCarLevels = {15, 15};
    d.lastLeaveGameUTCTime = 1'700'000'000;
    d.luckyWheelPlayedCount = 12;
    d.luckyWheelLastDrawDateTime = "2026/12/24";
    d.lastGetFreeDiamondUtcTime = 1'699'990'000;
    d.freeDiamondGetTimes = 3;
    return d;
}

// One flipped bit anywhere in a save the game wrote never reads as a whole save of another game:
// the checksum or a missing core key gives it away, and only a damage that leaves the record as
// it was (in the checksum's own name, say) may still count as whole.
TEST(PersistenceDataCodecTest, NoDamagedByteReadsAsAWholeSaveOfAnotherGame) {
    for (bool scrambled : {false, true}) {
        const auto good =
            PersistenceDataCodec::Encode(MidGame(), scrambled, PersistenceDataCodec::kScrambleKey);
        int whole = 0;
        for (size_t i = 0; i < good.size(); ++i) {
            // Every byte is damaged twice: by one bit that moves with the index (byte 9 gets 1 <<
            // 1 = 2) and by inverting all eight.
            for (uint8_t flip : {static_cast<uint8_t>(1u << (i % 8)), uint8_t{0xFF}}) {
                // A fresh copy each time, so damages never add up.
                auto damaged = good;
                damaged[i] ^= flip;
                PersistenceData read;
                std::vector<std::string> repairs;
                if (PersistenceDataCodec::Read(damaged, scrambled, PersistenceDataCodec::kScrambleKey, read,
                                               repairs) != Trust::Whole)
                    continue;
                ++whole;
                // Encoding what was read must give the undamaged bytes again, which shows that no
                // value changed unnoticed.
                EXPECT_EQ(PersistenceDataCodec::Encode(read, scrambled, PersistenceDataCodec::kScrambleKey),
                          good)
                    << "byte " << i << " flipped by " << int(flip) << (scrambled ? ", scrambled" : "");
            }
        }
        // A damaged checksum name looks like an older file with all its core keys. Its eight
        // letters, damaged twice each, give at most 16 such reads.
        EXPECT_LT(whole, 40) << "only the checksum's own name may be damaged unnoticed";
    }
}

TEST(PersistenceDataCodecTest, HowFarAFileIsTrusted) {
    const std::string written = PersistenceDataCodec::ToJson(MidGame());
    std::string edited = written;
    // The 15 characters replaced match the new text in length, so only the digit differs.
    edited.replace(edited.find("\"raceLevel\": 57"), 15, "\"raceLevel\": 58");
    std::string renamed = written;
    // The letters l and m differ in one bit, so this is the smallest damage a name can take.
    renamed.replace(renamed.find("playerLevel"), 11, "playerLevem");
    // Relies on the checksum being the last member, indented by two spaces. The cut drops the
    // closing brace too, so it is added back.
    std::string withoutChecksum = written.substr(0, written.rfind(",\n  \"checksum\"")) + "\n}";
    struct Case {
        const char* name;
        std::string text;
        Trust trust;
    };
    const Case cases[] = {
        {"as written", written, Trust::Whole},
        {"laid out anew by a tool", "{\"checksum\": \"00000000\", \"raceLevel\": 3}", Trust::Damaged},
        {"a value edited", edited, Trust::Damaged},
        {"a key name damaged", renamed, Trust::Damaged},
        // Files written before saves had a checksum are read as they always were.
        {"an older file", withoutChecksum, Trust::Whole},
        {"an older file without a core key", R"({"raceLevel": 3, "diamondCount": 4})", Trust::Damaged},
        {"an older file with a coin count that is no number",
         std::string(withoutChecksum).replace(withoutChecksum.find("\"164000000\""), 11, "\"16400000p\""),
         Trust::Damaged},
        {"not a save", "[1, 2]", Trust::None},
        {"no key of a save", R"({"coins": 5})", Trust::None},
    };
    for (const Case& c : cases) {
        PersistenceData read;
        std::vector<std::string> repairs;
        std::string why;
        EXPECT_EQ(PersistenceDataCodec::FromJson(c.text, read, repairs, &why), c.trust)
            << c.name << ": " << why;
        // A reason is given exactly when the file is not whole.
        EXPECT_EQ(why.empty(), c.trust == Trust::Whole) << c.name << ": " << why;
    }
}

TEST(PersistenceDataCodecTest, ChecksumIsTheStandardCrc32) {
    // This is the well-known check value of CRC-32. Another variant would no longer match the
    // checksums in saves already written.
    EXPECT_EQ(PersistenceDataCodec::Checksum("123456789"), 0xCBF43926u);
    EXPECT_EQ(PersistenceDataCodec::Checksum(""), 0u);
}

}  // namespace
