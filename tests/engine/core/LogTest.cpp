/*
 * Logs two messages with the sink emptied, captures stderr and parses the stamps back out,
 * checking the level words, the order and that the milliseconds never decrease.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "engine/core/Log.h"

using namespace engine;

namespace {

// Lines on stderr carry the milliseconds since start, so start-up time can be read off them.
TEST(LogTest, StderrLinesCarryTheTimeSinceStart) {
    Log::SetSink({});
    testing::internal::CaptureStderr();
    Log::Info("first");
    Log::Warning("second");
    const std::string out = testing::internal::GetCapturedStderr();
    const std::regex line(R"(\[ *([0-9]+\.[0-9]) ms\] (info|warning): (first|second)\n)");
    auto it = std::sregex_iterator(out.begin(), out.end(), line);
    // No match means the line format changed, so the captured text is printed and the test stops
    // before the iterator is dereferenced.
    ASSERT_NE(it, std::sregex_iterator()) << out;
    const double firstMs = std::strtod((*it)[1].str().c_str(), nullptr);
    EXPECT_EQ((*it)[2].str(), "info");
    ++it;
    ASSERT_NE(it, std::sregex_iterator()) << out;
    EXPECT_EQ((*it)[2].str(), "warning");
    EXPECT_GE(std::strtod((*it)[1].str().c_str(), nullptr), firstMs) << "stamps never go back";
    EXPECT_GT(firstMs, 0.0);
}

}  // namespace
