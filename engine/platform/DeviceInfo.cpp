/*
 * Hashes the first word of the system's machine id into a text id. The work is done once, on the
 * first call, and later calls return the same string.
 */
#include "engine/platform/DeviceInfo.h"

#include <cstdint>
#include <cstdio>
#include <fstream>

namespace engine {

const std::string& DeviceInfo::DeviceId() {
    static const std::string id = [] {
        std::ifstream in("/etc/machine-id");
        std::string machine;
        if (!(in >> machine) || machine.empty()) return std::string("unknown-device");
        // FNV-1a: the raw machine id never leaves the device.
        uint64_t hash = 1469598103934665603ull;
        for (const char c : machine) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        // Sixteen hex digits and the terminating null; the format pads with zeros, so a hashed id
        // has a fixed length.
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
        return std::string(text);
    }();
    return id;
}

}  // namespace engine
