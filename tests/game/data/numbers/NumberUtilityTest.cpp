/*
 * Checks the helpers that parse decimal text, shorten numbers to unit text, scale, divide, map and
 * make Unix seconds. Unit text depends on UnitTable, which is static state: the fixture fills it
 * before a test body runs, and some tests parse another sheet over it before they call
 * ToUnitString. List-driven tests use EXPECT checks that print the input, so one failed row does
 * not stop the rows after it. The big-integer and int overloads of ToUnitString differ in
 * rounding, in the treatment of exactly one thousand and past the last unit, so their expectations
 * must not be merged.
 */
#include "game/data/numbers/NumberUtility.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "game/data/tables/TableTestData.h"
#include "game/data/tables/UnitTable.h"
#include "game/runtime/systems/GameLogicException.h"

namespace game {
namespace {

class NumberUtilityTest : public ::testing::Test {
protected:
    // Units of ids 0, 1 and 2: nothing, K and M.
    void SetUp() override {
        // Row 0 has an empty unit cell, so numbers below one thousand show no suffix. Each further
        // id stands for another factor of 1000.
        UnitTable::Parse(test::CompileSheet("Unit", "Id:int,Unit:string\n0,\n1,K\n2,M\n"));
    }
    // A sheet with only a header leaves the static table without rows, so units from one test
    // cannot reach the next.
    void TearDown() override { UnitTable::Parse(test::CompileSheet("Unit", "Id:int,Unit:string\n")); }

