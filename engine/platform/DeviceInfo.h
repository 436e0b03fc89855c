#pragma once

#include <string>

namespace engine {

// Facts about the device and the application that outside services ask for.
class DeviceInfo {
public:
    static constexpr const char* kProductName = "Gearyard";
    static constexpr const char* kVersion = "0.9.0";

    // A stable id of this device that says nothing about it: a hash of the system's machine id,
    // or "unknown-device" where there is none.
    static const std::string& DeviceId();
};

}  // namespace engine
