#include "engine/resources/ResourceManager.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineHost.h"

namespace engine {

ResourceManager::ResourceManager(std::string assetRoot) : root(std::move(assetRoot)) {}
ResourceManager::~ResourceManager() = default;

ResourceManager* ResourceManager::Current() {
    return Engine::Exists() ? Engine::Current().Get<ResourceManager>() : nullptr;
}

int ResourceManager::LoadAsset(const std::string& path, AssetType type, LoadAssetCallbacks callbacks) {
    const int id = nextId++;
    pending.push_back({id, path, type, std::move(callbacks)});
    return id;
}

void ResourceManager::Cancel(int loadId) {
    pending.erase(
        std::remove_if(pending.begin(), pending.end(), [&](const Pending& p) { return p.id == loadId; }),
        pending.end());
}

bool ResourceManager::IsLoading(int loadId) const {
    return std::any_of(pending.begin(), pending.end(), [&](const Pending& p) { return p.id == loadId; });
}

void ResourceManager::UnloadAsset(const std::string& path) { cache.erase(path); }
bool ResourceManager::HasAsset(const std::string& path) const { return cache.count(path) != 0; }

std::shared_ptr<Asset> ResourceManager::Read(const std::string& path, AssetType type, std::string& error) {
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    if (path.empty() || path.find("..") != std::string::npos || path.front() == '/') {
        error = "invalid asset path";
        return nullptr;
    }
    std::ifstream in(root + "/" + path, std::ios::binary);
    if (!in) {
        error = "asset not found";
        return nullptr;
    }
    auto asset = std::make_shared<Asset>();
    asset->path = path;
    asset->type = type;
    asset->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "read failed";
        return nullptr;
    }
    cache[path] = asset;
    return asset;
}

void ResourceManager::Update(const Time&) {
    if (pending.empty()) return;
    // Loads requested during the callbacks complete next frame.
    std::vector<Pending> batch;
    batch.swap(pending);
    for (auto& p : batch) {
        std::string error;
        auto asset = Read(p.path, p.type, error);
        if (asset) {
            if (p.callbacks.success)
                Log::Guard("asset " + p.path, [&] { p.callbacks.success(p.path, asset); });
        } else {
            Log::Error("asset " + p.path + ": " + error);
            if (p.callbacks.failure)
                Log::Guard("asset " + p.path, [&] { p.callbacks.failure(p.path, error); });
        }
    }
}

Task<std::shared_ptr<Asset>> ResourceManager::LoadAssetAsync(std::string path, AssetType type) {
    struct State {
        bool done = false;
        std::shared_ptr<Asset> asset;
    };
    auto state = std::make_shared<State>();
    const int id = LoadAsset(path, type,
                             {[state](const std::string&, std::shared_ptr<Asset> a) {
                                  state->done = true;
                                  state->asset = std::move(a);
                              },
                              [state](const std::string&, const std::string&) { state->done = true; }});
    struct CancelOnExit {
        ResourceManager* rm;
        int id;
        ~CancelOnExit() { rm->Cancel(id); }
    } guard{this, id};
    co_await WaitUntil([state] { return state->done; });
    co_return state->asset;
}

}  // namespace engine
