#pragma once

#include <memory>
#include <string>

namespace engine {

// A decoded sound. The backend keeps its own data behind `native`.
struct AudioClip {
    std::string name;
    float length = 0;  // seconds
    std::shared_ptr<void> native;
};

}  // namespace engine
