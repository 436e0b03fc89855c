/*
 * Loads assets under the game's own ids and decides on arrival whether a result is still wanted.
 * Load registers an id, starts the engine load and remembers the engine's id for it. Both outcomes
 * pass through TakeWanted, which lets a result reach its callback or has a late asset unloaded.
 * TryStopLoadingResource withdraws an id from the same tables.
 */
#include "game/runtime/assets/ResourceUtility.h"

#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/resources/ResourceManager.h"

namespace game {
namespace {

// This state is shared by all loads and has no lock, so the functions here must not run on several
// threads at once.
int nextResourceId = 0;
std::unordered_set<int> loadingResourceIdSet;
std::unordered_map<int, int> engineLoadIds;  // resource id -> the resource module's load id

// True when the result of that load is still wanted; it no longer is afterwards.
bool TakeWanted(int resourceId) {
    engineLoadIds.erase(resourceId);
    // The erase count is the answer: 1 for a wanted id, 0 for one that was withdrawn or already
    // taken, so a second call for the same id returns false.
    return loadingResourceIdSet.erase(resourceId) != 0;
}

}  // namespace

int ResourceUtility::NextResourceId() {
    // Post-increment makes 0 a valid id, which is why -1 and not 0 stands for no load.
    const int id = nextResourceId++;
    loadingResourceIdSet.insert(id);
    return id;
}

bool ResourceUtility::IsLoading(int resourceId) { return loadingResourceIdSet.count(resourceId) != 0; }

int ResourceUtility::Load(const std::string& fullPath, engine::AssetType type,
                          std::function<void(std::shared_ptr<engine::Asset>)> callback) {
    const int id = NextResourceId();
    auto* resources = engine::ResourceManager::Current();
    if (!resources) {
        engine::Log::Error("asset " + fullPath + ": no resource module");
        // Withdraws the id before the callback, so IsLoading is already false inside it. The
        // callback runs here before Load has returned the id to the caller.
        TakeWanted(id);
        callback(nullptr);
        return id;
    }
    // The success and failure handlers hold the same function through this pointer, so the
    // caller's callback is moved once and not copied for each.
    auto shared = std::make_shared<std::function<void(std::shared_ptr<engine::Asset>)>>(std::move(callback));
    engineLoadIds[id] =
        resources->LoadAsset(fullPath, type,
                             {[id, shared](const std::string&, std::shared_ptr<engine::Asset> asset) {
                                  if (TakeWanted(id))
                                      (*shared)(std::move(asset));
                                  else
                                      UnLoadAsset(asset);
                              },
                              [id, shared](const std::string&, const std::string&) {
                                  if (TakeWanted(id)) (*shared)(nullptr);
                              }});
    return id;
}

int ResourceUtility::LoadSprite(const std::string& spritePath,
                                std::function<void(std::shared_ptr<engine::TextureAsset>)> callback) {
    if (!callback) return -1;
    return Load(AssetPathUtility::GetSpritePath(spritePath), engine::AssetType::Texture,
                [callback = std::move(callback)](std::shared_ptr<engine::Asset> asset) {
                    // A loaded asset that is not a texture arrives as null, just like a failed
                    // load.
                    callback(std::dynamic_pointer_cast<engine::TextureAsset>(asset));
                });
}

void ResourceUtility::TryStopLoadingResource(int resourceId) {
    auto it = engineLoadIds.find(resourceId);
    if (it != engineLoadIds.end()) {
        // Cancels before TakeWanted, which erases the entry that holds the engine's id. An id in
        // neither table, such as -1, passes through without effect.
        if (auto* resources = engine::ResourceManager::Current()) resources->Cancel(it->second);
    }
    TakeWanted(resourceId);
}

void ResourceUtility::UnLoadAsset(const std::shared_ptr<engine::Asset>& asset) {
    if (!asset) return;
    if (auto* resources = engine::ResourceManager::Current()) resources->UnloadAsset(asset);
}

}  // namespace game
