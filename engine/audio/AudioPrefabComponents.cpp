/*
 * Teaches the prefab loader to build an AudioPlayer from JSON. Missing fields keep their defaults:
 * no clip, no loop, full volume.
 */
#include "engine/audio/AudioPrefabComponents.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/scene/PrefabComponents.h"

namespace engine {

void RegisterAudioPrefabComponents() {
    PrefabComponents::Register("AudioPlayer", [](Node& node, const nlohmann::json& j) {
        std::string clip;
        if (auto it = j.find("clip"); it != j.end()) {
            if (!it->is_string()) throw std::runtime_error("'clip' must be an asset path");
            clip = it->get<std::string>();
        }
        bool loop = false;
        if (auto it = j.find("loop"); it != j.end()) {
            if (!it->is_boolean()) throw std::runtime_error("'loop' must be true or false");
            loop = it->get<bool>();
        }
        float volume = 1;
        if (auto it = j.find("volume"); it != j.end()) {
            // Both ends of the range are accepted; a value outside it is an error and is not
            // clamped.
            if (!it->is_number() || it->get<float>() < 0 || it->get<float>() > 1)
                throw std::runtime_error("'volume' must be a number from 0 to 1");
            volume = it->get<float>();
        }
        // Attached only after every field has been checked, so bad data throws before the node is
        // changed.
        AudioPlayer& player = node.Attach<AudioPlayer>();
        player.SetLoop(loop);
        player.SetVolume(volume);
        // Without a module or a clip path the player still exists, but its Play starts nothing.
        if (auto* audio = AudioModule::Current(); audio && !clip.empty())
            player.SetClip(audio->LoadClip(clip));
    });
}

}  // namespace engine
