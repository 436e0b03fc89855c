#include "game/data/numbers/NumberUtility.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "game/data/tables/UnitTable.h"
#include "game/runtime/systems/GameLogicException.h"

namespace game {

namespace {

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The digits of s between optional white space and an optional sign, or empty when s is not a
// decimal integer.
bool SplitDecimal(std::string_view s, bool& negative, std::string_view& digits) {
    // For " -12 " the range shrinks to "12" with negative set. Space is trimmed only outside the
    // sign, so "- 5" fails on its inner space.
    size_t begin = 0;
    size_t end = s.size();
    while (begin < end && IsWhite(s[begin])) ++begin;
    while (end > begin && IsWhite(s[end - 1])) --end;
    negative = false;
    if (begin < end && (s[begin] == '+' || s[begin] == '-')) {
        negative = s[begin] == '-';
        ++begin;
    }
    if (begin == end) return false;
    for (size_t i = begin; i < end; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
    }
    // The view points into the caller's text and must not outlive it.
    digits = s.substr(begin, end - begin);
    return true;
}

// Rounds number / 1000^p to two decimals, half away from zero, and writes it without trailing
// zeros ("0.##"). Integer arithmetic, so 1.005 does not turn into 1 through binary fractions.
std::string FormatTwoDecimals(int number, int p) {
    int64_t divisor = 1;
    for (int i = 0; i < p; ++i) divisor *= 1000;
    const int64_t scaled = int64_t(number) * 100;
    const int64_t absScaled = scaled < 0 ? -scaled : scaled;
    // Adding half the divisor before dividing does the rounding: 1005 with p = 1 gives (100500 +
    // 500) / 1000 = 101, written as "1.01".
    const int64_t absHundredths = (absScaled + divisor / 2) / divisor;
    // A negative number that rounds to zero is written as "0", not "-0".
    std::string text = absHundredths != 0 && scaled < 0 ? "-" : "";
    text += std::to_string(absHundredths / 100);
    const int64_t fraction = absHundredths % 100;
    if (fraction != 0) {
        text += '.';
        text += char('0' + fraction / 10);
        if (fraction % 10 != 0) text += char('0' + fraction % 10);
    }
    return text;
}

}  // namespace

const BigInteger& NumberUtility::MultiplyPrecision() {
    static const BigInteger value = Precision;
    return value;
}

const BigInteger& NumberUtility::HalfMultiplyPrecision() {
    static const BigInteger value = Precision / 2;
    return value;
}

const BigInteger& NumberUtility::Largest() {
    static const BigInteger value = ToBigInteger(std::string(MaxDigits, '9'));
    return value;
}

bool NumberUtility::IsBigIntegerText(const std::string& s) {
    bool negative = false;
    std::string_view digits;
    return SplitDecimal(s, negative, digits) && digits.size() <= MaxDigits;
}

BigInteger NumberUtility::ToBigInteger(const std::string& s) {
    bool negative = false;
    std::string_view digits;
    if (!SplitDecimal(s, negative, digits) || digits.size() > MaxDigits)
        throw std::invalid_argument("无法parse string 到 big integer: " + s.substr(0, MaxDigits + 10));
    // Eighteen digits at a time fit an int64; a leading zero must not mean octal.
    static const BigInteger chunkScale = BigInteger(1000000000000000000LL);
    BigInteger value;
    size_t i = 0;
    // The odd digits go first so that the rest splits evenly: 20 digits are read as 2, then 18.
    const size_t head = digits.size() % 18;
    // Each call moves i forward, which is what ends the loop below.
    auto chunk = [&](size_t count) {
        int64_t part = 0;
        for (size_t k = 0; k < count; ++k) part = part * 10 + (digits[i + k] - '0');
        i += count;
        return part;
    };
    if (head != 0) value = chunk(head);
    while (i < digits.size()) {
        value *= chunkScale;
        value += chunk(18);
    }
    return negative ? BigInteger(-value) : value;
}

std::string NumberUtility::ToUnitString(const BigInteger& bi) {
    if (bi < 0) return std::string(1, '-').append(ToUnitString(BigInteger(-bi)));
    const std::string s = bi.str();
    const size_t length = s.size();
    const size_t groups = (length + 2) / 3;
    const int unitId = static_cast<int>(groups) - 1;
    const UnitTable::Row* unit = UnitTable::Find(unitId);
    // Balances may hold more digits than the units name: such a number stays in the last unit and
    // shows more leading digits, rather than failing and blanking every counter of the screen.
    const auto& units = UnitTable::valueList;
    if (!unit && !units.empty() && units.back().Id() >= 0 && units.back().Id() < unitId) unit = &units.back();
    if (!unit) throw std::out_of_range("UnitTable 中 没有key: " + std::to_string(unitId));
    const size_t head = length - 3 * static_cast<size_t>(unit->Id());
    std::string result = s.substr(0, head);
    if (head < length) {
        const std::string_view next = std::string_view(s).substr(head, 2);
        if (next != "00") {
            result += '.';
            result += next[0];
            if (next[1] != '0') result += next[1];
        }
    }
    return result + unit->Unit();
}

std::string NumberUtility::ToUnitString(int number) {
    const auto& units = UnitTable::valueList;
    double power = 1;  // 1000^p
    for (size_t p = 0; p < units.size(); ++p) {
        // The unit is chosen before rounding, so 999999 stays at p = 1 and shows as 1000 of that
        // unit. Negative numbers stop at the first unit.
        if (power * 1000 < number) {
            power *= 1000;
            continue;
        }
        return FormatTwoDecimals(number, static_cast<int>(p)) + units[p].Unit();
    }
    throw GameLogicException("你可能来到了宇宙的尽头");
}

float NumberUtility::Division(const BigInteger& a, const BigInteger& b) {
    // Scaling before the division saves the decimals: 1 / 3 becomes 1000 / 3 = 333, then 0.333. b
    // must not be zero.
    const BigInteger q = (a * MultiplyPrecision()) / b;
    return q.convert_to<float>() / static_cast<float>(Precision);
}

BigInteger NumberUtility::Multiply(const BigInteger& a, float b) {
    const float scaled = b * static_cast<float>(Precision);
    if (!std::isfinite(scaled)) throw std::overflow_error("NumberUtility.Multiply: factor is not finite");
    const double whole = std::trunc(static_cast<double>(scaled));
    const BigInteger f =
        std::fabs(whole) < 9.0e18 ? BigInteger(static_cast<int64_t>(whole)) : BigInteger(whole);
    const BigInteger p = a * f;
    BigInteger q;
    BigInteger r;
    boost::multiprecision::divide_qr(p, MultiplyPrecision(), q, r);
    // 3 × 2.5 gives 7500, so q = 7 and r = 500, and the result is 8.
    if (r >= HalfMultiplyPrecision()) q += 1;
    return q;
}

// The reciprocal is cut to three decimals: 3000 / 3 becomes 3000 × 333 / 1000 = 999. A zero b
// makes it infinite, which Multiply rejects with std::overflow_error.
BigInteger NumberUtility::Division(const BigInteger& a, float b) { return Multiply(a, 1.0f / b); }

// Map(10, 20, 15) is 0.5; a and b must differ.
float NumberUtility::Map(float a, float b, float t) { return (t - a) / (b - a); }

double NumberUtility::ConvertToUnixTimestamp(std::chrono::system_clock::time_point dt) {
    // Floor in whole seconds before going to double, so 0.9999999 s never rounds up to the next one.
    return static_cast<double>(std::chrono::floor<std::chrono::seconds>(dt).time_since_epoch().count());
}

}  // namespace game
