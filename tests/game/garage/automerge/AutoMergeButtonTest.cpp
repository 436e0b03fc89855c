#include "../GarageFixture.h"

#include "game/garage/automerge/AutoMergeButton.h"
#include "game/garage/common/GarageAds.h"

using namespace game;
using namespace garage_test;

namespace {

class AutoMergeButtonTest : public GarageFixture {
protected:
    AutoMergeButton& Boost() {
        for (StaticUIElement* e : Garage()->AllStaticElements())
            if (auto* b = dynamic_cast<AutoMergeButton*>(e)) return *b;
        throw std::runtime_error("no auto-merge button on the garage screen");
    }
    // The first n slots as the save data holds them.
    std::vector<int> Levels(int n) {
        const auto& slots = Data().CarLevelsOnSlot();
        return std::vector<int>(slots.begin(), slots.begin() + n);
    }
    float Duration() const { return SettingUtility::GameSetting().autoMergeDuration; }
    float Interval() const { return SettingUtility::GameSetting().autoMergeInterval; }
};

}  // namespace

TEST_F(AutoMergeButtonTest, ForDiamondsItMergesTheLowestPairsOneAtATimeAndSavesEachDrop) {
    ads = "never-ready";
    auto save = Slots({3, 1, 2, 1, 3, 0, 0, 0, 0, 0, 0, 0});
    save["maxUnlockCarLevel"] = 3;
    save["playerLevel"] = 2;
    save["diamondCount"] = 25;
    Launch(save);
    AutoMergeButton& boost = Boost();
    ASSERT_FALSE(boost.IsActive());
    Tap(boost.Button().GetNode());
    ASSERT_TRUE(boost.IsActive());
    EXPECT_EQ(Data().DiamondCount(), 25 - SettingUtility::GameSetting().autoMergeDiamondCost);
    // Paid and on in the file at once.
    EXPECT_EQ(SavedFile()["diamondCount"].get<int>(), Data().DiamondCount());
    EXPECT_GT(SavedFile()["autoMergeRemainedSeconds"].get<float>(), Duration() - 1);
    // First the two level-1 cars (into the lower slot), then the two level 2s that makes, then 3s.
    engine->Frame(1.0f / 60);
    EXPECT_EQ(Levels(5), (std::vector<int>{3, 2, 2, 0, 3}));
    engine->RunFor(Interval() + 0.05f);
    EXPECT_EQ(Levels(5), (std::vector<int>{3, 3, 0, 0, 3}));
    // Each merge is in the save data the moment it starts, as a drop's is.
    engine->RunFor(Interval() + 0.05f);
    EXPECT_EQ(Levels(5), (std::vector<int>{4, 0, 0, 0, 3}));
    EXPECT_EQ(Data().MaxUnlockCarLevel(), 4);
    engine->RunFor(3 * Interval());
    EXPECT_EQ(Levels(5), (std::vector<int>{4, 0, 0, 0, 3})) << "nothing equal is left";
    EXPECT_TRUE(boost.IsActive());
}

TEST_F(AutoMergeButtonTest, ItsClockShowsStandsStillUnderAWindowAndSurvivesARestart) {
    ads = "never-ready";
    auto save = Slots({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    save["diamondCount"] = 3;
    Launch(save);
    AutoMergeButton& boost = Boost();
    engine::Node& timer = *boost.GetNode().Find("Timer");
    EXPECT_FALSE(timer.ActiveSelf());
    // Not enough diamonds and no advertisement: refused, nothing taken.
    Tap(boost.Button().GetNode());
    EXPECT_FALSE(boost.IsActive());
    EXPECT_EQ(Data().DiamondCount(), 3);
    ASSERT_TRUE(boost.Start());
    EXPECT_FALSE(boost.Start()) << "one boost at a time";
    engine->RunFor(10.0f);
    EXPECT_NEAR(boost.RemainedSeconds(), Duration() - 10, 0.1f);
    EXPECT_TRUE(timer.ActiveSelf());
    const int s = static_cast<int>(std::ceil(boost.RemainedSeconds()));
    char shown[16];
    std::snprintf(shown, sizeof shown, "%d:%02d", s / 60, s % 60);
    EXPECT_EQ(timer.Find("Text")->Get<engine::Text>()->GetText(), shown);
    // A window over the garage holds the clock.
    UIUtility::OpenForm(FormType::SettingForm);
    engine->RunFor(0.5f);
    const float held = boost.RemainedSeconds();
    EXPECT_TRUE(boost.IsPaused());
    engine->RunFor(5.0f);
    EXPECT_EQ(boost.RemainedSeconds(), held);
    UIUtility::CloseForm(FormType::SettingForm);
    engine->RunFor(1.0f);
    EXPECT_LT(boost.RemainedSeconds(), held);
    // A kill keeps the time left (to the last few seconds); the next start goes on with it.
    engine->Require<engine::FocusEvents>().Report(false);
    const float kept = SavedFile()["autoMergeRemainedSeconds"].get<float>();
    EXPECT_NEAR(kept, boost.RemainedSeconds(), 0.1f);
    bootstrap.reset();
    engine.reset();
    auto again = SavedFile();
    Launch(again);
    EXPECT_NEAR(Boost().RemainedSeconds(), kept, 3.5f);
    EXPECT_TRUE(Boost().IsActive());
    // The offline earnings of the absence come first.
    if (auto* offline = UIUtility::GetForm<OfflineEarningsForm>(FormType::OfflineEarningsForm))
        Tap(offline->CloseButton().GetNode());
    engine->RunFor(Duration());
    EXPECT_FALSE(Boost().IsActive());
    engine->Require<engine::FocusEvents>().Report(false);
    EXPECT_EQ(SavedFile()["autoMergeRemainedSeconds"].get<float>(), 0.0f);
}

TEST_F(AutoMergeButtonTest, TheBoostLeavesTheDraggedCarToThePlayer) {
    ads = "never-ready";
    Launch(Slots({1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // A press starts a drag: the boost waits for the drop.
    engine::PointerInput::Current()->PointerDown(0, SlotCentre(0));
    engine->Frame(1.0f / 60);
    ASSERT_TRUE(Grid().IsDragging());
    ASSERT_TRUE(Boost().Start());
    engine->RunFor(2.0f);
    EXPECT_EQ(Levels(4), (std::vector<int>{1, 1, 0, 0}));
    engine::PointerInput::Current()->PointerUp(0, SlotCentre(0));
    engine->RunFor(2.0f);
    EXPECT_EQ(Levels(4), (std::vector<int>{2, 0, 0, 0}));
}

TEST_F(AutoMergeButtonTest, ASavedTimeOutsideTheBoostIsClampedToIt) {
    ads = "never-ready";
    struct Case {
        double saved;
        float expected;  // as a fraction of the boost's length
    };
    for (const Case& c : {Case{-30, 0}, Case{1e12, 1}, Case{0, 0}}) {
        SCOPED_TRACE(c.saved);
        auto save = Slots({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        save["autoMergeRemainedSeconds"] = c.saved;
        Launch(save);
        EXPECT_NEAR(Boost().RemainedSeconds(), c.expected * Duration(), 3.5f);
        bootstrap.reset();
        engine.reset();
    }
}
