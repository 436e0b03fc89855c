/*
 * Drives the UI system through engine frames and checks how forms are configured, opened, queued,
 * sorted and closed. A request first counts as opening and needs frames before the form is open,
 * so the tests step on with Frames before they look. Results arrive by different ways: a callback
 * or a task when the opening succeeds or fails, and an event at the dispatch after it. Some tests
 * call the system directly and others go through the static UIUtility, which works on the same
 * system.
 */
#include "UIGameFixture.h"

#include "engine/ui/UICamera.h"
#include "game/runtime/events/FormEvents.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/systems/SystemID.h"
#include "game/runtime/ui/BlackForm.h"
#include "game/runtime/ui/LoadingForm.h"
#include "game/runtime/ui/TipForm.h"

using namespace game;
using uigame::Calls;
using uigame::TestForm;

namespace {

class UISystemTest : public uigame::UIGameFixture {
protected:
    void SetUp() override {
        UIGameFixture::SetUp();
        auto& events = engine.Events();
        // The handlers are lambdas, so each is known to the bus by a key made from this fixture
        // and a number. The numbers differ to keep the two subscriptions apart.
        events.Subscribe(OnFormOpenedEventArgs::EventId, engine::HandlerKey::Of(this, 1),
                         [this](const engine::GameEventArgs& e) {
                             // The plain cast holds because this handler is subscribed to a single
                             // event id. Only the form id is kept, as the record returns to the
                             // pool.
                             opened.push_back(static_cast<const OnFormOpenedEventArgs&>(e).openedFormID);
                         });
        events.Subscribe(OnFormClosedEventArgs::EventId, engine::HandlerKey::Of(this, 2),
                         [this](const engine::GameEventArgs& e) {
                             closed.push_back(static_cast<const OnFormClosedEventArgs&>(e).closedFormId);
                         });
    }
    std::vector<int> opened, closed;
};

}  // namespace

TEST(UIConfigTest, EveryFormHasItsAssetAndDepthAndUnknownTypesGetTheErrorForm) {
    struct Case {
        int type;
        const char* asset;
        int depth;
    };
    const Case cases[] = {
        {1, "ControlForm", 1},      {2, "RaceMatchForm", 3},      {3, "MatchEvaluationForm", 3},
        {4, "CarMergeMainForm", 3}, {5, "BuyCarForm", 4},         {6, "TipForm", 5},
        {7, "CarUnlockedForm", 4},  {8, "LevelUpForm", 4},        {9, "BlackForm", 10},
        {10, "LoadingForm", 9},     {11, "GuideForm", 5},         {12, "AirDropGiftBoxForm", 4},
        {13, "SettingForm", 4},     {14, "AppEvaluationForm", 4}, {15, "OfflineEarningsForm", 4},
        {16, "LuckyWheelForm", 4},  {17, "DailyRewardForm", 4},   {18, "CarCollectionForm", 4},
        {19, "MissionForm", 4}};
    for (const Case& c : cases) {
        // Fresh outputs for each case, so a value left by the previous one cannot pass the check.
        std::string asset;
        int depth = 0;
        EXPECT_TRUE(UIConfig::GetUiAssetNameAndDepth(c.type, asset, depth)) << c.type;
        EXPECT_EQ(asset, c.asset);
        EXPECT_EQ(depth, c.depth) << c.asset;
    }
    // The known types run from 1 to 19, so 0 and 20 lie just outside. The lookup reports failure
    // but still fills both outputs, with the error form and its depth.
    for (int unknown : {0, 20, 99, -1}) {
        std::string asset;
        int depth = 0;
        EXPECT_FALSE(UIConfig::GetUiAssetNameAndDepth(unknown, asset, depth));
        EXPECT_EQ(asset, "ErrorForm");
        EXPECT_EQ(depth, 6);
    }
    EXPECT_EQ(UIConfig::GetFormAssetPath("TipForm"), "Assets/Game/UI/Form/TipForm.json");
}

