#pragma once

#include <memory>

namespace game {

// Lets a caller call off an awaited load. Copies share one flag.
class CancellationToken {
public:
    CancellationToken() : flag(std::make_shared<bool>(false)) {}
    void Cancel() { *flag = true; }
    bool IsCancellationRequested() const { return *flag; }

private:
    std::shared_ptr<bool> flag;
};

}  // namespace game
