#include <gtest/gtest.h>

#include <any>
#include <string>

#include "engine/core/ReferencePool.h"

using namespace engine;

namespace {

struct Record final : PooledRecord<Record> {
    int count = 7;
    std::string name = "fresh";
    std::any userData;
    float* target = nullptr;
};

// A record back from the pool is a fresh one: every member at its default, not just the ones a
// hand-written Clear remembered.
TEST(ReferencePoolTest, AReleasedRecordComesBackFresh) {
    ReferencePool pool;
    float value = 0;
    Record* r = pool.Acquire<Record>();
    r->count = 42;
    r->name = "used";
    r->userData = std::string("payload");
    r->target = &value;
    pool.Release(r);
    EXPECT_EQ(pool.FreeCount(), 1);
    Record* again = pool.Acquire<Record>();
    EXPECT_EQ(again, r);  // reused, not made anew
    EXPECT_EQ(pool.CreatedCount(), 1);
    EXPECT_EQ(again->count, 7);
    EXPECT_EQ(again->name, "fresh");
    EXPECT_FALSE(again->userData.has_value());
    EXPECT_EQ(again->target, nullptr);
    pool.Release(again);
}

}  // namespace
