#include "app/bot/BotHands.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include "../game/HeadlessGame.h"
#include "engine/fsm/ProcedureManager.h"
#include "game/data/save/LocalDate.h"
#include "game/flow/procedures/ProcedureMerge.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"

using app::BotHands;
using game::FormType;
using game::UIUtility;

namespace {

class BotHandsTest : public gametest::HeadlessGame {
protected:
    // A player past the guide who has seen today's calendar, in the garage.
    void SetUp() override {
        HeadlessGame::SetUp();
        std::ofstream(dataDir / "save.config")
            << R"({"raceLevel": 3, "maxUnlockCarLevel": 3, "currentSelectedCarLevel": 3, "playerLevel": 2,)"
            << R"( "guideStep": 9, "dailyRewardShownDate": ")" << game::FormatDate(game::TodayLocal())
            << R"("})";
        Launch(5);
        ASSERT_TRUE(RunUntil(
            [this] {
                auto* garage = engine->Procedures().Get<game::ProcedureMerge>();
                return garage && engine->Procedures().IsCurrent<game::ProcedureMerge>() &&
                       garage->IsEntered() && BotHands::MayTap(*engine);
            },
            30));
    }
};

}  // namespace

// One tap a frame between both bots, and none while the screen changes: a tap on the wheel as the
// race's fade began once spun the wheel during the race's load.
TEST_F(BotHandsTest, OneTapAFrameAndNoneWhileTheScreenChanges) {
    BotHands::Tapped(*engine);
    EXPECT_FALSE(BotHands::MayTap(*engine)) << "a second tap in the same frame";
    Frame();
    EXPECT_TRUE(BotHands::MayTap(*engine));

    UIUtility::ShowBlackMask(0.3f);
    Frame();
    EXPECT_TRUE(BotHands::TransitionRuns(*engine)) << "the black mask fades";
    EXPECT_FALSE(BotHands::MayTap(*engine));
    ASSERT_TRUE(RunUntil([this] { return !BotHands::TransitionRuns(*engine); }, 5));
    UIUtility::HideBlackMask(0);
    ASSERT_TRUE(RunUntil([this] { return BotHands::MayTap(*engine); }, 5));

    UIUtility::OpenForm(FormType::LuckyWheelForm);
    EXPECT_TRUE(BotHands::TransitionRuns(*engine)) << "a window is being opened";
    ASSERT_TRUE(RunUntil([this] { return UIUtility::IsFormOpened(FormType::LuckyWheelForm); }, 5));
    EXPECT_TRUE(RunUntil([this] { return BotHands::MayTap(*engine); }, 5));
    // Headless, no advertisement page ever covers the screen.
    EXPECT_FALSE(BotHands::HandleAdPage(*engine));
}
