/*
 * Exercises an object pool, a dictionary that is saved as two lists, and a counter of quick
 * clicks. The pool tests number their objects in order of creation, so an expected value or log
 * entry points at one exact object. The dictionary tests move data between the map and its public
 * lists through the two serialisation hooks. Click times are passed in as plain numbers, so no
 * clock or frame takes part.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/runtime/common/MultiClickInvoker.h"
#include "game/runtime/common/SerializableDictionary.h"
#include "game/runtime/common/SimpleObjectPool.h"

using namespace game;

namespace {

// The factory returns ++made, and the callbacks write the object's number into log. Both are
// declared before pool because its lambdas reach them through this, and members are destroyed in
// reverse order.
struct PoolFixture : ::testing::Test {
    int made = 0;
    std::vector<std::string> log;
    SimpleObjectPool<int> pool{[this] { return ++made; },
                               [this](int& o) { log.push_back("get " + std::to_string(o)); },
                               [this](int& o) { log.push_back("release " + std::to_string(o)); },
                               [this](int& o) { log.push_back("dispose " + std::to_string(o)); }};
};

}  // namespace

// The free objects form a stack: after releasing 1 and then 2, Spawn returns 2, then 1. With
// nothing left to reuse, the third Spawn calls the factory and gets 3.
TEST_F(PoolFixture, TheLastReleasedIsTheFirstReused) {
    const int a = pool.Spawn();
    const int b = pool.Spawn();
    pool.Release(a);
    pool.Release(b);
    EXPECT_EQ(pool.Spawn(), b);
    EXPECT_EQ(pool.Spawn(), a);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(pool.Spawn(), 3);
    EXPECT_EQ(pool.ObtainedCount(), 3);
}

TEST_F(PoolFixture, ReleaseAllParksEveryObtainedObject) {
    pool.Spawn();
    pool.Spawn();
    // Drops what the two spawns logged, so the comparison sees the releases alone.
    log.clear();
    pool.ReleaseAllObtainedObjects();
    EXPECT_EQ(log, (std::vector<std::string>{"release 1", "release 2"}));
    EXPECT_EQ(pool.ObtainedCount(), 0);
    EXPECT_EQ(pool.FreeCount(), 2);
}

TEST(SimpleObjectPoolTest, ACallbackMaySpawnWhileAllAreReleased) {
    int made = 0;
    SimpleObjectPool<int>* self = nullptr;
    SimpleObjectPool<int> pool{[&] { return ++made; },
                               {},
                               [&](int& o) {
                                   if (o == 1) self->Spawn();  // a release that hands out another
                               }};
    // The callback reaches the pool through this pointer, so it must be set before the first
    // release.
    self = &pool;
    pool.Spawn();
    pool.Spawn();
    pool.ReleaseAllObtainedObjects();
    // Releasing 1 makes the callback spawn object 3, while 1 and 2 both end up free. The release
    // must therefore cover the objects handed out at its start and not the newcomer.
    EXPECT_EQ(pool.ObtainedCount(), 1) << "the one spawned meanwhile stays handed out";
    EXPECT_EQ(pool.FreeCount(), 2);
}

// Release does not look for the object in the free list, so one object counts as two free ones.
// Releasing once per Spawn is up to the caller.
TEST_F(PoolFixture, ReleasingTwiceListsTheObjectTwice) {
    const int a = pool.Spawn();
    pool.Release(a);
    pool.Release(a);
    EXPECT_EQ(pool.FreeCount(), 2);
}

TEST_F(PoolFixture, DisposeDestroysFreeThenObtainedAndEmptiesThePool) {
    const int a = pool.Spawn();
    pool.Spawn();
    pool.Release(a);
    log.clear();
    pool.Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"dispose 1", "dispose 2"}));
    EXPECT_EQ(pool.FreeCount() + pool.ObtainedCount(), 0);
    pool.Dispose();
    EXPECT_EQ(log.size(), 2u) << "nothing is destroyed twice";
}

TEST(SimpleObjectPoolTest, OptionalCallbacksMayBeAbsent) {
    SimpleObjectPool<int> pool([] { return 7; });
    const int o = pool.Spawn();
    pool.Release(o);
    pool.ReleaseAllObtainedObjects();
    pool.Dispose();
    // The factory is the one mandatory callback, and a null one is refused at construction.
    EXPECT_THROW(SimpleObjectPool<int>(nullptr), std::invalid_argument);
}

TEST(SerializableDictionaryTest, ListsAreRefilledBeforeSerialisation) {
    SerializableDictionary<int, int> d;
    d.Add(3, 30);
    d.Add(1, 10);
    d.keyList = {99};  // stale lists are replaced, not appended to
    d.OnBeforeSerialize();
    // The lists come out in key order, 1 before 3, although 3 was added first. Position i in both
    // lists belongs to the same entry.
    EXPECT_EQ(d.keyList, (std::vector<int>{1, 3}));
    EXPECT_EQ(d.valueList, (std::vector<int>{10, 30}));
}

TEST(SerializableDictionaryTest, DeserialisationRebuildsTheMapOrFails) {
    SerializableDictionary<int, int> d;
    d.keyList = {1, 2};
    d.valueList = {5, 6};
    d.OnAfterDeserialize();
    EXPECT_EQ(d.Count(), 2);
    int v = 0;
    EXPECT_TRUE(d.TryGetValue(2, v));
    EXPECT_EQ(v, 6);
    EXPECT_FALSE(d.TryGetValue(3, v));

    // Lists of different length cannot be paired up, which is a format error; a repeated key fails
    // with the same exception type as Add.
    SerializableDictionary<int, int> uneven;
    uneven.keyList = {1, 2};
    uneven.valueList = {5};
    EXPECT_THROW(uneven.OnAfterDeserialize(), SerializationException);

    SerializableDictionary<int, int> repeated;
    repeated.keyList = {1, 1};
    repeated.valueList = {5, 6};
    EXPECT_THROW(repeated.OnAfterDeserialize(), std::invalid_argument);
}

TEST(SerializableDictionaryTest, MapOperations) {
    SerializableDictionary<std::string, int> d;
    d["a"] = 1;
    d["a"] += 2;
    EXPECT_TRUE(d.ContainsKey("a"));
    EXPECT_EQ(d["a"], 3);
    EXPECT_THROW(d.Add("a", 0), std::invalid_argument);
    EXPECT_TRUE(d.Remove("a"));
    EXPECT_FALSE(d.Remove("a"));
    EXPECT_EQ(d.Count(), 0);
}

TEST(MultiClickInvokerTest, QuickSeriesFireAndLateClicksEndTheSeries) {
    struct Case {
        const char* name;
        std::vector<float> clicks;
        int fired;
    };
    const Case cases[] = {
        {"two clicks 0.05 s apart fire once", {1.0f, 1.05f}, 1},
        {"two clicks 0.3 s apart do not fire", {1.0f, 1.3f}, 0},
        {"a late click resets: the quick pair after it does not fire", {1.0f, 1.5f, 1.55f}, 0},
        {"a third quick click then fires", {1.0f, 1.5f, 1.55f, 1.6f}, 1},
        {"four quick clicks fire twice", {1.0f, 1.05f, 1.1f, 1.15f}, 2},
        {"a single click does nothing", {1.0f}, 0},
    };
    for (const Case& c : cases) {
        engine::Node node;
        auto& invoker = node.Attach<MultiClickInvoker>(node);
        int fired = 0;
        invoker.onClick = [&] { ++fired; };
        for (float t : c.clicks) invoker.Click(t);
        EXPECT_EQ(fired, c.fired) << c.name;
        // The time is stored for a late click too, since the next gap is measured from it.
        EXPECT_FLOAT_EQ(invoker.lastClickTime, c.clicks.back()) << c.name;
    }
}

TEST(MultiClickInvokerTest, ThreeClickSeries) {
    engine::Node node;
    auto& invoker = node.Attach<MultiClickInvoker>(node);
    invoker.validClickTimes = 3;
    invoker.validClickInterval = 0.2f;
    int fired = 0;
    invoker.onClick = [&] { ++fired; };
    for (float t : {0.0f, 0.1f}) invoker.Click(t);
    EXPECT_EQ(fired, 0);
    // The gaps are 0.1 and 0.15, both under 0.2, though the whole series lasts 0.25: the limit
    // applies between neighbouring clicks.
    invoker.Click(0.25f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(invoker.clickCount, 0);
}
