/*
 * Turns a recorded race into a compact byte stream and back, and supplies the running hash used
 * for its checksum. The stream has no field tags, so Encode and Decode must handle the same fields
 * in the same order and with the same packing. Encode closes with a checksum over everything
 * before it. Decode verifies that first, then checks each field's range while reading, and on
 * failure hands back an empty replay with a reason.
 */
#include "game/flow/replay/RaceReplay.h"

#include <cmath>
#include <cstring>

namespace game {
namespace {

constexpr char kMagic[4] = {'G', 'Y', 'R', 'P'};
// Frame times are stored in these units when they are exact multiples (every 60 Hz step is).
constexpr float kDeltaUnitsPerSecond = 960.0f;
// Count tests a text's length against this before the string is allocated, so a wrong length
// cannot ask for more than 1 MiB.
constexpr size_t kMaxTextBytes = 1u << 20;
// Ten kilometres of road, in centimetres: far beyond any race, well inside a float's whole numbers.
constexpr int64_t kMaxGhostCentimetres = 1000000;

// Works on the exact bits, so floats can be stored, compared and XOR-ed without any rounding.
uint32_t FloatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

float BitsFloat(uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// Interleaves the signs so that small steps either way stay small for Var: 0, -1, 1, -2 become 0,
// 1, 2, 3.
uint64_t ZigZag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
int64_t UnZigZag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

// Centimetres keep a ghost smooth and its samples a byte or two each.
int64_t Centimetres(float metres) { return static_cast<int64_t>(std::lround(metres * 100.0f)); }

class Writer {
public:
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    // The fixed-width writers put the low byte first by shifting, so the file does not depend on
    // the machine's byte order.
    void U16(uint16_t v) {
        for (int i = 0; i < 2; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U64(uint64_t v) {
        for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void F32(float f) { U32(FloatBits(f)); }
    // Seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes AC
    // 02, and values below 128 take one byte.
    void Var(uint64_t v) {
        while (v >= 0x80) {
            out.push_back(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        out.push_back(static_cast<uint8_t>(v));
    }
    void Text(const std::string& s) {
        Var(s.size());
        Bytes(s.data(), s.size());
    }
    std::vector<uint8_t> out;
};

// Every read checks the bytes left; the first failure sticks and names what was being read.
class Reader {
public:
    Reader(const uint8_t* p, size_t n) : p(p), end(p + n) {}
    bool Ok() const { return failed.empty(); }
    const std::string& Failure() const { return failed; }
    void Fail(const std::string& what) {
        if (failed.empty()) failed = what;
    }
    // After a failure nothing is copied, so the callers' zeroed buffers make every later read
    // yield zero and Decode can go on to its next check.
    bool Take(void* into, size_t n, const char* what) {
        if (!Ok()) return false;
        if (static_cast<size_t>(end - p) < n) {
            Fail(std::string("the replay is cut short in its ") + what);
            return false;
        }
        std::memcpy(into, p, n);
        p += n;
        return true;
    }
    uint16_t U16(const char* what) {
        uint8_t b[2] = {};
        Take(b, 2, what);
        return static_cast<uint16_t>(b[0] | (b[1] << 8));
    }
    uint32_t U32(const char* what) {
        uint8_t b[4] = {};
        Take(b, 4, what);
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | b[i];
        return v;
    }
    uint64_t U64(const char* what) {
        // The low half is read in a statement of its own because the operands of one expression
        // have no fixed order.
        const uint64_t lo = U32(what);
        return lo | (static_cast<uint64_t>(U32(what)) << 32);
    }
    float F32(const char* what) { return BitsFloat(U32(what)); }
    uint64_t Var(const char* what) {
        uint64_t v = 0;
        // Shifts 0 to 63 in steps of 7 allow ten bytes, enough for 64 bits; a tenth byte that
        // still announces another is an error.
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b = 0;
            if (!Take(&b, 1, what)) return 0;
            v |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        Fail(std::string("the replay has a malformed number in its ") + what);
        return 0;
    }
    // A count that must not exceed `limit`.
    uint32_t Count(const char* what, uint64_t limit) {
        // The limit must fit in 32 bits, as the result is cast to that. A failure gives 0, so
        // loops over the count do not run.
        const uint64_t v = Var(what);
        if (Ok() && v > limit)
            Fail(std::string("the replay's ") + what + " count " + std::to_string(v) + " is beyond " +
                 std::to_string(limit));
        return Ok() ? static_cast<uint32_t>(v) : 0;
    }
    std::string Text(const char* what) {
        const uint32_t n = Count(what, kMaxTextBytes);
        std::string s(n, '\0');
        if (n) Take(s.data(), n, what);
        return Ok() ? s : std::string();
    }
    int Int(const char* what, int low, int high) {
        // The comparison is unsigned, so `low` must not be negative. A failed read returns `low`,
        // which is in range by itself.
        const uint64_t v = Var(what);
        if (Ok() && (v < static_cast<uint64_t>(low) || v > static_cast<uint64_t>(high)))
            Fail(std::string("the replay's ") + what + " " + std::to_string(v) + " is out of range");
        return Ok() ? static_cast<int>(v) : low;
    }
    bool AtEnd() const { return p == end; }

private:
    const uint8_t* p;
    const uint8_t* end;
    std::string failed;
};

uint64_t Checksum(const uint8_t* p, size_t n) {
    Fnv64 h;
    h.Add(p, n);
    return h.Value();
}

bool FiniteIn(float v, float low, float high) { return std::isfinite(v) && v >= low && v <= high; }

}  // namespace

// Data may be added in pieces: the result is the same as for one long run, so callers that need
// the borders between pieces must add lengths too. The multiplication wraps at 64 bits by design
// of the hash.
void Fnv64::Add(const void* data, size_t size) {
    const auto* b = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= b[i];
        hash *= 0x100000001b3ull;
    }
}

// Hashes the bits, not the value, so 0.0 and -0.0 count as different.
void Fnv64::AddFloat(float value) {
    const uint32_t bits = FloatBits(value);
    Add(&bits, sizeof bits);
}

void Fnv64::AddInt(int64_t value) { Add(&value, sizeof value); }

std::vector<uint8_t> RaceReplay::Encode() const {
    Writer w;
    w.Bytes(kMagic, 4);
    w.U16(kFormat);
    w.U64(raceDataHash);
    w.Text(gameVersion);
    for (uint32_t s : randomState) w.U32(s);
    w.Var(static_cast<uint64_t>(raceLevel));
    w.Var(static_cast<uint64_t>(roadStyle));
    w.Text(saveJson);

    // Frame times as runs of equal values: a fixed-step run is a handful of bytes.
    w.Var(frameDeltas.size());
    // Each run is a head holding its length and a flag bit, then the value. 600 frames of 1/60 s
    // give head 1200 in two bytes and 16 units in one: three bytes in all.
    for (size_t i = 0; i < frameDeltas.size();) {
        size_t n = 1;
        while (i + n < frameDeltas.size() && FloatBits(frameDeltas[i + n]) == FloatBits(frameDeltas[i])) ++n;
        const float units = std::round(frameDeltas[i] * kDeltaUnitsPerSecond);
        // Units are used when dividing back gives the very same float, since Decode does that
        // division. 1/60 s is 16 units; 1/144 s would be 6.67, so it is stored as a raw float with
        // the flag set.
        const bool exact = units >= 0 && units < 65536 && units / kDeltaUnitsPerSecond == frameDeltas[i];
        w.Var((static_cast<uint64_t>(n) << 1) | (exact ? 0 : 1));
        if (exact)
            w.Var(static_cast<uint64_t>(units));
        else
            w.F32(frameDeltas[i]);
        i += n;
    }

    // Steering: the frame gap, then each axis XOR-ed with the last value (a held or slowly moving
    // thumb shares most bits with the value before).
    w.Var(controls.size());
    // Decode starts from the same zeros. Frames must not decrease, or the unsigned gap would wrap:
    // frames 10, 10, 14 are written as 10, 0, 4. A held axis is written as 0.
    uint32_t lastFrame = 0, lastX = 0, lastY = 0;
    for (const Control& c : controls) {
        w.Var(c.frame - lastFrame);
        w.Var(FloatBits(c.x) ^ lastX);
        w.Var(FloatBits(c.y) ^ lastY);
        lastFrame = c.frame;
        lastX = FloatBits(c.x);
        lastY = FloatBits(c.y);
    }

    w.Var(checkpoints.size());
    // Hashes use all their bits evenly, so the variable-length form would gain nothing here.
    for (uint32_t c : checkpoints) w.U32(c);

    w.F32(raceRoadLength);
    w.Var(ghost.size());
    int64_t lastDistance = 0, lastLateral = 0;
    for (const GhostSample& g : ghost) {
        // Differences are taken between rounded positions, so rounding errors do not add up along
        // the track. From 1.50 m to 1.62 m the step is 12, written as 24 in one byte.
        const int64_t d = Centimetres(g.distance), l = Centimetres(g.lateral);
        w.Var(ZigZag(d - lastDistance));
        w.Var(ZigZag(l - lastLateral));
        lastDistance = d;
        lastLateral = l;
    }

    w.Var(static_cast<uint64_t>(place));
    w.Var(static_cast<uint64_t>(carCount));
    w.F32(raceSeconds);
    w.Text(reward);
    w.U64(finalHash);
    // The checksum is computed before U64 appends it and must stay last, because fields written
    // after it would not be covered.
    w.U64(Checksum(w.out.data(), w.out.size()));
    return w.out;
}

bool RaceReplay::Decode(const std::vector<uint8_t>& bytes, RaceReplay& out, std::string& error) {
    // Cleared at once, so the early returns below also leave an empty replay.
    out = RaceReplay{};
    if (bytes.size() > kMaxFileBytes) {
        error = "the file is " + std::to_string(bytes.size()) + " bytes, more than a replay can be";
        return false;
    }
    if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        error = "not a race replay (it does not start with GYRP)";
        return false;
    }
    Reader r(bytes.data() + 4, bytes.size() - 4);
    // The format is read ahead of the checksum so that a file of another format is reported as
    // that. If these two bytes are lacking, the length test below reports it.
    const uint16_t format = r.U16("header");
    if (r.Ok() && format != kFormat) {
        error = "replay format " + std::to_string(format) + " is not the one this game reads (" +
                std::to_string(kFormat) + ")";
        return false;
    }
    // The checksum first: a damaged or edited file is told as such, not by whatever field broke.
    if (bytes.size() < 4 + 2 + 8) {
        error = "the replay is cut short in its header";
        return false;
    }
    // At least 14 bytes are present here, so `body` is 6 or more and the subtraction for the next
    // reader cannot wrap.
    const size_t body = bytes.size() - 8;
    uint64_t stored = 0;
    for (int i = 7; i >= 0; --i) stored = (stored << 8) | bytes[body + static_cast<size_t>(i)];
    if (Checksum(bytes.data(), body) != stored) {
        error = "the replay is damaged or was edited: its checksum does not match";
        return false;
    }
    // This reader starts behind the magic and format and stops before the checksum, which lets
    // AtEnd show whether the fields fill the body exactly.
    Reader b(bytes.data() + 6, body - 6);
    out.raceDataHash = b.U64("header");
    out.gameVersion = b.Text("game version");
    for (uint32_t& s : out.randomState) s = b.U32("random state");
    out.raceLevel = b.Int("race level", 1, 1 << 20);
    out.roadStyle = b.Int("road style", 0, 1 << 10);
    out.saveJson = b.Text("player record");

    const uint32_t frames = b.Count("frame", kMaxFrames);
    out.frameDeltas.reserve(frames);
    while (b.Ok() && out.frameDeltas.size() < frames) {
        const uint64_t head = b.Var("frame times");
        const uint64_t n = head >> 1;
        float delta = 0;
        if (head & 1)
            delta = b.F32("frame times");
        else
            delta = static_cast<float>(b.Var("frame times")) / kDeltaUnitsPerSecond;
        if (!b.Ok()) break;
        // An empty run would loop without progress. A long one is compared with the room left:
        // with 7 of 10 frames filled, a run of 4 is refused.
        if (n == 0 || n > frames - out.frameDeltas.size()) b.Fail("the replay's frame times do not add up");
        if (!FiniteIn(delta, 0, 1)) b.Fail("the replay holds a frame time out of range");
        if (b.Ok()) out.frameDeltas.insert(out.frameDeltas.end(), static_cast<size_t>(n), delta);
    }

    const uint32_t controls = b.Count("steering", kMaxControls);
    uint32_t frame = 0, x = 0, y = 0;
    for (uint32_t i = 0; i < controls && b.Ok(); ++i) {
        const uint64_t gap = b.Var("steering");
        x ^= static_cast<uint32_t>(b.Var("steering"));
        y ^= static_cast<uint32_t>(b.Var("steering"));
        if (!b.Ok()) break;
        // `frame` stays at or below `frames`, so this subtraction cannot wrap, and neither can the
        // addition after the check.
        if (gap > frames - frame) {
            b.Fail("the replay steers after its last frame");
            break;
        }
        frame += static_cast<uint32_t>(gap);
        const Control c{frame, BitsFloat(x), BitsFloat(y)};
        if (!FiniteIn(c.x, -1, 1) || !FiniteIn(c.y, -1, 1))
            b.Fail("the replay holds a steering value out of range");
        out.controls.push_back(c);
    }

    // One checkpoint falls due every 30 frames, so 95 frames allow at most 4 with the spare one.
    const uint32_t checkpoints = b.Count("checkpoint", frames / kCheckpointFrames + 1);
    for (uint32_t i = 0; i < checkpoints && b.Ok(); ++i) out.checkpoints.push_back(b.U32("checkpoints"));

    out.raceRoadLength = b.F32("ghost");
    if (b.Ok() && !FiniteIn(out.raceRoadLength, 0, 1e6f)) b.Fail("the replay's road length is out of range");
    const uint32_t samples = b.Count("ghost sample", kMaxGhostSamples);
    int64_t distance = 0, lateral = 0;
    for (uint32_t i = 0; i < samples && b.Ok(); ++i) {
        // The two reads happen left to right, distance before lateral, as Encode wrote them.
        const int64_t stepDistance = UnZigZag(b.Var("ghost")), stepLateral = UnZigZag(b.Var("ghost"));
        // Steps are checked before they add up, so no sum can overflow.
        if (stepDistance < -kMaxGhostCentimetres || stepDistance > kMaxGhostCentimetres ||
            stepLateral < -kMaxGhostCentimetres || stepLateral > kMaxGhostCentimetres) {
            b.Fail("the replay's ghost leaves the road");
            break;
        }
        distance += stepDistance;
        lateral += stepLateral;
        if (distance < -kMaxGhostCentimetres || distance > kMaxGhostCentimetres || lateral < -100000 ||
            lateral > 100000)
            b.Fail("the replay's ghost leaves the road");
        out.ghost.push_back({static_cast<float>(distance) / 100.0f, static_cast<float>(lateral) / 100.0f});
    }

    out.place = b.Int("place", 0, 1000);
    out.carCount = b.Int("car count", 0, 1000);
    out.raceSeconds = b.F32("result");
    if (b.Ok() && !FiniteIn(out.raceSeconds, 0, 1e6f)) b.Fail("the replay's race time is out of range");
    out.reward = b.Text("reward");
    // The reward stays text, so it is not bound to an integer's range. An empty reward passes.
    if (b.Ok() && out.reward.find_first_not_of("0123456789") != std::string::npos)
        b.Fail("the replay's reward is not a whole number");
    out.finalHash = b.U64("result");
    if (b.Ok() && !b.AtEnd()) b.Fail("the replay has bytes after its end");
    // One test covers the fields above: the first failure is kept, and entries already appended
    // are dropped with the rest of `out`.
    if (!b.Ok()) {
        error = b.Failure();
        out = RaceReplay{};
        return false;
    }
    return true;
}

}  // namespace game
