#pragma once

#include <chrono>
#include <string>

#include "game/data/numbers/BigInteger.h"

namespace game {

// Text, scaling and display of big numbers (coins, experience, prices, earnings).
class NumberUtility {
public:
    static constexpr int Precision = 1000;
    // Longest decimal text taken, beyond what any unit table names (the shipped one names 249
    // digits): a million-digit coin count from a damaged save must not freeze every autosave.
    static constexpr size_t MaxDigits = 300;

    // Decimal text with an optional sign and surrounding white space, at most MaxDigits digits;
    // anything else throws std::invalid_argument.
    static BigInteger ToBigInteger(const std::string& s);
    // The largest number of MaxDigits digits: balances stop there, so a save always reads back.
    static const BigInteger& Largest();
    // True when ToBigInteger would accept s.
    static bool IsBigIntegerText(const std::string& s);

    // Leading one to three digits, up to two truncated decimals and the unit of the power of
    // one thousand, looked up in UnitTable by id.
    static std::string ToUnitString(const BigInteger& bi);
    // Rounded to two decimals, walking UnitTable by position; exactly 1000 stays in the lower unit.
    static std::string ToUnitString(int number);

    // a / b to three decimals (truncated), for progress bars.
    static float Division(const BigInteger& a, const BigInteger& b);
    // a × b with b taken to three decimals, rounded half up at the integer.
    static BigInteger Multiply(const BigInteger& a, float b);
    // Multiply(a, 1 / b).
    static BigInteger Division(const BigInteger& a, float b);
    // (t − a) / (b − a), not clamped.
    static float Map(float a, float b, float t);

    // Whole seconds since 1970-01-01 00:00:00 UTC, rounded down.
    static double ConvertToUnixTimestamp(std::chrono::system_clock::time_point dt);

private:
    static const BigInteger& MultiplyPrecision();
    static const BigInteger& HalfMultiplyPrecision();
};

}  // namespace game
