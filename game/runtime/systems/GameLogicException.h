#pragma once

#include <stdexcept>
#include <string>

namespace game {

// Thrown for broken invariants and missing table rows; the frame loop logs it and ends only the
// step that threw.
class GameLogicException : public std::runtime_error {
public:
    explicit GameLogicException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace game
