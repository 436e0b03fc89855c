/*
 * Checks how sounds, their resource sets and vibration behave over simulated time. Playing a sound
 * puts a player on the busy list, and the player goes idle when the sound ends; a borrowed player
 * stays off both lists until it is returned. Tests start a sound, advance the clock, then read the
 * list counts, the player's volume and the voices still playing. Set parsing needs no engine and
 * uses a plain test.
 */
#include "../ServicesFixture.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/platform/Vibrator.h"
#include "game/services/audio/SoundResourceSet.h"
#include "game/services/audio/SoundSystem.h"
#include "game/services/audio/VibrationSystem.h"

using namespace game;

namespace {

class SoundSystemTest : public services::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        sound = SystemEntry::AddSystem(std::make_unique<SoundSystem>());
    }
    // Play and StopPlay take the property's address, so each test keeps the result in a local that
    // lives as long as the sound.
    SoundProperty Sound(int index, float seconds, bool canDuplicate = true, bool isLoop = false) {
        SoundProperty p;
        p.index = index;
        p.clip = Clip("clip" + std::to_string(index), seconds);
        p.canDuplicate = canDuplicate;
        p.isLoop = isLoop;
        return p;
    }
    SoundSystem* sound = nullptr;
};

}  // namespace

TEST_F(SoundSystemTest, DuplicatesStartOnASecondPlayerUnlessTheSoundForbidsIt) {
    const SoundProperty once = Sound(1, 2.0f, false);
    const SoundProperty many = Sound(2, 2.0f, true);
    sound->Play(&once);
    sound->Play(&once);
    // The second play of the same non-duplicable sound is dropped, leaving one player; the two
    // plays below add one each, hence 3.
    EXPECT_EQ(sound->PlayingCount(), 1);
    sound->Play(&many);
    sound->Play(&many);
    EXPECT_EQ(sound->PlayingCount(), 3);
    EXPECT_EQ(sound->SpawnedAudioSourceCount(), 3);
    EXPECT_EQ(sound->Holder().Name(), "Audio Source - 3");
}

TEST_F(SoundSystemTest, APlayerReturnsToTheIdleListAfterItsSoundEndsAndIsReused) {
    const SoundProperty shortSound = Sound(1, 0.2f);
    sound->Play(&shortSound);
    Seconds(0.1f);
    EXPECT_EQ(sound->PlayingCount(), 1);
    Seconds(0.2f);
    EXPECT_EQ(sound->PlayingCount(), 0);
    EXPECT_EQ(sound->FreeCount(), 1);
    sound->Play(&shortSound);
    // Still one: the idle player is taken before a new one is made.
    EXPECT_EQ(sound->SpawnedAudioSourceCount(), 1);
}

TEST_F(SoundSystemTest, FadeOutLowersTheVolumeThenStops) {
    // A loop never ends by itself, so only the fade can stop it.
    SoundProperty loop = Sound(5, 1.0f, true, true);
    loop.volume = 0.8f;
    loop.fadeOutTime = 0.5f;
    sound->Play(&loop);
    Frames(1);
    sound->StopPlay(&loop);
    Seconds(0.25f);
    ASSERT_EQ(sound->PlayingCount(), 1);
    // Half of the 0.5 s fade has passed, so 0.8 has dropped to about 0.4; the tolerance covers
    // frame steps.
    EXPECT_NEAR(sound->Holder().Get<engine::AudioPlayer>()->Volume(), 0.4f, 0.05f);
    EXPECT_EQ(audio->PlayingVoiceCount(), 1);
    Seconds(0.3f);
    Frames(1);
    EXPECT_EQ(sound->PlayingCount(), 0);
    EXPECT_EQ(audio->PlayingVoiceCount(), 0);
}

TEST_F(SoundSystemTest, FadeInRisesToTheVolumeOverOneSecond) {
    SoundProperty music = Sound(5, 4.0f, false, true);
    music.volume = 0.6f;
    music.fadeInTime = 0.1f;  // switches the fade on; it always takes one second
    sound->Play(&music);
    Seconds(0.5f);
    const auto* player = sound->Holder().Get<engine::AudioPlayer>();
    ASSERT_NE(player, nullptr);
    // Halfway through the one-second fade: 0.6 x 0.5 = 0.3.
    EXPECT_NEAR(player->Volume(), 0.3f, 0.05f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(player->Volume(), 0.6f);
}

TEST_F(SoundSystemTest, WithTheSwitchOffClicksAreSilentButLoopsStartUnheard) {
    data->SetSoundEnable(false);
    Frames(1);  // the switch reaches the master volume through its event
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0.0f);
    const SoundProperty click = Sound(0, 0.1f);
    const SoundProperty loop = Sound(5, 1.0f, false, true);
    sound->Play(&click);
    EXPECT_EQ(sound->PlayingCount(), 0);
    // Borrowers get null while sound is off and have to check for it.
    EXPECT_EQ(sound->ObtainAudioSource(), nullptr);
    sound->Play(&loop);
    // A loop takes a player even at master volume 0, so it can be heard once the switch is turned
    // back on.
    EXPECT_EQ(sound->PlayingCount(), 1);
    data->SetSoundEnable(true);
    Frames(1);
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 1.0f);
}

