#include "UIGameFixture.h"

#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITree.h"
#include "game/runtime/ui/BlackForm.h"
#include "game/runtime/ui/LoadingForm.h"
#include "game/runtime/ui/TipForm.h"

using namespace game;

namespace {

class LaunchFormsTest : public uigame::UIGameFixture {
protected:
    // Opens the forms the launch opens: loading, then tip and black together, then the grey
    // material.
    void OpenLaunchForms() {
        auto loading = UIUtility::OpenFormAsync<LoadingForm>(FormType::LoadingForm);
        std::vector<engine::Task<>> both;
        // Each wrapper drops the opened form, since WhenAll is given tasks without a result. The
        // lambdas capture nothing, which matters because the closure is destroyed at the end of
        // this statement while its coroutine may still be running.
        both.push_back([]() -> engine::Task<> { co_await UIUtility::OpenFormAsync(FormType::TipForm); }());
        both.push_back([]() -> engine::Task<> { co_await UIUtility::OpenFormAsync(FormType::BlackForm); }());
        auto all = engine::WhenAll(std::move(both));
        auto gray = UIUtility::LoadGrayMaterialAsync();
        Frames(4);
        // The helper returns void because the ASSERT macros need that.
        ASSERT_TRUE(loading.IsDone() && all.IsDone() && gray.IsDone());
        ASSERT_NE(loading.Result(), nullptr) << (logLines.empty() ? "" : logLines.back());
    }
    // Use these accessors only while the form is open: GetForm returns null for a closed form, and
    // the result is dereferenced unchecked.
    LoadingForm& Loading() { return *ui->GetForm<LoadingForm>(FormType::LoadingForm); }
    BlackForm& Black() { return *ui->GetForm<BlackForm>(FormType::BlackForm); }
    TipForm& Tip() { return *ui->GetForm<TipForm>(FormType::TipForm); }
};

}  // namespace

TEST_F(LaunchFormsTest, TheLaunchFormsOpenFromTheirPrefabsInTheirGroups) {
    OpenLaunchForms();
    EXPECT_EQ(Loading().SortingOrder(), 9000);
    EXPECT_EQ(Tip().SortingOrder(), 5000);
    EXPECT_EQ(Black().SortingOrder(), 10000);
    EXPECT_TRUE(UIUtility::IsGrayMaterialLoaded());
    EXPECT_FALSE(Black().Blocker()->ActiveSelf());
    EXPECT_FALSE(Black().BlackImage()->Enabled());
    EXPECT_FLOAT_EQ(Loading().ShownProgress(), 0.0f);
    EXPECT_FALSE(forms->DrawList().commands.empty());
    // Nothing logged but the loading screen's own note for the start-up benchmarks.
    EXPECT_EQ(logLines, std::vector<std::string>{"loading screen opened"});
}

TEST_F(LaunchFormsTest, LoadingProgressGlidesToEachValueAndClamps) {
    OpenLaunchForms();
    Loading().SetProgress(0.2f);
    Seconds(0.15f);
    // Half of 0.2 after 0.15 s means a glide takes about 0.3 s, so the waits of 0.35 s in these
    // tests cover a whole one.
    EXPECT_NEAR(Loading().ShownProgress(), 0.1f, 0.01f);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(Loading().ShownProgress(), 0.2f);
    // Slow motion does not slow the bar.
    engine.GetTime().SetTimeScale(0.1f);
    Loading().SetProgress(7);
    EXPECT_FLOAT_EQ(Loading().TargetProgress(), 1.0f);
    // At a time scale of 0.1 this would be only 0.035 s of game time, far too short for the glide
    // to finish.
    Seconds(0.35f);
    EXPECT_FLOAT_EQ(Loading().ShownProgress(), 1.0f);
    Loading().SetProgress(-1);
    Seconds(0.35f);
    EXPECT_FLOAT_EQ(Loading().ShownProgress(), 0.0f);
}

