// Any bytes as a replay file, as they come and with their checksum set right: decoding never fails in any
// other way than saying no with a reason, and a replay it accepts writes back to bytes that read back the
// same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/flow/replay/RaceReplay.h"

using game::RaceReplay;

namespace {

void Check(const std::vector<uint8_t>& bytes) {
    RaceReplay replay;
    std::string error;
    if (!RaceReplay::Decode(bytes, replay, error)) {
        if (error.empty()) std::abort();
        return;
    }
    for (const auto& c : replay.controls)
        if (c.frame > replay.frameDeltas.size()) std::abort();
    const std::vector<uint8_t> written = replay.Encode();
    RaceReplay again;
    if (!RaceReplay::Decode(written, again, error)) std::abort();
    if (again.Encode() != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    Check(bytes);
    // Again under a checksum that fits, so the fields behind it are reached too.
    if (bytes.size() >= 14) {
        game::Fnv64 h;
        h.Add(bytes.data(), bytes.size() - 8);
        for (int i = 0; i < 8; ++i)
            bytes[bytes.size() - 8 + static_cast<size_t>(i)] = static_cast<uint8_t>(h.Value() >> (8 * i));
        Check(bytes);
    }
    return 0;
}
