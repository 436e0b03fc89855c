/*
 * Pins down how JSON values are read and the exact wording of each refusal. It starts with the
 * rule for whole numbers, moves on to reads that carry a file and key path, then to object members
 * with fallbacks, and ends with prefab fields, which use the same reader. Cases sit in tables, and
 * the error text is compared in full, so rewording a message breaks these tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonValues.h"
#include "engine/scene/Node.h"
#include "engine/scene/PrefabError.h"
#include "engine/scene/PrefabFields.h"

using namespace engine;
using nlohmann::json;

namespace {

// Turns a refusal into its message. Without an exception the result is empty, so a read that
// wrongly succeeds shows up as a text mismatch. Exceptions of other kinds pass through and fail
// the test.
std::string ErrorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(JsonValuesTest, OneWholeNumberRule) {
    struct Case {
        const char* text;
        std::optional<int64_t> whole;
    };
    // The value counts, not the spelling: 3.0 is whole and 2.5 is not. 9007199254740992 is 2 to
    // the power 53, which a double holds exactly. 18446744073709551615 is a whole number but does
    // not fit int64_t, so it is refused like 1e300. Strings, booleans and null are not converted.
    for (const Case& c : {Case{"3", 3},
                          {"-2", -2},
                          {"3.0", 3},
                          {"-0.0", 0},
                          {"9007199254740992.0", 9007199254740992},
                          {"2.5", std::nullopt},
                          {"1e300", std::nullopt},
                          {"18446744073709551615", std::nullopt},
                          {"\"3\"", std::nullopt},
                          {"true", std::nullopt},
                          {"null", std::nullopt}})
        EXPECT_EQ(JsonValues::WholeNumber(json::parse(c.text)), c.whole) << c.text;
}

// Every read names the file and the path of keys and indices down to the value.
TEST(JsonValuesTest, ErrorsNameTheFileAndThePath) {
    // Keys are joined by dots and list positions, counted from 0, go in brackets, giving a.b[2].
    const JsonPath at = JsonPath("save.json").Key("a").Key("b").Index(2);
    struct Case {
        const char* value;
        std::function<void(const json&)> read;
        const char* message;
    };
    // Limits appear in the message only when the caller passes them: 40 against 0 to 31 names the
    // range, while 3000000000, too big for an int, does not. 1e39 is a valid double but lies above
    // the largest float, about 3.4e38.
    const Case cases[] = {
        {"2.5", [&](const json& v) { JsonValues::ReadInt(v, at); }, "expected an integer, got 2.5"},
        {"\"7\"", [&](const json& v) { JsonValues::ReadInt(v, at); }, "expected an integer, got string"},
        {"40", [&](const json& v) { JsonValues::ReadInt(v, at, 0, 31); }, "integer out of range (0 to 31)"},
        {"3000000000", [&](const json& v) { JsonValues::ReadInt(v, at); }, "integer out of range"},
        {"1e39", [&](const json& v) { JsonValues::ReadFloat(v, at); }, "number out of range"},
        {"[]", [&](const json& v) { JsonValues::ReadFloat(v, at); }, "expected a number, got array"},
        {"1", [&](const json& v) { JsonValues::ReadBool(v, at); }, "expected true or false, got 1"},
        {"null", [&](const json& v) { JsonValues::ReadString(v, at); }, "expected a string, got null"},
        {"[1, 2]", [&](const json& v) { JsonValues::ReadVector3(v, at); }, "expected an array of 3 numbers"},
        {"[1, 2]", [&](const json& v) { JsonValues::ReadColor(v, at); },
         "expected an array of 3 to 4 numbers"},
        {"\"#12345\"", [&](const json& v) { JsonValues::ReadColor(v, at); },
         "expected a colour like \"#ff8a3d\", got \"#12345\""},
        {"5", [&](const json& v) { JsonValues::RequireObject(v, at); }, "expected an object, got 5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf([&] { c.read(json::parse(c.value)); }),
                  std::string("save.json: key 'a.b[2]': ") + c.message)
            << c.value;
    // An element of a list names its own index.
    EXPECT_EQ(ErrorOf([&] { JsonValues::ReadVector3(json::parse(R"([1, "x", 3])"), at); }),
              "save.json: key 'a.b[2][1]': expected a number, got string");
    // No file and no path: just the reason.
    EXPECT_EQ(ErrorOf([] { JsonValues::ReadInt(json(2.5), JsonPath()); }), "expected an integer, got 2.5");
}

TEST(JsonValuesTest, MembersFallBackWhenMissingAndReadByTheSameRules) {
    const json j = json::parse(R"({"n": 4.0, "s": "x", "c": "#ff000080", "v": [1, 2, 3]})");
    // 4.0 is accepted as the integer 4, the same rule as for direct reads.
    EXPECT_EQ(JsonValues::Integer(j, "n", 0, 0, 10), 4);
    // A missing key gives the fallback, here 7, without an error.
    EXPECT_EQ(JsonValues::Integer(j, "missing", 7, 0, 10), 7);
    EXPECT_EQ(JsonValues::Text(j, "s", ""), "x");
    EXPECT_EQ(JsonValues::Vector3(j, "v", {}), glm::vec3(1, 2, 3));
    // The last two of the eight digits are alpha: hex 80 is 128, so about 0.502.
    EXPECT_NEAR(JsonValues::Color(j, "c", {}).a, 128.0f / 255, 1e-6f);
    // A member that is present but out of range is an error and does not fall back to the default.
    EXPECT_EQ(ErrorOf([&] { JsonValues::Integer(j, "n", 0, 0, 3); }),
              "key 'n': integer out of range (0 to 3)");
}

// Prefab fields are one more client of the reader: the same rule and the same path, list elements
// included (a huge element used to wrap around silently).
TEST(JsonValuesTest, PrefabFieldsReadThroughTheSharedReader) {
    Node root("Root");
    // The only child, so Lid in the nodes list can be found and Nowhere cannot.
    root.CreateChild("Lid");
    const json fields = json::parse(
        R"({"count": 3.0, "ratio": 2, "counts": [1, 2.0, 2.5], "huge": [1, 1e12], "nodes": ["Lid", "Nowhere"]})");
    // The file name given here opens each message, followed by the path below the fields key.
    PrefabFields binder(&fields, root, "P.json");
    int count = 0;
    float ratio = 0;
    // The type of the bound variable picks the rule: 3.0 fits an int, and the integer 2 fits a
    // float.
    binder.Bind("count", count);
    binder.Bind("ratio", ratio);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(ratio, 2.0f);
    std::vector<int> list;
    std::vector<Node*> nodes;
    struct Case {
        std::function<void()> bind;
        const char* message;
    };
    // The first two lists begin with good elements, so the index in the message has to be that of
    // the bad one: 2.5 at position 2, and 1e12, whole but too large for an int, at position 1.
    for (const Case& c :
         {Case{[&] { binder.Bind("counts", list); },
               "P.json: key 'fields.counts[2]': expected an integer, got 2.5"},
          {[&] { binder.Bind("huge", list); }, "P.json: key 'fields.huge[1]': integer out of range"},
          {[&] { binder.Bind("nodes", nodes); }, "P.json: key 'fields.nodes[1]': missing node \"Nowhere\""},
          {[&] { binder.Bind("ratio", list); }, "P.json: key 'fields.ratio': expected an array, got 2"}}) {
        try {
            c.bind();
            // Reached only when the bind did not throw, so a silently accepted value fails the
            // test.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const PrefabError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // Two of the refused lists held valid numbers before the bad one, so elements must not reach
    // the field until the whole list has been read.
    EXPECT_TRUE(list.empty());  // a refused list leaves the field as it was
}

}  // namespace