// The launch may show the loading screen again later: it starts empty, not where the last one
// ended, and does not glide on from there.
TEST_F(LaunchFormsTest, AReopenedLoadingFormStartsAtZero) {
    OpenLaunchForms();
    LoadingForm* first = &Loading();
    first->SetProgress(0.6f);
    Seconds(0.1f);  // closed mid-glide
    first->SetProgress(1.0f);
    Seconds(0.35f);
    ASSERT_FLOAT_EQ(first->ShownProgress(), 1.0f);
    first->SetProgress(1.0f);  // and once more, still gliding when it closes
    UIUtility::CloseForm(FormType::LoadingForm);
    // The form is gone only after frames have run; the check below makes sure that the next
    // opening is not the old one still in place.
    Frames(2);
    ASSERT_EQ(ui->GetForm<LoadingForm>(FormType::LoadingForm), nullptr);

    auto again = UIUtility::OpenFormAsync<LoadingForm>(FormType::LoadingForm);
    Frames(4);
    ASSERT_TRUE(again.IsDone());
    ASSERT_NE(again.Result(), nullptr);
    EXPECT_FLOAT_EQ(again.Result()->ShownProgress(), 0.0f);
    EXPECT_FLOAT_EQ(again.Result()->TargetProgress(), 0.0f);
    // Waits a whole glide, so a movement left over from the closed form would have shown by now.
    Seconds(0.35f);
    EXPECT_FLOAT_EQ(again.Result()->ShownProgress(), 0.0f);
}

TEST_F(LaunchFormsTest, BlackMaskFadesInAndOutAndBlocksOnRequest) {
    OpenLaunchForms();
    auto show = UIUtility::ShowBlackMaskAsync(0.5f);
    EXPECT_TRUE(Black().BlackImage()->Enabled());
    Seconds(0.25f);
    EXPECT_NEAR(Black().BlackImage()->Color().a, 0.5f, 0.05f);
    EXPECT_FALSE(show.IsDone());
    Seconds(0.3f);
    EXPECT_TRUE(show.IsDone());
    EXPECT_FLOAT_EQ(Black().BlackImage()->Color().a, 1.0f);

    // A covering mask catches taps; a lifting one lets them through to what it uncovers.
    EXPECT_EQ(engine::UITree::Raycast({540, 960}), &Black().BlackImage()->GetNode());
    UIUtility::HideBlackMask(0.2f);
    EXPECT_NE(engine::UITree::Raycast({540, 960}), &Black().BlackImage()->GetNode());
    Seconds(0.25f);
    EXPECT_FALSE(Black().BlackImage()->Enabled());
    UIUtility::ShowBlackMask(0);
    EXPECT_FLOAT_EQ(Black().BlackImage()->Color().a, 1.0f);
    UIUtility::HideBlackMask(0);
    EXPECT_FALSE(Black().BlackImage()->Enabled());

    // The blocker swallows taps meant for forms below it.
    Black().EnableBlock(true);
    EXPECT_EQ(engine::UITree::Raycast({540, 960}), Black().Blocker());
    Black().EnableBlock(false);
    EXPECT_NE(engine::UITree::Raycast({540, 960}), Black().Blocker());
}

TEST_F(LaunchFormsTest, PopUpTipsRiseStayFadeAndReturnToThePool) {
    OpenLaunchForms();
    UIUtility::ShowPopUpTip("Not enough coins");
    Seconds(0.5f);
    UIUtility::ShowPopUpTip("Garage full");
    ASSERT_EQ(Tip().ShownTipCount(), 2);
    EXPECT_EQ(Tip().ShownTip(0)->GetText(), "Not enough coins");
    EXPECT_FLOAT_EQ(Tip().ShownTip(0)->Color().a, 1.0f);
    // The second tip is only 1.7 s old now.
    Seconds(1.7f);  // first tip 2.2 s old: fading
    EXPECT_LT(Tip().ShownTip(0)->Color().a, 1.0f);
    Seconds(0.2f);
    // The first tip, 2.4 s old, has gone and its label is in the pool; the second, at 1.9 s, is
    // still shown.
    ASSERT_EQ(Tip().ShownTipCount(), 1);
    EXPECT_EQ(Tip().PooledLabelCount(), 1);
    Seconds(0.6f);
    EXPECT_EQ(Tip().ShownTipCount(), 0);
    UIUtility::ShowPopUpTip("Reused");
    // Both labels were in the pool after the second tip ended, so taking one leaves 1.
    EXPECT_EQ(Tip().PooledLabelCount(), 1);  // one label came back out of the pool
}