TEST_F(UISystemTest, OpenFormCallsBackFiresTheEventAndHandsOverUserData) {
    std::vector<engine::UIFormLogic*> callbacks;
    ui->OpenForm(
        FormType::LevelUpForm, [&](engine::UIFormLogic* f) { callbacks.push_back(f); }, std::any(42));
    ui->OpenForm(FormType::LevelUpForm, [&](engine::UIFormLogic* f) { callbacks.push_back(f); });  // ignored
    EXPECT_TRUE(ui->IsFormOpenedOrOpening(FormType::LevelUpForm));
    EXPECT_FALSE(ui->IsFormOpened(FormType::LevelUpForm));
    // Stops in the very frame in which the callback runs, after five at most. One frame more would
    // already dispatch the opened event, and the check that it is still queued would fail.
    for (int i = 0; i < 5 && callbacks.empty(); ++i) Frames(1);
    ASSERT_EQ(callbacks.size(), 1u);
    auto* form = ui->GetForm<TestForm>(FormType::LevelUpForm);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(callbacks[0], form);
    EXPECT_EQ(std::any_cast<int>(form->OpenUserData()), 42);
    // The form is open but has another class, so the typed lookup answers null.
    EXPECT_EQ(ui->GetForm<BlackForm>(FormType::LevelUpForm), nullptr);
    // The order is the configured depth times 1000; LevelUpForm has depth 4.
    EXPECT_EQ(form->SortingOrder(), 4000);
    // Both reports are queued: they arrive at the next dispatch, not in the frame (or the call)
    // that opened or closed the form.
    EXPECT_TRUE(opened.empty());
    Frames(1);
    EXPECT_EQ(opened, (std::vector<int>{FormType::LevelUpForm}));

    ui->CloseForm(FormType::LevelUpForm);
    // The form counts as closed within the call; only the event waits for the next frame.
    EXPECT_FALSE(ui->IsFormOpenedOrOpening(FormType::LevelUpForm));
    EXPECT_TRUE(closed.empty());
    Frames(1);
    EXPECT_EQ(closed, (std::vector<int>{FormType::LevelUpForm}));
}

TEST_F(UISystemTest, QueuedFormsOpenOneAfterAnother) {
    ui->OpenFormInQueue(FormType::CarUnlockedForm);
    ui->OpenFormInQueue(FormType::AppEvaluationForm);
    Frames(3);
    EXPECT_TRUE(ui->IsFormOpened(FormType::CarUnlockedForm));
    // The second form is not even requested while the first is on show, though there were frames
    // enough to open it.
    EXPECT_FALSE(ui->IsFormOpenedOrOpening(FormType::AppEvaluationForm));
    ui->CloseForm(FormType::CarUnlockedForm);
    // No frame runs in between: closing the first form requests the next one inside the same call.
    EXPECT_TRUE(ui->IsFormOpenedOrOpening(FormType::AppEvaluationForm));
    Frames(3);
    EXPECT_TRUE(ui->IsFormOpened(FormType::AppEvaluationForm));
    ui->CloseForm(FormType::AppEvaluationForm);
    EXPECT_EQ(ui->WaitingQueueCount(), 0);
}

TEST_F(UISystemTest, TheSameTypeQueuedTwiceReopensOneFrameAfterTheClose) {
    int completions = 0;
    ui->OpenFormInQueue(FormType::LevelUpForm, [&](engine::UIFormLogic*) { ++completions; });
    // Unlike a repeated OpenForm, a repeated queue entry is kept, with its own callback, so the
    // form opens twice and completions reaches 2.
    ui->OpenFormInQueue(FormType::LevelUpForm, [&](engine::UIFormLogic*) { ++completions; });
    Frames(3);
    EXPECT_EQ(completions, 1);
    ui->CloseForm(FormType::LevelUpForm);
    // A form of another type would be requested inside the close. The same type has to wait for
    // the next frame, so here nothing is opening yet.
    EXPECT_FALSE(ui->IsFormOpenedOrOpening(FormType::LevelUpForm));
    Frames(1);
    EXPECT_TRUE(ui->IsFormOpenedOrOpening(FormType::LevelUpForm));  // requested one frame later
    Frames(2);
    EXPECT_TRUE(ui->IsFormOpened(FormType::LevelUpForm));
    EXPECT_EQ(completions, 2);
}

