/*
 * Adds the click sound to the Button on its own node when it awakes, and does nothing on a node
 * without one.
 */
#include "game/services/audio/ClickAudioPlayer.h"

#include "engine/ui/Button.h"
#include "game/services/audio/SoundUtility.h"

namespace game {

void ClickAudioPlayer::Awake() {
    if (auto* button = GetNode().Get<engine::Button>())
        button->AddClickListener([] { SoundUtility::PlayButtonClickAudio(); });
}

}  // namespace game
