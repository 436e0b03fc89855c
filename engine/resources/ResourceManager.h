#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Module.h"
#include "engine/core/Task.h"
#include "engine/resources/Asset.h"

namespace engine {

struct LoadAssetCallbacks {
    std::function<void(const std::string& path, std::shared_ptr<Asset> asset)> success;
    std::function<void(const std::string& path, const std::string& error)> failure;
};

// Turns a file's bytes into an asset of one type. Throws std::runtime_error with a short reason
// when the bytes are broken; the manager adds the path.
using AssetDecoder =
    std::function<std::shared_ptr<Asset>(const std::string& path, std::vector<uint8_t> bytes)>;

// Loads assets by path ("Assets/Game/Table/Unit.bytes") from the asset root. A load completes on
// a later frame than the one that asked, through exactly one of its callbacks, unless it is
// cancelled first. A missing or broken asset is logged with its path and reported as a failure.
// Decoded assets are cached by path and type until unloaded.
class ResourceManager final : public Module {
public:
    explicit ResourceManager(std::string assetRoot);
    ~ResourceManager() override;

    static ResourceManager* Current();  // the running engine's, or null

    const std::string& AssetRoot() const { return root; }
    // Replaces the decoder of one type (the renderer and the audio backend bring real ones).
    void SetDecoder(AssetType type, AssetDecoder decoder);

    // Returns a load id (> 0) for Cancel.
    int LoadAsset(const std::string& path, AssetType type, LoadAssetCallbacks callbacks);
    // The caller is not called back for a cancelled load; an unknown id is ignored.
    void Cancel(int loadId);
    bool IsLoading(int loadId) const;
    int LoadingCount() const;
    // Drops the cached copies of that path; later loads read the file again. Holders keep theirs.
    void UnloadAsset(const std::string& path);
    void UnloadAsset(const std::shared_ptr<Asset>& asset);
    bool HasAsset(const std::string& path) const;

    // Awaitable form: the asset, or null after a failure (already logged).
    Task<std::shared_ptr<Asset>> LoadAssetAsync(std::string path, AssetType type = AssetType::Bytes);

    // A relative path that stays inside the asset root: no "..", ".", empty parts, backslashes,
    // drive letters or leading slash.
    static bool IsSafeAssetPath(const std::string& path);

    void Update(const Time& time) override;
    void Shutdown() override;

private:
    struct Pending {
        int id;
        std::string path;
        AssetType type;
        LoadAssetCallbacks callbacks;
        bool cancelled = false;
    };
    std::shared_ptr<Asset> Read(const std::string& path, AssetType type, std::string& error);
    static std::string CacheKey(const std::string& path, AssetType type);

    std::string root;
    std::vector<Pending> pending;
    std::unordered_map<std::string, std::shared_ptr<Asset>> cache;
    std::unordered_map<int, AssetDecoder> decoders;
    // Shared by every manager of the run: an id from an old engine never names a new load.
    static inline int nextId = 1;
};

}  // namespace engine
