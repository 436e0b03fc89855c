// Any bytes as a save file, plain and scrambled: decoding never fails in any other way than
// saying no, a decoded record is repaired into range, and what it writes reads back the same,
// whole (its checksum holds).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/data/numbers/NumberUtility.h"
#include "game/data/save/PersistenceDataCodec.h"
#include "game/data/save/SaveLimits.h"

using game::PersistenceData;
using game::PersistenceDataCodec;
using game::SaveLimits;

namespace {

void Check(const std::vector<uint8_t>& bytes, bool scrambled) {
    PersistenceData data;
    std::vector<std::string> repairs;
    if (!PersistenceDataCodec::Decode(bytes, scrambled, PersistenceDataCodec::kScrambleKey, data, repairs))
        return;
    if (data.raceLevel < 1 || data.playerLevel < 1 || data.diamondCount < 0 || data.maxUnlockCarLevel < 1)
        std::abort();
    for (int count :
         {data.raceLevel, data.playerLevel, data.diamondCount, data.maxUnlockCarLevel, data.guideStep,
          data.luckyWheelPlayedCount, data.luckyWheelTodayWatchAdRemainedCount, data.freeDiamondGetTimes}) {
        if (count < 0 || count > SaveLimits::kMaxCount) std::abort();
    }
    for (double time : {data.lastLeaveGameUTCTime, data.lastGetFreeDiamondUtcTime}) {
        if (!(time >= -1 && time <= SaveLimits::kMaxUnixTime)) std::abort();
    }
    for (const auto& [level, count] : data.carPurchaseRecorder.Counts()) {
        if (level <= 0 || count < 0 || count > SaveLimits::kMaxCount) std::abort();
    }
    for (int level : data.slotCarLevels) {
        if (level < 0 || level > data.maxUnlockCarLevel) std::abort();
    }
    for (int slot : data.giftBoxOnSlotIndexList) {
        if (slot < 0 || slot >= PersistenceData::kSlotCount || data.slotCarLevels[slot] <= 0) std::abort();
    }
    for (const std::string* number : {&data.coinCount, &data.exp, &data.totalCoinCountInHistory}) {
        if (game::NumberUtility::IsBigIntegerText(*number)) (void)game::NumberUtility::ToBigInteger(*number);
    }
    // What the game writes back must read back to the same file.
    const std::vector<uint8_t> written =
        PersistenceDataCodec::Encode(data, scrambled, PersistenceDataCodec::kScrambleKey);
    PersistenceData again;
    std::vector<std::string> more;
    if (PersistenceDataCodec::Read(written, scrambled, PersistenceDataCodec::kScrambleKey, again, more) !=
        PersistenceDataCodec::Trust::Whole)
        std::abort();
    if (PersistenceDataCodec::Encode(again, scrambled, PersistenceDataCodec::kScrambleKey) != written)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    Check(bytes, false);
    Check(bytes, true);
    return 0;
}
