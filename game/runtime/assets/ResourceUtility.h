#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/RoutineHost.h"
#include "engine/core/Task.h"
#include "engine/resources/Asset.h"
#include "engine/resources/TextureAsset.h"
#include "game/runtime/assets/AssetPathUtility.h"
#include "game/runtime/assets/CancellationToken.h"

namespace game {

// Asset loading for the game, by id: a load whose result is no longer wanted
// (TryStopLoadingResource) is dropped and freed instead of called back. A load that fails is
// logged with its path by the resource module and called back with null, so nobody waits forever.
class ResourceUtility {
public:
    // Loads GetCommonAssetPath(assetPath) as T (engine::Asset for bytes, engine::JsonAsset, ...).
    // The callback gets the asset as T: null when it failed or is not a T. A null callback loads
    // nothing and returns -1.
    template <class T>
    static int LoadAsset(const std::string& assetPath, std::function<void(std::shared_ptr<T>)> callback,
                         engine::AssetType type = T::kType) {
        if (!callback) return -1;
        return Load(AssetPathUtility::GetCommonAssetPath(assetPath), type,
                    [callback = std::move(callback)](std::shared_ptr<engine::Asset> asset) {
                        callback(std::dynamic_pointer_cast<T>(asset));
                    });
    }

    // The asset, or null when it failed, is not a T, or the token was cancelled meanwhile (then a
    // late asset is unloaded at once).
    template <class T>
    static engine::Task<std::shared_ptr<T>> LoadAssetAsync(std::string assetPath,
                                                           CancellationToken token = {},
                                                           engine::AssetType type = T::kType) {
        auto state = std::make_shared<AsyncState<T>>();
        const int id = LoadAsset<T>(
            assetPath,
            [state](std::shared_ptr<T> asset) {
                state->asset = std::move(asset);
                state->done = true;
            },
            type);
        struct StopOnExit {
            int id;
            ~StopOnExit() { TryStopLoadingResource(id); }
        } stop{id};
        // A named awaiter: GCC destroys a temporary one holding captures twice.
        engine::WaitUntil arrived([state, token] { return state->done || token.IsCancellationRequested(); });
        co_await arrived;
        if (token.IsCancellationRequested()) {
            if (state->asset) UnLoadAsset(state->asset);
            co_return nullptr;
        }
        co_return state->asset;
    }

    // Loads GetSpritePath(spritePath) as a texture; null when it failed.
    static int LoadSprite(const std::string& spritePath,
                          std::function<void(std::shared_ptr<engine::TextureAsset>)> callback);

    // The late result of that load is dropped and freed; an id that already completed is ignored.
    static void TryStopLoadingResource(int resourceId);
    // Gives a loaded asset back to the resource module; null, or no module, does nothing.
    static void UnLoadAsset(const std::shared_ptr<engine::Asset>& asset);
    // The next id (0, 1, 2, ...), registered as wanted.
    static int NextResourceId();
    static bool IsLoading(int resourceId);

private:
    template <class T>
    struct AsyncState {
        bool done = false;
        std::shared_ptr<T> asset;
    };
    static int Load(const std::string& fullPath, engine::AssetType type,
                    std::function<void(std::shared_ptr<engine::Asset>)> callback);
};

}  // namespace game