TEST_F(SoundSystemTest, BorrowedPlayersStayOffTheBusyListUntilReturned) {
    engine::AudioPlayer* borrowed = sound->ObtainAudioSource();
    ASSERT_NE(borrowed, nullptr);
    borrowed->SetClip(Clip("engine", 1.0f));
    borrowed->SetLoop(true);
    borrowed->Play();
    Frames(2);
    EXPECT_EQ(sound->PlayingCount(), 0);
    EXPECT_EQ(sound->FreeCount(), 0);
    sound->ReleaseObtainedAudioSource(borrowed);
    EXPECT_FALSE(borrowed->IsPlaying());
    EXPECT_FALSE(borrowed->Loop());
    // Returning a player stops it and clears its loop flag and clip, so the next user does not
    // inherit them.
    EXPECT_EQ(borrowed->Clip(), nullptr);
    EXPECT_EQ(sound->FreeCount(), 1);
}

TEST(SoundResourceSetTest, ParsesASetAndRefusesBrokenEntriesNamingThem) {
    const auto set = SoundResourceSet::Parse(
        "Main.asset",
        R"({"soundProperties": [{"index": 4, "clip": "Sound/merge.mp3", "volume": 0.5, "isLoop": true}]})");
    ASSERT_EQ(set.soundProperties.size(), 1u);
    EXPECT_EQ(set.soundProperties[0].property.index, 4);
    EXPECT_FLOAT_EQ(set.soundProperties[0].property.volume, 0.5f);
    EXPECT_TRUE(set.soundProperties[0].property.isLoop);
    EXPECT_TRUE(set.soundProperties[0].property.canDuplicate);

    struct Case {
        const char* text;
        const char* error;
    };
    // Each text breaks one rule; entries are numbered from 0, so the repeated id is reported at
    // the second entry as [1].
    for (const Case& c :
         {Case{"[]", "not a JSON object"},
          {R"({"soundProperties": {}})", "'soundProperties' must be a list"},
          {R"({"soundProperties": [{"index": 1}]})", "soundProperties[0]: 'clip' is missing"},
          {R"({"soundProperties": [{"index": 1, "clip": "a"}, {"index": 1, "clip": "b"}]})",
           "soundProperties[1]: id 1 is used twice"},
          {R"({"soundProperties": [{"clip": "a", "volume": 3}]})", "'volume' must lie in 0..1"}}) {
        try {
            SoundResourceSet::Parse("Main.asset", c.text);
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
            // rfind with position 0 matches only at the start, so the message must begin with the
            // file name.
            EXPECT_EQ(std::string(e.what()).rfind("Main.asset", 0), 0u) << e.what();
        }
    }
}

namespace {
class VibrationSystemTest : public services::ServicesFixture {};
}  // namespace

TEST_F(VibrationSystemTest, PulsesCloserThanTheIntervalAreDroppedInRealTime) {
    auto* vibration = SystemEntry::AddSystem(std::make_unique<VibrationSystem>());
    engine.GetTime().SetTimeScale(0.2f);  // slow motion must not stretch the interval
    const int before = engine::Vibrator::PulseCount();
    std::vector<bool> given;
    for (int i = 0; i < 3; ++i) {
        given.push_back(vibration->StrongVibrate());
        Seconds(0.1f);
    }
    // The tries come at about 0, 0.1 and 0.2 s. The third passes because the interval counts from
    // the last pulse given; if the dropped one restarted it, only 0.1 s would have gone by.
    EXPECT_EQ(given, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(engine::Vibrator::PulseCount() - before, 2);

    data->SetVibrationEnable(false);
    // Waiting well past the interval leaves the player's setting as the only reason for the
    // refusal.
    Seconds(1.0f);
    EXPECT_FALSE(vibration->WeakVibrate());
}
