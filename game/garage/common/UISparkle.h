#pragma once

namespace engine {
class Node;
}

namespace game {

// The interface's particle bursts (merge stars, gift confetti, the trash can's puff): every
// child image of the effect node flies from the centre out to where the prefab put it, growing
// and fading, over `duration` seconds.
class UISparkle {
public:
    static void Play(engine::Node& fx, float duration = 0.6f);
};

}  // namespace game
