#pragma once

#include "game/data/numbers/BigInteger.h"

namespace game {

// The garage's idle earning as the reports read it; the earning system gives it while registered.
class IdleEarningAnswer {
public:
    virtual const BigInteger& CurrentCoinEarningAmount() const = 0;

protected:
    ~IdleEarningAnswer() = default;
};

}  // namespace game
