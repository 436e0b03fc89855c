/*
 * Checks that a recorded race survives being encoded to bytes and decoded again, stays small, and
 * is refused with a telling message when its bytes or values are bad. The tests start from one
 * filled-in replay and keep, enlarge, damage or spoil it. Refusals are matched by a fragment of
 * the message, so the wording around that fragment is free to change.
 */
#include "game/flow/replay/RaceReplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using game::RaceReplay;

namespace {

RaceReplay Sample() {
    RaceReplay r;
    r.raceDataHash = 0x0123456789abcdefull;
    r.gameVersion = "test version";
    r.randomState = {1, 2, 3, 0xfffffff0u};
    r.raceLevel = 7;
    r.roadStyle = 2;
    r.saveJson = R"({"raceLevel": 7})";
    // A window's frame times: mostly the 60 Hz step, some uneven, one long stall.
    r.frameDeltas = {1.0f / 60, 1.0f / 60, 1.0f / 60, 0.0171234f, 0.0158f, 1.0f / 60, 1.0f / 3, 1.0f / 120};
    // Two entries share frame 0 and some frames have none. Frame 7 is the last index of the eight
    // frame times above; an entry far beyond it is refused in the last test.
    r.controls = {{0, 0.25f, 0}, {0, 0.5f, -0.125f}, {3, -1, 1}, {7, 0.333333f, 0}};
    r.checkpoints = {0xdeadbeef};
    r.ghost = {{0, 0}, {0.5f, -1.25f}, {1.75f, 2.5f}, {120.0f, 0.1f}};
    r.raceRoadLength = 640.5f;
    r.place = 3;
    r.carCount = 8;
    r.raceSeconds = 54.25f;
    r.reward = "123456789012345678901234567890";
    r.finalHash = 0xfeedfacecafebeefull;
    return r;
}

void ExpectSame(const RaceReplay& a, const RaceReplay& b) {
    EXPECT_EQ(a.raceDataHash, b.raceDataHash);
    EXPECT_EQ(a.gameVersion, b.gameVersion);
    EXPECT_EQ(a.randomState, b.randomState);
    EXPECT_EQ(a.raceLevel, b.raceLevel);
    EXPECT_EQ(a.roadStyle, b.roadStyle);
    EXPECT_EQ(a.saveJson, b.saveJson);
    EXPECT_EQ(a.frameDeltas, b.frameDeltas);
    EXPECT_EQ(a.controls, b.controls);
    EXPECT_EQ(a.checkpoints, b.checkpoints);
    // Fatal, because the loop indexes both lists by the length of the first.
    ASSERT_EQ(a.ghost.size(), b.ghost.size());
    for (size_t i = 0; i < a.ghost.size(); ++i) {
        // The ghost may come back slightly rounded: 120.0 passes as anything within 0.005 of it.
        // The other fields must match exactly.
        EXPECT_NEAR(a.ghost[i].distance, b.ghost[i].distance, 0.005f) << i;
        EXPECT_NEAR(a.ghost[i].lateral, b.ghost[i].lateral, 0.005f) << i;
    }
    EXPECT_EQ(a.raceRoadLength, b.raceRoadLength);
    EXPECT_EQ(a.place, b.place);
    EXPECT_EQ(a.carCount, b.carCount);
    EXPECT_EQ(a.raceSeconds, b.raceSeconds);
    EXPECT_EQ(a.reward, b.reward);
    EXPECT_EQ(a.finalHash, b.finalHash);
}

// Returns the message of a decode that has to fail. A decode that succeeds marks the test as
// failed but still returns, so the caller's message check runs too.
std::string DecodeError(const std::vector<uint8_t>& bytes) {
    RaceReplay out;
    std::string error;
    EXPECT_FALSE(RaceReplay::Decode(bytes, out, error));
    return error;
}

}  // namespace

TEST(RaceReplayTest, EveryFrameTimeAndSteeringValueComesBackBitForBit) {
    const RaceReplay original = Sample();
    RaceReplay back;
    std::string error;
    ASSERT_TRUE(RaceReplay::Decode(original.Encode(), back, error)) << error;
    ExpectSame(original, back);
    // The tolerance on the ghost would hide a small drift, so the second encoding must give the
    // same bytes as the first.
    EXPECT_EQ(back.Encode(), original.Encode()) << "what the game reads it writes the same";
}

TEST(RaceReplayTest, AMinuteAtTheFixedStepWithAThumbOnThePadIsAFewKilobytes) {
    RaceReplay r = Sample();
    r.frameDeltas.assign(3600, 1.0f / 60);
    r.controls.clear();
    float x = 0;
    for (uint32_t frame = 0; frame < 3600; frame += 2) {
        // Sweeps up in steps of 0.01 and jumps back to -0.9 once past 0.9, which keeps the value
        // inside full lock.
        x = x > 0.9f ? -0.9f : x + 0.01f;
        r.controls.push_back({frame, x, 0});
    }
    r.ghost.assign(600, {});
    for (size_t i = 0; i < r.ghost.size(); ++i) r.ghost[i] = {static_cast<float>(i), 0.5f};
    // The 3600 frame times alone take 14400 bytes as plain floats, more than the 12288 allowed, so
    // the encoding has to pack them.
    EXPECT_LT(r.Encode().size(), 12u * 1024u);
}

TEST(RaceReplayTest, ADamagedOrForeignFileIsRefusedWithItsReason) {
    const std::vector<uint8_t> good = Sample().Encode();
    auto flipped = good;
    flipped[good.size() / 2] ^= 0x10;
    auto otherFormat = good;
    // Byte 4 follows the four magic bytes. The expected message names the format, not the
    // checksum.
    otherFormat[4] = 9;
    auto cut = good;
    cut.resize(good.size() - 3);
    auto longer = good;
    longer.push_back(0);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    for (const Case& c :
         {Case{"empty", {}, "not a race replay"},
          Case{"a save file", {'{', '"', 'r', '"', '}'}, "not a race replay"},
          Case{"only the magic", {'G', 'Y', 'R', 'P'}, "cut short"},
          Case{"one bit flipped", flipped, "checksum"}, Case{"cut short", cut, "checksum"},
          Case{"a byte more", longer, "checksum"}, Case{"another format", otherFormat, "format 9"},
          Case{"too big", std::vector<uint8_t>(RaceReplay::kMaxFileBytes + 1, 'G'), "more than"}}) {
        const std::string error = DecodeError(c.bytes);
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
}

TEST(RaceReplayTest, ValuesNoRaceCanHoldAreRefusedEvenUnderAGoodChecksum) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below cannot capture; each one changes a single
        // value.
        void (*spoil)(RaceReplay&);
        const char* says;
    };
    for (const Case& c :
         {Case{"steering beyond full lock", [](RaceReplay& r) { r.controls[1].x = 3; }, "steering"},
          Case{"a frame time of an hour", [](RaceReplay& r) { r.frameDeltas[2] = 3600; }, "frame time"},
          Case{"steering after the last frame", [](RaceReplay& r) { r.controls.back().frame = 100; },
               "after its last frame"},
          Case{"a reward that is no number", [](RaceReplay& r) { r.reward = "12x"; }, "reward"}}) {
        RaceReplay r = Sample();
        c.spoil(r);
        // Encoding after the change gives the bytes a matching checksum, so the refusal has to
        // come from checking the values.
        const std::string error = DecodeError(r.Encode());
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
}