    static BigInteger Big(const char* text) { return NumberUtility::ToBigInteger(text); }
};

TEST_F(NumberUtilityTest, ParsesDecimalTextWithSignAndWhiteSpace) {
    struct Case {
        const char* text;
        const char* value;
    };
    // Only the first element names Case; that fixes the list's type, and the later braces convert
    // to it.
    for (auto [text, value] :
         {Case{"0", "0"},
          {" 42 ", "42"},
          {"\t-17\n", "-17"},
          {"+5", "5"},
          {"007", "7"},
          {"1234567890123456789012345678901234567890", "1234567890123456789012345678901234567890"},
          {"-1000000000000000000", "-1000000000000000000"}}) {
        EXPECT_EQ(NumberUtility::ToBigInteger(text).str(), value) << text;
    }
}

TEST_F(NumberUtilityTest, RejectsTextThatIsNotAWholeNumber) {
    // Signs alone, doubled signs, inner spaces, hex, exponents and trailing letters are refused as
    // a whole; no valid prefix such as the 12 of "12a" is accepted.
    for (const char* text : {"", " ", "4.2", "-", "+", "0x10", "1 2", "abc", "1e5", "--1", "12a"}) {
        try {
            NumberUtility::ToBigInteger(text);
            ADD_FAILURE() << "accepted \"" << text << "\"";
        } catch (const std::invalid_argument& e) {
            // The message ends with the rejected text unchanged, so the comparison also proves
            // that the input is reported untrimmed.
            EXPECT_EQ(std::string(e.what()), std::string("无法parse string 到 big integer: ") + text);
        }
        // The predicate has to agree with the parser, because callers may use it to test text
        // without catching an exception.
        EXPECT_FALSE(NumberUtility::IsBigIntegerText(text)) << text;
    }
}

TEST_F(NumberUtilityTest, UnitStringOfBigNumbersTruncatesToTwoDecimals) {
    struct Case {
        const char* value;
        const char* shown;
    };
    // Digits past the second decimal are cut and trailing zeros dropped: 1005 is 1.005K, cut to
    // 1.00 and shown as 1K, while 12999 gives 12.99K. Cutting also keeps 999999 at 999.99K instead
    // of reaching 1000K.
    for (auto [value, shown] : {Case{"0", "0"},
                                {"7", "7"},
                                {"999", "999"},
                                {"1000", "1K"},
                                {"1005", "1K"},
                                {"1050", "1.05K"},
                                {"1500", "1.5K"},
                                {"1234", "1.23K"},
                                {"12999", "12.99K"},
                                {"100000", "100K"},
                                {"100001", "100K"},
                                {"100010", "100.01K"},
                                {"999999", "999.99K"},
                                {"1234567", "1.23M"},
                                {"999999999", "999.99M"}}) {
        EXPECT_EQ(NumberUtility::ToUnitString(Big(value)), shown) << value;
    }
}

TEST_F(NumberUtilityTest, UnitStringOfBigNumbersBeyondTheUnitsStaysInTheLastUnit) {
    struct Case {
        const char* value;
        const char* shown;
    };
    // With M as the last row the number before the unit simply grows: 98765432109876 is
    // 98765432.109876M, cut to 98765432.10 and shown as 98765432.1M. The sign is kept in front.
    for (auto [value, shown] : {Case{"1000000000", "1000M"},
                                {"1234567890", "1234.56M"},
                                {"98765432109876", "98765432.1M"},
                                {"-1200000000", "-1200M"}}) {
        EXPECT_EQ(NumberUtility::ToUnitString(Big(value)), shown) << value;
    }
}

TEST_F(NumberUtilityTest, UnitStringOfTheLongestBalanceUsesTheShippedLastUnit) {
    // The shipped units end at 10^246; a balance may hold 300 digits.
    std::string sheet = "Id:int,Unit:string\n0,\n";
    // Id n stands for 10^(3n), so id 82 is the unit for 10^246.
    for (int id = 1; id <= 82; ++id) sheet += std::to_string(id) + ",u" + std::to_string(id) + "\n";
    UnitTable::Parse(test::CompileSheet("Unit", sheet));
    // A 1 with 248 zeros is 10^248, which is 100 times 10^246.
    EXPECT_EQ(NumberUtility::ToUnitString(Big(("1" + std::string(248, '0')).c_str())), "100u82");
    EXPECT_EQ(NumberUtility::ToUnitString(Big(("25" + std::string(248, '0')).c_str())), "2500u82");
    // The largest value is expected to be all nines: the 246 lowest digits fall behind the point,
    // two of them are shown, and the remaining MaxDigits - 246 nines stand in front.
    const std::string longest = NumberUtility::ToUnitString(NumberUtility::Largest());
    EXPECT_EQ(longest, std::string(NumberUtility::MaxDigits - 246, '9') + ".99u82");
}

TEST_F(NumberUtilityTest, UnitStringOfBigNumbersWithoutUnitsFails) {
    // Even 5, which needs no suffix, looks up row 0, so an empty table raises the lookup error
    // instead of printing a bare number.
    UnitTable::Parse(test::CompileSheet("Unit", "Id:int,Unit:string\n"));
    try {
        NumberUtility::ToUnitString(Big("5"));
        ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "UnitTable 中 没有key: 0");
    }
}

TEST_F(NumberUtilityTest, UnitStringOfIntsRoundsAndKeepsOneThousandInTheLowerUnit) {
    struct Case {
        int value;
        const char* shown;
    };
    // This overload rounds: 1005 is 1.005K and becomes 1.01K, where the big-integer one shows 1K.
    // It moves to the next unit only above one thousand, so 1000 stays 1000 and 1000000 stays
    // 1000K, but 1000001 is 1M.
    for (auto [value, shown] : {Case{0, "0"},
                                {5, "5"},
                                {999, "999"},
                                {1000, "1000"},
                                {1001, "1K"},
                                {1005, "1.01K"},
                                {1499, "1.5K"},
                                {1990, "1.99K"},
                                {999999, "1000K"},
                                {1000000, "1000K"},
                                {1000001, "1M"},
                                {1234567, "1.23M"},
                                {1000000000, "1000M"}}) {
        EXPECT_EQ(NumberUtility::ToUnitString(value), shown) << value;
    }
}

TEST_F(NumberUtilityTest, UnitStringOfIntsUsesTheUnitOfRowZero) {
    // Giving row 0 a visible unit proves that the suffix is read from the table for small values
    // too, zero included.
    UnitTable::Parse(test::CompileSheet("Unit", "Id:int,Unit:string\n0,x\n1,K\n"));
    EXPECT_EQ(NumberUtility::ToUnitString(0), "0x");
}

TEST_F(NumberUtilityTest, UnitStringOfIntsBeyondTheUnitsFails) {
    try {
        // The largest int is about 2147M, more than one thousand of the last unit. The int
        // overload then needs a row that does not exist and throws, whereas the big-integer
        // overload would stay in M.
        NumberUtility::ToUnitString(std::numeric_limits<int>::max());
        ADD_FAILURE() << "no error";
    } catch (const GameLogicException& e) {
        EXPECT_STREQ(e.what(), "你可能来到了宇宙的尽头");
    }
}

TEST_F(NumberUtilityTest, MultiplyUsesThreeDecimalsAndRoundsHalfUp) {
    struct Case {
        const char* a;
        float b;
        const char* product;
    };
    // The factor is taken in thousandths and the product rounded at the half: 10 x 0.15 is 1.5 and
    // gives 2, 10 x 0.14 is 1.4 and gives 1. The 30-digit row shows that the big operand never
    // passes through a float, which would lose its low digits.
    for (auto [a, b, product] : {Case{"10", 0.15f, "2"},
                                 {"10", 0.14f, "1"},
                                 {"7", 3.0f, "21"},
                                 {"1000", 0.3333f, "333"},
                                 {"3", 0.5f, "2"},
                                 {"0", 12.5f, "0"},
                                 {"123456789012345678901234567890", 2.0f, "246913578024691357802469135780"},
                                 {"100", 1.0f, "100"}}) {
        EXPECT_EQ(NumberUtility::Multiply(Big(a), b).str(), product) << a << " x " << b;
    }
}

TEST_F(NumberUtilityTest, DivisionByAFloatIsMultiplicationByItsInverse) {
    EXPECT_EQ(NumberUtility::Division(Big("7"), 2.0f).str(), "4");
    // The inverse of 3 is kept as 0.333, so the product is 99.9 and only the rounding brings it
    // back to 100.
    EXPECT_EQ(NumberUtility::Division(Big("300"), 3.0f).str(), "100");
    // Dividing by zero makes the inverse infinite. Neither infinity nor NaN has a value in
    // thousandths, so both end in overflow_error.
    EXPECT_THROW(NumberUtility::Division(Big("7"), 0.0f), std::overflow_error);
    EXPECT_THROW(NumberUtility::Multiply(Big("7"), std::numeric_limits<float>::quiet_NaN()),
                 std::overflow_error);
}

TEST_F(NumberUtilityTest, DivisionOfBigNumbersKeepsThreeTruncatedDecimals) {
    EXPECT_FLOAT_EQ(NumberUtility::Division(Big("1"), Big("3")), 0.333f);
    // Two thirds is cut to 0.666, not rounded to 0.667.
    EXPECT_FLOAT_EQ(NumberUtility::Division(Big("2"), Big("3")), 0.666f);
    EXPECT_FLOAT_EQ(NumberUtility::Division(Big("5"), Big("2")), 2.5f);
    EXPECT_FLOAT_EQ(NumberUtility::Division(Big("0"), Big("9")), 0.0f);
    EXPECT_THROW(NumberUtility::Division(Big("1"), Big("0")), std::exception);
}

TEST_F(NumberUtilityTest, MapIsNotClamped) {
    EXPECT_FLOAT_EQ(NumberUtility::Map(0, 10, 5), 0.5f);
    EXPECT_FLOAT_EQ(NumberUtility::Map(0, 10, 15), 1.5f);
    // The arguments are minimum, maximum and value: (5 - 10) / (20 - 10) is -0.5, so a caller that
    // needs 0 to 1 must clamp the result itself.
    EXPECT_FLOAT_EQ(NumberUtility::Map(10, 20, 5), -0.5f);
}

TEST_F(NumberUtilityTest, UnixTimestampIsWholeSecondsRoundedDown) {
    using namespace std::chrono;
    const system_clock::time_point epoch{};
    EXPECT_EQ(NumberUtility::ConvertToUnixTimestamp(epoch), 0.0);
    EXPECT_EQ(NumberUtility::ConvertToUnixTimestamp(epoch + milliseconds(1999)), 1.0);
    EXPECT_EQ(NumberUtility::ConvertToUnixTimestamp(epoch + nanoseconds(1577836800999999999LL)),
              1577836800.0);
    // Half a second before the epoch is -1, because the result is rounded towards the past; plain
    // truncation would give 0.
    EXPECT_EQ(NumberUtility::ConvertToUnixTimestamp(epoch - milliseconds(500)), -1.0);
    const auto newYear2020 = sys_days{year{2020} / January / 1};
    EXPECT_EQ(NumberUtility::ConvertToUnixTimestamp(newYear2020), 1577836800.0);
}

}  // namespace
}  // namespace game
