/*
 * Tests rewarded ads from the retry timing of AdLoader up to the callback a caller gets from
 * AdvertisementSystem. Start puts a LocalAdMediation with a chosen behaviour under the system, Run
 * moves engine and systems forward together, and ShowReward then answers true or false. Timing
 * matters throughout: the first request leaves after 2 s and loading takes 1 s more, so an ad can
 * be ready after about 3 s.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/platform/LocalAdMediation.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/services/ads/AdLoader.h"
#include "game/services/ads/AdvertisementSystem.h"

using namespace game;
using Behaviour = engine::LocalAdMediation::Behaviour;

namespace {

// A presenter that holds the stand-in ad open until the test closes it.
struct HeldPresenter final : engine::LocalAdMediation::Presenter {
    // Keeps the callback instead of calling it and ignores the duration, so running time forward
    // does not end the ad.
    void Show(float, bool closeEarly, std::function<void(bool)> done) override {
        early = closeEarly;
        finished = std::move(done);
    }
    // The callback is moved out and the member cleared before the call, so a callback that starts
    // another show can store a new one, and a second Close does nothing. The value passed is true
    // unless the ad was to close early.
    void Close() {
        auto done = std::move(finished);
        finished = nullptr;
        if (done) done(!early);
    }
    bool early = false;
    std::function<void(bool)> finished;
};

class AdvertisementSystemTest : public ::testing::Test {
protected:
    // Each test calls this itself, since the behaviour differs from test to test. The raw pointers
    // stub and presenter are taken before ownership moves on, and stay good as long as the system
    // keeps the mediation.
    void Start(Behaviour behaviour, bool withPresenter = false) {
        audio = &engine.AddModule<engine::AudioModule>(engine::FramePhase::Audio,
                                                       engine::AudioModule::OpenBackend(false));
        auto mediation = std::make_unique<engine::LocalAdMediation>(
            engine::LocalAdMediation::Settings{behaviour, 1.0f, 5.0f});
        stub = mediation.get();
        if (withPresenter) {
            auto p = std::make_unique<HeldPresenter>();
            presenter = p.get();
            stub->SetPresenter(std::move(p));
        }
        ads = SystemEntry::AddSystem(std::make_unique<AdvertisementSystem>(std::move(mediation)));
        ads->SetMuteWhileShowing(true);
    }
    void Run(float seconds) {
        // Rounded to the nearest frame: 3.5 s gives 210 frames and 0.1 s gives 6.
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) {
            engine.Frame(1.0f / 60);
            systems.Update(1.0f / 60);
        }
    }
    // Shows one ad and collects every callback it made.
    std::vector<bool> ShowOnce() {
        std::vector<bool> results;
        ads->ShowReward([&results](bool ok) { results.push_back(ok); });
        return results;
    }

    // Members are destroyed in reverse order, so the registry with the ad system goes while the
    // engine and its audio module still exist.
    engine::Engine engine;
    SystemEntry systems;
    engine::AudioModule* audio = nullptr;
    engine::LocalAdMediation* stub = nullptr;
    HeldPresenter* presenter = nullptr;
    AdvertisementSystem* ads = nullptr;
};

// The wait is 2 s doubled per failure: 2, 4, 8 and so on up to 64 after five failures. A thousand
// more failures must not push it past the ceiling or overflow it, and one success brings it back
// to 2.
TEST(AdLoaderTest, RetryDelayDoublesAfterEachFailureUpToACeiling) {
    int loads = 0;
    AdLoader loader([&loads](int) { ++loads; });
    const float expected[] = {2, 4, 8, 16, 32, 64, 64, 64, 64};
    for (float delay : expected) {
        loader.TryLoad();
        EXPECT_FLOAT_EQ(loader.NextLoadCountDown(), delay) << loader.RetryTimes();
        loader.OnLoadFailure();
    }
    for (int i = 0; i < 1000; ++i) loader.OnLoadFailure();
    EXPECT_LE(AdLoader::RetryDelay(loader.RetryTimes()), AdLoader::kMaxRetryDelay);
    loader.OnLoadSuccess();
    loader.TryLoad();
    EXPECT_FLOAT_EQ(loader.NextLoadCountDown(), 2);
    // The request goes out once the countdown has run down, and only once.
    loader.Update(1.5f);
    EXPECT_EQ(loads, 0);
    loader.Update(0.6f);
    loader.Update(0.1f);
    loader.Update(0.1f);
    EXPECT_EQ(loads, 1);
}

TEST_F(AdvertisementSystemTest, TheStandInLoadsAfterTheFirstDelayAndRewardsOnce) {
    Start(Behaviour::Normal);
    EXPECT_FALSE(ads->CanShowReward());
    // At 2.5 s the request is out but not finished; at 3.5 s, past 2 + 1, the ad is there.
    Run(2.5f);  // initialised, the first request after 2 s, loaded 1 s later
    EXPECT_FALSE(ads->CanShowReward());
    Run(1.0f);
    ASSERT_TRUE(ads->CanShowReward());
    EXPECT_EQ(ShowOnce(), std::vector<bool>{true});
    EXPECT_FALSE(ads->IsShowing());
    EXPECT_FALSE(ads->IsMuted());
    // The next ad was asked for while this one played.
    EXPECT_FALSE(ads->CanShowReward());
    // Long enough for another 2 s wait and 1 s of loading.
    Run(3.5f);
    EXPECT_TRUE(ads->CanShowReward());
    EXPECT_TRUE(stub->BannerShown());
}

struct EndCase {
    const char* name;
    Behaviour behaviour;
    // Tells whether an ad is ready after 4 s; an ad that fails to show or closes early does load
    // first.
    bool readyFirst;
};

// GoogleTest finds this by argument lookup and prints the case name in failures instead of raw
// bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class AdvertisementEndTest : public AdvertisementSystemTest, public ::testing::WithParamInterface<EndCase> {};

// Every end of a show that pays nothing calls back false exactly once and gives the sound back.
TEST_P(AdvertisementEndTest, EndsWithoutRewardCallBackFalseOnceAndRestoreTheSound) {
    Start(GetParam().behaviour);
    Run(4);
    EXPECT_EQ(ads->CanShowReward(), GetParam().readyFirst);
    audio->SetMasterVolume(1);
    EXPECT_EQ(ShowOnce(), std::vector<bool>{false});
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 1.0f);
    EXPECT_FALSE(ads->IsShowing());
    EXPECT_FALSE(ads->IsMuted());
}

// The names become part of the test names, so they may hold letters and digits only.
INSTANTIATE_TEST_SUITE_P(Ends, AdvertisementEndTest,
                         ::testing::Values(EndCase{"NeverReady", Behaviour::NeverReady, false},
                                           EndCase{"FailsToShow", Behaviour::FailToShow, true},
                                           EndCase{"ClosedEarly", Behaviour::CloseEarly, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdvertisementSystemTest, NeverReadyKeepsRetryingWithLongerWaits) {
    Start(Behaviour::NeverReady);
    Run(3.5f);
    // The first request leaves at 2 s and fails at 3 s, so there has been one failure and the next
    // wait is 4 s.
    EXPECT_EQ(ads->RewardAdLoader().RetryTimes(), 1);
    EXPECT_FLOAT_EQ(AdLoader::RetryDelay(ads->RewardAdLoader().RetryTimes()), 4);
    // Requests fall at about 2, 7, 16, 33, 66 and 131 s, then every 65 s, so ten minutes take the
    // count well past the point where the wait stops growing.
    Run(600);
    EXPECT_GT(ads->RewardAdLoader().RetryTimes(), 6);
    // Capped: ten minutes at 64 s a try plus the load second make at least eight tries.
    EXPECT_GE(stub->RewardedLoadRequests(), 8);
    EXPECT_FALSE(stub->BannerShown());
}

TEST_F(AdvertisementSystemTest, AShowingAdMutesAndAnswersOnlyWhenClosed) {
    Start(Behaviour::Normal, true);
    Run(4);
    ASSERT_TRUE(ads->CanShowReward());
    audio->SetMasterVolume(1);
    std::vector<bool> results = ShowOnce();
    std::vector<bool> second;
    ads->ShowReward([&second](bool ok) { second.push_back(ok); });
    // The refused caller gets its false at once, while the first caller has no answer yet and the
    // sound stays off.
    EXPECT_EQ(second, std::vector<bool>{false}) << "a second show while one plays is refused, not dropped";
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(ads->IsMuted());
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0.0f);
    Run(1);
    presenter->Close();
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 1.0f);
}

TEST_F(AdvertisementSystemTest, RemovingTheSystemMidShowEndsTheCallerFalse) {
    Start(Behaviour::Normal, true);
    Run(4);
    // An optional tells no answer at all apart from the answer false.
    std::optional<bool> result;
    ads->ShowReward([&result](bool ok) { result = ok; });
    // The presenter still holds the ad open, so the false comes from the removal and not from a
    // close. Without it the caller would wait forever.
    SystemEntry::RemoveSystem(SystemID::AdvertisementSystem);
    Run(0.1f);
    EXPECT_EQ(result, std::optional<bool>(false));
}

}  // namespace
