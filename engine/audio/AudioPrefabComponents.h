#pragma once

namespace engine {

// Registers the prefab component type "AudioPlayer":
//   {"type": "AudioPlayer", "clip": "Assets/Game/Sound/engine_loop.mp3", "loop": true, "volume": 0.8}
// The clip loads through the running audio module (none loads without one). Idempotent; the
// audio module calls it when it is made.
void RegisterAudioPrefabComponents();

}  // namespace engine
