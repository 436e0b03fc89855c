#pragma once

#include <memory>

#include "engine/core/Task.h"

namespace game {

class SoundResourceSet;

// The three sound sets and the calls that play them by id: the common set stays loaded, and
// one of the main (garage) and match (race) sets is loaded at a time.
class SoundUtility {
public:
    static constexpr const char* kCommonSetPath = "Setting/SoundResourceSet/CommonSoundSet.asset";
    static constexpr const char* kMainSetPath = "Setting/SoundResourceSet/MainSoundSet.asset";
    static constexpr const char* kMatchSetPath = "Setting/SoundResourceSet/MatchSoundSet.asset";

    static engine::Task<> InitialLoadAsync();
    static engine::Task<> LoadMainSoundResourcesAsync();
    static engine::Task<> LoadMatchSoundResourcesAsync();

    static void PlayCommonSound(int id);
    static void StopCommonSound(int id);
    static void PlayMainSound(int id);
    static void StopMainSound(int id);
    static void PlayMatchSound(int id);
    static void StopMatchSound(int id);
    static void PlayButtonClickAudio() { PlayCommonSound(0); }
    static void PlayRandomCollideSound();

    static const SoundResourceSet* CommonSoundResourceSet();
    static const SoundResourceSet* MainSoundResourceSet();
    static const SoundResourceSet* MatchSoundResourceSet();

    // Forgets every set (tests, shutdown).
    static void Reset();
};

}  // namespace game
