/*
 * Tests clips and players on two backends: a silent one whose sounds end as engine time passes,
 * and the SDL mixer opened with a dummy or an unknown driver. Each fixture test gets a fresh
 * engine with a silent AudioModule. Players are never handed that module, yet their voices show up
 * in its count, so an engine with audio has to be alive while they play.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Engine.h"
#include "engine/scene/PrefabComponents.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace engine;

namespace {

// A sound listed here must load and last between 0.04 and 10 seconds.
const char* kSounds[] = {"button_click", "coin",         "merge",     "level_up", "purchase",
                         "gift_open",    "engine_loop",  "boost",     "crash",    "countdown_beep",
                         "finish",       "garage_music", "race_music"};

std::string SoundPath(const char* name) { return std::string("Assets/Game/Sound/") + name + ".mp3"; }

// A mono 16-bit WAV of silence.
std::vector<uint8_t> Wav(float seconds) {
    // Samples are cut to a whole number before doubling, which keeps the byte count even: 0.5 s
    // gives 4000 samples and 8000 bytes.
    const uint32_t rate = 8000, bytes = static_cast<uint32_t>(seconds * rate) * 2;
    std::vector<uint8_t> w;
    // WAV numbers are little-endian, so the lowest byte is pushed first whatever the host's own
    // order.
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        w.push_back(static_cast<uint8_t>(v));
        w.push_back(static_cast<uint8_t>(v >> 8));
    };
    w.insert(w.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: of the 44-byte header 36 remain, plus the
    // samples.
    put32(36 + bytes);
    w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The format block is 16 bytes long: PCM, one channel, the sample rate, the bytes per second,
    // 2 bytes per sample frame and 16 bits per sample. The fields have to follow in this order.
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    w.insert(w.end(), {'d', 'a', 't', 'a'});
    put32(bytes);
    // Zero is silence for signed 16-bit samples.
    w.resize(w.size() + bytes, 0);
    return w;
}

class NullAudioTest : public ::testing::Test {
protected:
    Engine engine;
    // The engine owns the module and this is only a reference to it. The engine member must be
    // declared first, because members are initialised in declaration order and this one calls into
    // it.
    AudioModule& audio = engine.AddModule<AudioModule>(
        FramePhase::Audio,
        std::make_unique<AudioModule>(AudioModule::OpenBackend(false), GEARYARD_ASSET_ROOT));
};

TEST_F(NullAudioTest, EverySoundIsBuiltAndKnowsItsLength) {
    ASSERT_TRUE(audio.IsSilent());
    for (const char* name : kSounds) {
        auto clip = audio.LoadClip(SoundPath(name));
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->length, 0.04f) << name;
        EXPECT_LT(clip->length, 10.0f) << name;
    }
    EXPECT_NEAR(audio.LoadClip(SoundPath("garage_music"))->length, 8.0f, 0.2f);
    EXPECT_NEAR(audio.LoadClip(SoundPath("engine_loop"))->length, 1.0f, 0.1f);
    // Equal pointers show that the second load returns the same clip object.
    EXPECT_EQ(audio.LoadClip(SoundPath("coin")), audio.LoadClip(SoundPath("coin")));  // cached
}

TEST_F(NullAudioTest, MissingOrBrokenClipsAreNull) {
    EXPECT_EQ(audio.LoadClip("Assets/Game/Sound/none.mp3"), nullptr);
    // Sound names come from data: nothing outside the asset root is opened, even when it exists.
    const std::string inside = std::string(GEARYARD_ASSET_ROOT) + "/" + SoundPath("coin");
    // An absolute path, one that climbs out, and one that climbs and comes back. The first and
    // last lead to the real coin sound under the root and must still be refused, so the form of
    // the path decides and not where it ends up.
    for (const std::string& outside :
         {inside, std::string("../bin/") + SoundPath("coin"), std::string("Assets/../") + SoundPath("coin")})
        EXPECT_EQ(audio.LoadClip(outside), nullptr) << outside;
    // Empty data gives null rather than a clip of zero length.
    EXPECT_EQ(audio.CreateClip("empty", {}), nullptr);
    AudioPlayer player;
    player.Play();  // no clip: nothing happens
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(NullAudioTest, SoundsEndAfterTheirLengthAndLoopsUntilStopped) {
    // 8000 bytes of samples at 16000 bytes per second are the 0.5 s expected.
    EXPECT_FLOAT_EQ(NullAudioBackend::EstimateLength(Wav(0.5f)), 0.5f);
    AudioPlayer once, loop;
    once.SetClip(audio.CreateClip("half", Wav(0.5f)));
    // Both players share one clip but keep their own voices, so one ending leaves the other
    // running.
    loop.SetClip(once.Clip());
    loop.SetLoop(true);
    once.Play();
    loop.Play();
    // Stops at 0.4 s, and the next run reaches 0.6 s, so the 0.5 s sound is seen on both sides of
    // its end without waiting in real time.
    engine.RunFor(0.4f);
    EXPECT_TRUE(once.IsPlaying());
    engine.RunFor(0.2f);
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_TRUE(loop.IsPlaying());
    EXPECT_EQ(audio.PlayingVoiceCount(), 1);
    loop.Stop();
    EXPECT_FALSE(loop.IsPlaying());
    EXPECT_EQ(audio.PlayingVoiceCount(), 0);
}

TEST_F(NullAudioTest, AStaleVoiceDoesNotStopItsChannelsNextSound) {
    auto clip = audio.CreateClip("short", Wav(0.1f));
    AudioPlayer first, second;
    first.SetClip(clip);
    second.SetClip(clip);
    second.SetLoop(true);
    first.Play();
    engine.RunFor(0.2f);  // first ended; its channel is free again
    second.Play();
    // The first player was given a voice that has since ended. Stopping by channel alone would
    // silence the second sound if it took over that channel.
    first.Stop();
    EXPECT_TRUE(second.IsPlaying());
}

TEST_F(NullAudioTest, VolumesAreClamped) {
    // Volumes are limited to 0 through 1 instead of being refused: 2 becomes 1 and -1 becomes 0.
    audio.SetMasterVolume(2);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 1);
    audio.SetMasterVolume(-1);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 0);
    AudioPlayer p;
    p.SetVolume(1.5f);
    EXPECT_FLOAT_EQ(p.Volume(), 1);
}

TEST_F(NullAudioTest, PrefabsMakePlayersWithTheirClip) {
    const auto* factory = PrefabComponents::Find("AudioPlayer");
    ASSERT_NE(factory, nullptr);
    Node node;
    (*factory)(node, nlohmann::json::parse(R"({"clip": "Assets/Game/Sound/engine_loop.mp3", "loop": true,
                                                "volume": 0.5})"));
    auto* p = node.Get<AudioPlayer>();
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p->Clip(), nullptr);
    EXPECT_TRUE(p->Loop());
    EXPECT_FLOAT_EQ(p->Volume(), 0.5f);
    // Prefab data is stricter than the setter: a volume of 3 throws here, whereas SetVolume would
    // clamp it.
    EXPECT_THROW((*factory)(node, nlohmann::json::parse(R"({"volume": 3})")), std::runtime_error);
}

// The mixer plays on SDL's dummy driver (no sound card) and tells when a sound ended.
TEST(MixerAudioTest, PlaysOnTheDummyDevice) {
#if defined(__SANITIZE_ADDRESS__)
    // Allocations made while the leak checker is off are not reported. It goes off before the
    // mixer opens, so that what the audio libraries keep does not fail the run.
    __lsan_disable();
#endif
    {
        const char* before = std::getenv("SDL_AUDIODRIVER");
        // The value is copied, because the pointer from getenv may no longer hold it after setenv.
        const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
        // SDL reads the variable when audio opens, so it has to be set before OpenBackend.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Engine engine;
        AudioModule& audio = engine.AddModule<AudioModule>(
            FramePhase::Audio,
            std::make_unique<AudioModule>(AudioModule::OpenBackend(true), GEARYARD_ASSET_ROOT));
        if (audio.IsSilent()) {
            GTEST_SKIP() << "the mixer did not open";
        } else {
            auto clip = audio.LoadClip(SoundPath("coin"));
            ASSERT_NE(clip, nullptr);
            EXPECT_NEAR(clip->length, 0.36f, 0.1f);
            AudioPlayer p;
            p.SetClip(clip);
            p.Play();
            EXPECT_TRUE(p.IsPlaying());
            p.Stop();
            EXPECT_FALSE(p.IsPlaying());
        }
        // An unset variable and an empty one are different states, hence the optional and the two
        // branches.
        if (saved)
            setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
#if defined(__SANITIZE_ADDRESS__)
    // The engine's scope has closed by now, so its teardown also ran with the checker off.
    __lsan_enable();
#endif
}

// No device is never an error: the game goes on silent.
TEST(MixerAudioTest, AMissingDeviceFallsBackToSilence) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    // SDL has no driver of this name, so opening the device fails although a real backend is asked
    // for below.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    {
        Engine engine;
        AudioModule& audio = engine.AddModule<AudioModule>(
            FramePhase::Audio,
            std::make_unique<AudioModule>(AudioModule::OpenBackend(true), GEARYARD_ASSET_ROOT));
        EXPECT_TRUE(audio.IsSilent());
        AudioPlayer p;
        p.SetClip(audio.LoadClip(SoundPath("boost")));
        p.Play();
        // On the silent fallback a player still counts as playing, so code that waits for a sound
        // behaves as it would with a device.
        EXPECT_TRUE(p.IsPlaying());
    }
    if (saved)
        setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
