#include "app/bot/GarageBot.h"

#include <any>
#include <string>

#include "game/data/numbers/BigInteger.h"
#include "game/garage/common/GarageWindows.h"
#include "game/garage/earnings/OfflineEarningsForm.h"
#include "game/garage/progression/CarUnlockedForm.h"
#include "game/garage/progression/LevelUpForm.h"
#include "game/runtime/ui/UIConfig.h"
#include "tests/game/garage/GarageFixture.h"

using namespace game;
using namespace garage_test;

namespace {

class GarageBotTest : public GarageFixture {};

// What a window needs to open as the game opens it.
std::any OpeningOf(int type) {
    switch (type) {
        case FormType::CarUnlockedForm:
            return CarUnlockedForm::FormParameter{3};
        case FormType::LevelUpForm:
            return LevelUpForm::OpenParameter{2};
        case FormType::OfflineEarningsForm:
            return OfflineEarningsForm::OpenParameter{BigInteger(500)};
        default:
            return {};
    }
}

}  // namespace

// Each window the garage declares, opened over a garage the bot plays, is dealt with and closed
// as a player would, so a new window cannot leave a long bot run stuck in front of it.
TEST_F(GarageBotTest, TheBotClosesEveryWindowTheGarageDeclares) {
    auto save = Slots({2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    save["maxUnlockCarLevel"] = 3;
    save["coinCount"] = "100000";
    Launch(save);
    for (int type : kGarageWindows) {
        std::string name;
        int depth = 0;
        UIConfig::GetUiAssetNameAndDepth(type, name, depth);
        SCOPED_TRACE(name);
        UIUtility::OpenForm(type, {}, OpeningOf(type));
        engine->RunFor(1.0f);
        ASSERT_TRUE(UIUtility::IsFormOpened(type));
        // A fresh bot each time, far from its own shop and wheel visits.
        app::GarageBot bot(*engine, 1.0e6f);
        for (int i = 0; i < 60 * 30 && UIUtility::IsFormOpenedOrOpening(type); ++i) {
            bot.Update(1.0f / 60);
            engine->Frame(1.0f / 60);
        }
        EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(type)) << "the bot left it open";
        EXPECT_GT(bot.Actions(), 0);
        engine->RunFor(3.0f);  // rewards land, windows queued behind it open
        for (int other : kGarageWindows)
            if (UIUtility::IsFormOpened(other)) UIUtility::CloseForm(other);
        engine->RunFor(1.0f);
    }
}
