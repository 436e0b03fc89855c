/*
 * Loads the common, main and match sound sets and plays or stops their sounds by id through
 * SoundSystem. The sets live in one function-local static; starting to load the main set drops the
 * match set and the other way round, while the common set stays until Reset or its next load. A
 * set is stored only after all its clip loads have finished. Play and stop calls on a set that is
 * not there do nothing.
 */
#include "game/services/audio/SoundUtility.h"

#include <string>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/SoundAsset.h"
#include "game/runtime/assets/ResourceUtility.h"
#include "game/services/audio/SoundResourceSet.h"
#include "game/services/audio/SoundSystem.h"

namespace game {
namespace {

struct Sets {
    std::unique_ptr<SoundResourceSet> common;
    std::unique_ptr<SoundResourceSet> main;
    std::unique_ptr<SoundResourceSet> match;
};

Sets& Loaded() {
    static Sets sets;
    return sets;
}

// Keeps a reference to the entry across the wait, so the entry list must neither change nor go
// away before the task ends. LoadSet sees to that by awaiting all of them.
engine::Task<> LoadClip(SoundResourceSet::Entry& entry) {
    auto asset =
        co_await ResourceUtility::LoadAssetAsync<engine::Asset>(entry.clipPath, {}, engine::AssetType::Sound);
    if (!asset) co_return;  // logged with its path by the resource module; the sound stays silent
    if (auto* audio = engine::AudioModule::Current()) {
        entry.property.clip = audio->CreateClip(entry.clipPath, asset->bytes);
    } else {
        // Without an audio module the clip gets a name and no sound data, so SoundSystem::Play
        // still finds a clip and does not drop the sound.
        entry.property.clip = std::make_shared<engine::AudioClip>();
        entry.property.clip->name = entry.clipPath;
    }
    // Released only here because CreateClip above still reads the asset's bytes.
    ResourceUtility::UnLoadAsset(asset);
}

// A set with its clips, or null (logged) when the set asset is missing or broken.
engine::Task<std::unique_ptr<SoundResourceSet>> LoadSet(const char* path) {
    auto asset = co_await ResourceUtility::LoadAssetAsync<engine::Asset>(path, {}, engine::AssetType::Text);
    if (!asset) co_return nullptr;
    std::unique_ptr<SoundResourceSet> set;
    try {
        set = std::make_unique<SoundResourceSet>(SoundResourceSet::Parse(path, asset->Text()));
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        co_return nullptr;
    }
    // Parse has copied what it needs into the set, so the text can go before the clips are loaded.
    ResourceUtility::UnLoadAsset(asset);
    std::vector<engine::Task<>> clips;
    // One task per entry, awaited together below. A clip that cannot be loaded leaves its entry
    // without one and does not fail the set.
    for (auto& entry : set->soundProperties) clips.push_back(LoadClip(entry));
    co_await engine::WhenAll(std::move(clips));
    // The entry list is final by now, so the map's pointers stay good. Returning the unique_ptr
    // moves only the pointer and leaves the set in place.
    set->BuildMap();
    co_return set;
}

// A set that is not loaded, a missing sound system and an unknown id all end quietly, so callers
// need no checks.
void PlayFrom(const std::unique_ptr<SoundResourceSet>& set, int id) {
    auto* sound = SoundSystem::Get();
    if (set && sound) sound->Play(set->GetAudio(id));
}

// The sound is looked up in its set, so this works only while that set is loaded: a main loop has
// to be stopped before the match set's loading drops the main set.
void StopFrom(const std::unique_ptr<SoundResourceSet>& set, int id) {
    auto* sound = SoundSystem::Get();
    if (set && sound) sound->StopPlay(set->GetAudio(id));
}

}  // namespace

// A failed load stores null, and the common sounds are then silent.
engine::Task<> SoundUtility::InitialLoadAsync() { Loaded().common = co_await LoadSet(kCommonSetPath); }

engine::Task<> SoundUtility::LoadMainSoundResourcesAsync() {
    // Dropped before the wait, so match sounds can no longer be started by id from this point,
    // even though the main set is not there yet.
    Loaded().match.reset();
    Loaded().main = co_await LoadSet(kMainSetPath);
}

engine::Task<> SoundUtility::LoadMatchSoundResourcesAsync() {
    Loaded().main.reset();
    Loaded().match = co_await LoadSet(kMatchSetPath);
}

void SoundUtility::PlayCommonSound(int id) { PlayFrom(Loaded().common, id); }
void SoundUtility::StopCommonSound(int id) { StopFrom(Loaded().common, id); }
void SoundUtility::PlayMainSound(int id) { PlayFrom(Loaded().main, id); }
void SoundUtility::StopMainSound(int id) { StopFrom(Loaded().main, id); }
void SoundUtility::PlayMatchSound(int id) { PlayFrom(Loaded().match, id); }
void SoundUtility::StopMatchSound(int id) { StopFrom(Loaded().match, id); }

void SoundUtility::PlayRandomCollideSound() {
    // Leaves before the draw, so the engine's random sequence does not advance when there is no
    // match set.
    if (!Loaded().match) return;
    // A draw of 0 plays sound 4 and any other result sound 5, so the match set should define both
    // ids.
    PlayMatchSound(engine::Engine::Current().GetRandom().Range(0, 2) == 0 ? 4 : 5);
}

// These pointers are null while a set is not loaded, and they end with the set: do not keep one
// across a load call or Reset.
const SoundResourceSet* SoundUtility::CommonSoundResourceSet() { return Loaded().common.get(); }
const SoundResourceSet* SoundUtility::MainSoundResourceSet() { return Loaded().main.get(); }
const SoundResourceSet* SoundUtility::MatchSoundResourceSet() { return Loaded().match.get(); }

// Destroys all three sets at once; sounds can be played by id again only after their set is loaded
// anew.
void SoundUtility::Reset() { Loaded() = Sets{}; }

}  // namespace game