TEST_F(UISystemTest, AQueuedFormThatCannotOpenLetsTheNextOneThrough) {
    RemoveForm("LevelUpForm");
    // Two ways to fail: a configured type whose form has been removed, and type 99, which has no
    // configuration at all. Neither may block the queue.
    for (int broken : {FormType::LevelUpForm, 99}) {
        ui->OpenFormInQueue(broken);
        ui->OpenFormInQueue(FormType::CarUnlockedForm, {}, std::any(7));
        Frames(4);
        auto* next = ui->GetForm<TestForm>(FormType::CarUnlockedForm);
        ASSERT_NE(next, nullptr) << broken;
        EXPECT_EQ(std::any_cast<int>(next->OpenUserData()), 7);
        // The one entry left is the form on show: an entry stays in the queue until its form
        // closes. The failed one is already gone.
        EXPECT_EQ(ui->WaitingQueueCount(), 1) << broken;
        ui->CloseForm(FormType::CarUnlockedForm);
        EXPECT_EQ(ui->WaitingQueueCount(), 0) << broken;
    }
}

TEST_F(UISystemTest, TheUtilityOpensWithUserDataAlone) {
    // The explicit std::string matters, because any_cast needs the exact stored type and a plain
    // literal would be stored as a const char pointer.
    UIUtility::OpenForm(FormType::SettingForm, std::string("from settings"));
    // The queue does not wait for a form opened outside it, so this one opens although SettingForm
    // is on show.
    UIUtility::OpenFormInQueue(FormType::BuyCarForm, 3);
    Frames(2);
    auto* setting = UIUtility::GetForm<TestForm>(FormType::SettingForm);
    auto* buy = UIUtility::GetForm<TestForm>(FormType::BuyCarForm);
    ASSERT_TRUE(setting && buy);
    EXPECT_EQ(std::any_cast<std::string>(setting->OpenUserData()), "from settings");
    EXPECT_EQ(std::any_cast<int>(buy->OpenUserData()), 3);
}

TEST_F(UISystemTest, ClosingWhileOpeningIsIgnoredAndALaterCloseWorks) {
    ui->OpenForm(FormType::SettingForm);
    // A close does not cancel an opening under way. The form still appears, and the caller has to
    // close it again afterwards.
    ui->CloseForm(FormType::SettingForm);
    Frames(2);
    EXPECT_TRUE(ui->IsFormOpened(FormType::SettingForm));
    ui->CloseForm(FormType::SettingForm);
    EXPECT_FALSE(ui->IsFormOpenedOrOpening(FormType::SettingForm));
    EXPECT_EQ(ui->GetForm(FormType::SettingForm), nullptr);
}

// All three forms share configured depth 4, so the numbers written into them decide, not the order
// of opening. With the far plane at 101 the distances start at 100 and fall by 100 / 3: 10 gets
// 100, 20 gets 66.67 and 30 gets 33.33. The highest number is nearest to the camera.
TEST_F(UISystemTest, DepthSortingSpreadsPlaneDistancesOverTheCameraRange) {
    WriteForm("BuyCarForm", 10);
    WriteForm("SettingForm", 30);
    WriteForm("LuckyWheelForm", 20);
    forms->Camera().SetFarClipPlane(101);
    for (int type : {FormType::BuyCarForm, FormType::SettingForm, FormType::LuckyWheelForm})
        ui->OpenForm(type);
    Frames(2);
    struct Case {
        int type;
        float plane;
    };
    for (auto c : {Case{FormType::BuyCarForm, 100}, Case{FormType::LuckyWheelForm, 66.6667f},
                   Case{FormType::SettingForm, 33.3333f}}) {
        engine::UIFormLogic* form = ui->GetForm(c.type);
        ASSERT_NE(form, nullptr) << c.type;
        EXPECT_NEAR(form->CachedCanvas()->PlaneDistance(), c.plane, 1e-3f) << c.type;
    }
}

