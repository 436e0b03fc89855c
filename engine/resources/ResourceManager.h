#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Module.h"
#include "engine/core/Task.h"

namespace engine {

enum class AssetType { Bytes, Text, Json, Prefab, Texture, Mesh, Sound, Setting };

// A loaded asset. Every kind keeps the file's bytes; decoders of richer kinds derive from it.
class Asset {
public:
    virtual ~Asset() = default;
    std::string path;
    AssetType type = AssetType::Bytes;
    std::vector<uint8_t> bytes;
    std::string Text() const { return std::string(bytes.begin(), bytes.end()); }
};

struct LoadAssetCallbacks {
    std::function<void(const std::string& path, std::shared_ptr<Asset> asset)> success;
    std::function<void(const std::string& path, const std::string& error)> failure;
};

// Loads assets by path ("Assets/Game/Table/Unit.bytes") from the asset root. A load completes on
// a later frame, through exactly one of its callbacks, unless it is cancelled first. A missing or
// broken asset is logged with its path and reported as a failure.
class ResourceManager final : public Module {
public:
    explicit ResourceManager(std::string assetRoot);
    ~ResourceManager() override;

    static ResourceManager* Current();  // the running engine's, or null

    const std::string& AssetRoot() const { return root; }
    // Returns a load id (> 0) for Cancel.
    int LoadAsset(const std::string& path, AssetType type, LoadAssetCallbacks callbacks);
    // The caller is not called back for a cancelled load; an unknown id is ignored.
    void Cancel(int loadId);
    bool IsLoading(int loadId) const;
    // Drops the cached copy; later loads read the file again.
    void UnloadAsset(const std::string& path);
    bool HasAsset(const std::string& path) const;

    // Awaitable form: the asset, or null after a failure (already logged).
    Task<std::shared_ptr<Asset>> LoadAssetAsync(std::string path, AssetType type = AssetType::Bytes);

    void Update(const Time& time) override;

private:
    struct Pending {
        int id;
        std::string path;
        AssetType type;
        LoadAssetCallbacks callbacks;
    };
    std::shared_ptr<Asset> Read(const std::string& path, AssetType type, std::string& error);

    std::string root;
    std::vector<Pending> pending;
    std::unordered_map<std::string, std::shared_ptr<Asset>> cache;
    int nextId = 1;
};

}  // namespace engine
