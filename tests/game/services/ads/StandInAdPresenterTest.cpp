#include "tests/game/garage/rewards/RewardsFixture.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/services/ads/RewardAdButtonInteractUpdater.h"
#include "game/services/ads/StandInAdPresenter.h"

namespace game::testing {
namespace {

class StandInAdPresenterTest : public RewardsFixture {
protected:
    // Frames of the page, ticked as the ad service ticks it.
    void Play(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            presenter.Update(1.0f / 60);
            Frame();
        }
    }
    // Usable only while the page exists, since none of the lookups is checked for null.
    std::string Countdown() const {
        return presenter.Page()->Find("Countdown")->Get<engine::Text>()->GetText();
    }

    StandInAdPresenter presenter;
    // Empty until the presenter calls back, so a test can tell an ad that is still open from one
    // closed without a reward (false).
    std::optional<bool> watched;
};

TEST_F(StandInAdPresenterTest, ClosingBeforeTheCountdownEndsForfeitsTheReward) {
    presenter.Show(5, false, [this](bool ok) { watched = ok; });
    Play(1);
    ASSERT_TRUE(presenter.IsShowing());
    EXPECT_EQ(Countdown(), "Reward in 4 s");
    Tap(*presenter.CloseButton());
    EXPECT_EQ(watched, std::optional<bool>(false));
    EXPECT_FALSE(presenter.IsShowing());
    Play(0.1f);  // the page goes away at the next update
}

TEST_F(StandInAdPresenterTest, WatchedToTheEndTheCloseButtonCollects) {
    presenter.Show(2, false, [this](bool ok) { watched = ok; });
    // 2.2 s passes the 2 s countdown with room for rounding in the 1/60 s steps; even so, nothing
    // is reported until the tap.
    Play(2.2f);
    EXPECT_FALSE(watched.has_value()) << "the player closes the ad, not the countdown";
    EXPECT_EQ(Countdown(), "Reward earned! Close to collect");
    Tap(*presenter.CloseButton());
    EXPECT_EQ(watched, std::optional<bool>(true));
}

TEST_F(StandInAdPresenterTest, TheCloseEarlySettingClosesItAfterASecond) {
    presenter.Show(5, true, [this](bool ok) { watched = ok; });
    Play(0.5f);
    EXPECT_FALSE(watched.has_value());
    // 0.5 + 0.6 = 1.1 s is past the one-second limit but far short of the 5 s countdown, so the
    // verdict is false, and no tap is needed.
    Play(0.6f);
    EXPECT_EQ(watched, std::optional<bool>(false));
}

TEST_F(StandInAdPresenterTest, TheBannerStandsOnTheSafeAreasBottom) {
    engine::Engine& e = engine::Engine::Current();
    // Reuses the engine's Screen if it has one and adds it otherwise. The changes below land on
    // that shared module, hence the Reset at the end.
    engine::Screen& screen = e.Get<engine::Screen>() ? *e.Get<engine::Screen>()
                                                     : e.AddModule<engine::Screen>(engine::FramePhase::Input);
    presenter.ShowBanner();
    ASSERT_NE(presenter.Banner(), nullptr);
    const auto* strip = engine::RectTransform::Of(*presenter.Banner()->Find("Strip"));
    // Bottom insets in screen pixels; the strip's canvas is 1080 units wide, whatever the screen.
    struct Case {
        int width;
        float inset;
        float y;
    };
    // On the 540-wide screen one pixel is 1080 / 540 = 2 canvas units, so an inset of 51 pixels
    // must lift the strip by 102.
    for (auto [width, inset, y] : {Case{1080, 0, 0}, {1080, 102, 102}, {540, 51, 102}, {1170, 0, 0}}) {
        screen.SetSize(width, width * 2);
        screen.safeArea = {0, inset, static_cast<float>(width), width * 2 - inset};
        Play(0.05f);
        EXPECT_FLOAT_EQ(strip->AnchoredPosition().y, y) << width << " wide, inset " << inset;
    }
    screen.Reset();
}

TEST_F(StandInAdPresenterTest, TheAdButtonIsGreyUntilAnAdIsReadyThenShakes) {
    auto* ads = AddAds();
    engine::Node& canvas = forms->InstanceRoot().CreateChild("Canvas");
    canvas.Attach<engine::RectTransform>(canvas).SetStretch();
    canvas.Attach<engine::Canvas>(canvas);
    engine::Node& node = canvas.CreateChild("WatchAd");
    node.Attach<engine::RectTransform>(node);
    auto& image = node.Attach<engine::UIImage>(node);
    auto& button = node.Attach<engine::Button>(node);
    button.SetTargetGraphic(&image);
    auto& updater = node.Attach<RewardAdButtonInteractUpdater>(node);
    updater.OnInit();
    updater.OnOpen();
    EXPECT_FALSE(button.Interactable());
    EXPECT_TRUE(image.Gray());
    updater.OnUpdate(1, 1);
    EXPECT_FALSE(button.Interactable()) << "no ad loaded yet";
    // Four seconds of frames give the ad service time to load; the next one-second check then
    // enables the button.
    RunFor(4, 1.0f / 60);
    ASSERT_TRUE(ads->CanShowReward());
    updater.OnUpdate(1, 1);
    EXPECT_TRUE(button.Interactable());
    EXPECT_FALSE(image.Gray());
    EXPECT_TRUE(updater.IsShaking());
    // Checks alternate: shake a second, rest a second.
    updater.OnUpdate(1, 1);
    EXPECT_FALSE(updater.IsShaking());
    EXPECT_TRUE(button.Interactable());
    updater.OnClose();
    EXPECT_FALSE(button.Interactable());
}

}  // namespace
}  // namespace game::testing