TEST_F(UISystemTest, OpenFormAsyncCompletesAtOnceForAnOpenFormAndWithNullOnFailure) {
    auto first = UIUtility::OpenFormAsync<LoadingForm>(FormType::LoadingForm);
    EXPECT_FALSE(first.IsDone());
    Frames(3);
    ASSERT_TRUE(first.IsDone());
    LoadingForm* loading = first.Result();
    ASSERT_NE(loading, nullptr);

    auto again = UIUtility::OpenFormAsync(FormType::LoadingForm);
    // No frame has run since the request: a form that is already open completes the task inside
    // the call.
    ASSERT_TRUE(again.IsDone());
    EXPECT_EQ(again.Result(), loading);

    RemoveForm("GuideForm");
    auto missing = UIUtility::OpenFormAsync(FormType::GuideForm);
    Frames(3);
    ASSERT_TRUE(missing.IsDone());
    EXPECT_EQ(missing.Result(), nullptr);
    EXPECT_FALSE(ui->IsFormOpenedOrOpening(FormType::GuideForm));

    auto unknown = UIUtility::OpenFormAsync(99);
    // An unknown type fails before anything is loaded, so this task needs no frames, unlike the
    // missing form above, which is given three.
    ASSERT_TRUE(unknown.IsDone());
    EXPECT_EQ(unknown.Result(), nullptr);
}

TEST_F(UISystemTest, TwoWaitersForOneOpeningFormBothGetIt) {
    auto a = UIUtility::OpenFormAsync(FormType::BuyCarForm);
    // The second request joins the opening under way. A plain OpenForm would drop its callback,
    // but a dropped task would leave its waiter hanging.
    auto b = UIUtility::OpenFormAsync(FormType::BuyCarForm);
    Frames(3);
    ASSERT_TRUE(a.IsDone() && b.IsDone());
    EXPECT_NE(a.Result(), nullptr);
    EXPECT_EQ(a.Result(), b.Result());
}

TEST_F(UISystemTest, ElementsFollowTheFormLifecycle) {
    ui->OpenForm(FormType::OfflineEarningsForm);
    Frames(2);
    auto* form = ui->GetForm<uigame::TestForm>(FormType::OfflineEarningsForm);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->AllStaticElements().size(), 2u);
    // The number of update lines depends on the frame in which the form opened, so they are taken
    // out before the order is compared. What remains shows that each step reaches both elements
    // before the next step begins.
    Calls().erase(std::remove(Calls().begin(), Calls().end(), "First update"), Calls().end());
    Calls().erase(std::remove(Calls().begin(), Calls().end(), "Second update"), Calls().end());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"First init", "Second init", "First open", "Second open",
                                                 "First depth 4000", "Second depth 4000"}));
    Calls().clear();
    // An unavailable element is left out of updates and of the close, so only First writes lines
    // below.
    form->AllStaticElements()[1]->SetAvailable(false);
    Frames(1);
    ui->CloseForm(FormType::OfflineEarningsForm);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"First update", "First close"}));

    // Reopening reuses the instance: no second init.
    Calls().clear();
    ui->OpenForm(FormType::OfflineEarningsForm);
    Frames(2);
    EXPECT_EQ(Calls().front(), "First open");
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "First init"), 0);

    // At shutdown the elements are not told of the close.
    Calls().clear();
    engine.Shutdown();
    EXPECT_TRUE(Calls().empty());
}

TEST_F(UISystemTest, WithoutTheSystemTheUtilityAnswersNothing) {
    systems->RemoveSystem(SystemID::UISystem);
    // Removal alone leaves the system in the table; this pass takes it out, so that the lookup
    // below gives null.
    systems->Update(0);
    EXPECT_EQ(SystemEntry::Get<UISystem>(SystemID::UISystem), nullptr);
    UIUtility::OpenForm(FormType::TipForm);
    Frames(2);
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(FormType::TipForm));
    EXPECT_EQ(UIUtility::GetForm(FormType::TipForm), nullptr);
    UIUtility::ShowPopUpTip("nobody listens");
    // The task completes at once with null, so a coroutine that awaits a form is not stuck when
    // the system is gone.
    auto task = UIUtility::OpenFormAsync(FormType::TipForm);
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), nullptr);
}
