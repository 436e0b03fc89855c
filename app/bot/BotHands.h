#pragma once

namespace engine {
class Engine;
}

namespace app {

// What the two bots share about a person's hands: one tap a frame between them, none while the
// screen is changing (a form being opened, the black mask fading, the garage entering), so a
// tap never lands on a screen that is on its way out, and the stand-in advertisement page of the
// window closed once its reward is earned.
class BotHands {
public:
    // Whether a bot may tap before this frame.
    static bool MayTap(engine::Engine& engine);
    static void Tapped(engine::Engine& engine);
    static bool TransitionRuns(engine::Engine& engine);
    // True while the advertisement page covers the screen: the bots wait under it, and its close
    // button gets a tap once the reward is earned.
    static bool HandleAdPage(engine::Engine& engine);
};

}  // namespace app
