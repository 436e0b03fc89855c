#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A prefab that cannot be built: the message names the prefab, the node and the reason.
class PrefabError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
