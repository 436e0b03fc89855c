#pragma once

#include <stdexcept>
#include <string>

namespace game {

// A table file or sheet that does not follow the table layout. The message names the table (or
// sheet), the row (or line) and where in it the fault is.
class TableFormatException : public std::runtime_error {
public:
    explicit TableFormatException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace game
