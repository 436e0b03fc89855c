/*
 * Builds small prefab documents, one component apiece with 2.5 where a whole number belongs, and
 * expects the instantiator to throw a PrefabError for each. The message has to carry the prefab
 * path, the quoted key and the value, and the parent node must end up with no children. Component
 * types are registered before the first document is instantiated.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/PrefabError.h"
#include "engine/scene/PrefabInstantiator.h"
#include "game/flow/procedures/ProcedureMerge.h"
#include "game/garage/rewards/RewardPrefabTypes.h"
#include "game/race_flow/hud/ComboShow.h"
#include "game/race_flow/results/RankEntry.h"
#include "game/runtime/ui/UIPrefabRegistry.h"

using namespace game;

// The game's own prefab components read their values by the whole-number rule: 2.5 where a whole
// number belongs is refused with the prefab and the key, never cut down to 2.
TEST(PrefabComponentValuesTest, AFractionWhereAWholeNumberBelongsNamesThePrefabAndTheKey) {
    engine::Engine engine;
    UIPrefabRegistry::RegisterAll();
    RegisterRewardPrefabTypes();
    ComboShow::Register();
    RankEntry::Register();
    ProcedureMerge::RegisterPrefabTypes();
    struct Case {
        const char* component;
        const char* key;
    };
    // The key is the full path the message must quote, with indexes from zero: in [5, 2.5] the
    // entry 5 is fine, so the error points at diamondRewardCounts[1].
    const Case cases[] = {
        {R"({"type": "MultiClickInvoker", "validClickTimes": 2.5})", "validClickTimes"},
        {R"({"type": "LuckyWheelForm", "giftBoxAmount": 2.5})", "giftBoxAmount"},
        {R"({"type": "LuckyWheelForm", "diamondRewardCounts": [5, 2.5]})", "diamondRewardCounts[1]"},
        {R"({"type": "RankEntry", "placeTextFontSizes": [40, 2.5]})", "placeTextFontSizes[1]"},
        {R"({"type": "ComboShow", "bloodStainConfigs": [{"specificCombo": 2.5}]})",
         "bloodStainConfigs[0].specificCombo"},
        {R"({"type": "MergeController", "slotTemplate": {},
             "layoutConfigs": [{"maxSlotCount": 4, "rowCount": 2.5, "columnCount": 2}]})",
         "layoutConfigs[0].rowCount"},
    };
    for (const Case& c : cases) {
        const nlohmann::json document = {{"name", "Root"},
                                         {"components", {nlohmann::json::parse(c.component)}}};
        // A fresh parent for each case, so the child count below speaks for that case alone.
        engine::Node parent("parent");
        try {
            engine::PrefabInstantiator::Instantiate(document, "UI/Test.json", parent);
            // Reached only when nothing was thrown; it records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << c.component << ": accepted";
        } catch (const engine::PrefabError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("UI/Test.json"), std::string::npos) << message;
            // The quotes make the match exact: 'rowCount' without its layoutConfigs[0] prefix
            // would not do.
            EXPECT_NE(message.find(std::string("'") + c.key + "'"), std::string::npos) << message;
            EXPECT_NE(message.find("2.5"), std::string::npos) << message;
        }
        EXPECT_EQ(parent.ChildCount(), 0) << c.component << ": nothing is left behind";
    }
}
