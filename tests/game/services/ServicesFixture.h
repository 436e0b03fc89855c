/*
 * Gives service tests an engine with silent audio, tweens and a system registry whose
 * GameDataSystem works in a temporary folder. The registry is tied to the engine through
 * SystemFrameModule, so a test moves everything forward with Frames or Seconds. Sounds are built
 * in memory by Wav and reach the audio module through Clip.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "game/data/save/GameDataSystem.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/systems/SystemFrameModule.h"

namespace services {

// A mono 16-bit WAV of that many seconds: the silent backend plays it for exactly that long.
inline std::vector<uint8_t> Wav(float seconds) {
    const uint32_t rate = 8000;
    // Fractions of a sample are cut off. Half a second gives 4000 samples, 8000 data bytes and,
    // with the 44 header bytes, 8044 bytes in all.
    const auto samples = static_cast<uint32_t>(seconds * rate);
    const uint32_t dataBytes = samples * 2;
    std::vector<uint8_t> out;
    auto put32 = [&out](uint32_t v) {
        // Lowest byte first, as WAV requires, whatever the byte order of the machine.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&out](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&out](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    // The size leaves out the "RIFF" tag and the size field itself: 4 bytes for "WAVE", 24 for the
    // format chunk and 8 for the data header make 36.
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    // Bytes per second: 8000 samples of 2 bytes make 16000.
    put32(rate * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(dataBytes);
    out.resize(out.size() + dataBytes, 0);
    return out;
}

// An engine with silent audio, tweens and the system registry holding a save in a temp folder.
class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() /
                  ("gearyard_services_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        audio = &engine.AddModule<engine::AudioModule>(engine::FramePhase::Audio,
                                                       std::make_unique<engine::NullAudioBackend>());
        engine.AddModule<engine::TweenManager>(engine::FramePhase::Tweens, engine.GetTime());
        systems = std::make_unique<game::SystemEntry>();
        // Needs the registry, so that is created first and, in TearDown, released after the engine
        // has shut down.
        engine.AddModule<game::SystemFrameModule>(engine::FramePhase::Game, *systems);
        data = game::SystemEntry::AddSystem(std::make_unique<game::GameDataSystem>(dataDir.string(), true));
    }
    void TearDown() override {
        engine.Shutdown();
        systems.reset();
        std::filesystem::remove_all(dataDir);
    }
    void Seconds(float s) { engine.RunFor(s); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    }
    std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds) {
        return audio->CreateClip(name, Wav(seconds));
    }

    std::filesystem::path dataDir;
    engine::Engine engine;
    engine::AudioModule* audio = nullptr;
    std::unique_ptr<game::SystemEntry> systems;
    game::GameDataSystem* data = nullptr;
};

}  // namespace services
