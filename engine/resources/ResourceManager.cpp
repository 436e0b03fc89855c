/*
 * Queues load requests and serves them on the next Update: LoadAsset only appends to pending,
 * Update takes each entry through Read, and Read goes from cache to file to decoder and stores the
 * result. The load's callback then runs, and finished or cancelled entries are swept out at the
 * end. File reading and decoding happen inside Update, on its caller's thread. Nothing here locks,
 * so pending, cache and decoders must be used from one thread. LoadAssetAsync wraps the same queue
 * for coroutines.
 */
#include "engine/resources/ResourceManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineHost.h"
#include "engine/resources/AssetFiles.h"
#include "engine/resources/JsonAsset.h"
#include "engine/resources/SoundAsset.h"
#include "engine/resources/TextureAsset.h"

namespace engine {
namespace {

std::shared_ptr<Asset> RawAsset(const std::string& path, AssetType type, std::vector<uint8_t> bytes) {
    auto asset = std::make_shared<Asset>();
    asset->path = path;
    asset->type = type;
    asset->bytes = std::move(bytes);
    return asset;
}

}  // namespace

// Registers a default decoder for each type. Json, Setting and Mesh share one parser, but each
// lambda captures its type so that the asset carries the right one.
ResourceManager::ResourceManager(std::string assetRoot) : root(std::move(assetRoot)) {
    auto raw = [](AssetType type) {
        return [type](const std::string& path, std::vector<uint8_t> bytes) {
            return RawAsset(path, type, std::move(bytes));
        };
    };
    auto json = [](AssetType type) {
        return [type](const std::string& path, std::vector<uint8_t> bytes) -> std::shared_ptr<Asset> {
            return JsonAsset::Parse(path, type, std::move(bytes));
        };
    };
    SetDecoder(AssetType::Bytes, raw(AssetType::Bytes));
    SetDecoder(AssetType::Text, raw(AssetType::Text));
    SetDecoder(AssetType::Json, json(AssetType::Json));
    SetDecoder(AssetType::Setting, json(AssetType::Setting));
    SetDecoder(AssetType::Mesh, json(AssetType::Mesh));
    SetDecoder(AssetType::Prefab,
               [](const std::string& path, std::vector<uint8_t> bytes) -> std::shared_ptr<Asset> {
                   auto asset = JsonAsset::Parse(path, AssetType::Prefab, std::move(bytes));
                   // An array or a bare number is valid JSON and parses, so the shape is checked
                   // separately.
                   if (!asset->Json().is_object()) throw std::runtime_error("a prefab is a JSON object");
                   return asset;
               });
    SetDecoder(AssetType::Texture,
               [](const std::string& path, std::vector<uint8_t> bytes) -> std::shared_ptr<Asset> {
                   return TextureAsset::Decode(path, std::move(bytes));
               });
    SetDecoder(AssetType::Sound,
               [](const std::string& path, std::vector<uint8_t> bytes) -> std::shared_ptr<Asset> {
                   auto asset = std::make_shared<SoundAsset>();
                   asset->path = path;
                   asset->type = AssetType::Sound;
                   asset->bytes = std::move(bytes);
                   return asset;
               });
}

ResourceManager::~ResourceManager() = default;

ResourceManager* ResourceManager::Current() {
    return Engine::Exists() ? Engine::Current().Get<ResourceManager>() : nullptr;
}

// Assets already cached were made by the earlier decoder and stay until they are unloaded.
void ResourceManager::SetDecoder(AssetType type, AssetDecoder decoder) {
    decoders[static_cast<int>(type)] = std::move(decoder);
}

// Touches no file: a bad path or an asset already in the cache is also reported from Update, never
// from here.
int ResourceManager::LoadAsset(const std::string& path, AssetType type, LoadAssetCallbacks callbacks) {
    const int id = nextId++;
    pending.push_back({id, path, type, std::move(callbacks)});
    return id;
}

void ResourceManager::Cancel(int loadId) {
    // Marked, not erased: Update may be walking the list right now.
    for (auto& p : pending)
        if (p.id == loadId) p.cancelled = true;
}

bool ResourceManager::IsLoading(int loadId) const {
    return std::any_of(pending.begin(), pending.end(),
                       [&](const Pending& p) { return p.id == loadId && !p.cancelled; });
}

int ResourceManager::LoadingCount() const {
    return static_cast<int>(
        std::count_if(pending.begin(), pending.end(), [](const Pending& p) { return !p.cancelled; }));
}

// Type number, colon, path: a.json as Json gives "2:a.json", so one file can be cached under
// several types at once.
std::string ResourceManager::CacheKey(const std::string& path, AssetType type) {
    return std::to_string(static_cast<int>(type)) + ":" + path;
}

// The loop counts on Bytes being the first enumerator and Setting the last; a type added outside
// that range would be missed here and in HasAsset.
void ResourceManager::UnloadAsset(const std::string& path) {
    for (int t = static_cast<int>(AssetType::Bytes); t <= static_cast<int>(AssetType::Setting); ++t)
        cache.erase(CacheKey(path, static_cast<AssetType>(t)));
}

void ResourceManager::UnloadAsset(const std::shared_ptr<Asset>& asset) {
    if (!asset) return;
    auto it = cache.find(CacheKey(asset->path, asset->type));
    // Only if the cache still holds this very object; after an unload and a reload the key belongs
    // to a newer one.
    if (it != cache.end() && it->second == asset) cache.erase(it);
}

bool ResourceManager::HasAsset(const std::string& path) const {
    for (int t = static_cast<int>(AssetType::Bytes); t <= static_cast<int>(AssetType::Setting); ++t)
        if (cache.count(CacheKey(path, static_cast<AssetType>(t)))) return true;
    return false;
}

bool ResourceManager::IsSafeAssetPath(const std::string& path) { return AssetFiles::IsSafeAssetPath(path); }

// Failures are not cached, so the next request tries the file again. After a success, later
// requests for the same path and type share one object.
std::shared_ptr<Asset> ResourceManager::Read(const std::string& path, AssetType type, std::string& error) {
    const std::string key = CacheKey(path, type);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::vector<uint8_t> bytes;
    if (!AssetFiles::Read(root, path, type, bytes, error)) return nullptr;
    auto decoder = decoders.find(static_cast<int>(type));
    if (decoder == decoders.end() || !decoder->second) {
        error = std::string("no decoder for ") + AssetTypeName(type) + " assets";
        return nullptr;
    }
    std::shared_ptr<Asset> asset;
    try {
        asset = decoder->second(path, std::move(bytes));
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    if (!asset) {
        error = std::string("not a ") + AssetTypeName(type) + " asset";
        return nullptr;
    }
    // Set after decoding, whatever the decoder wrote, because UnloadAsset rebuilds the key from
    // these two fields.
    asset->path = path;
    asset->type = type;
    cache[key] = asset;
    return asset;
}

void ResourceManager::Update(const Time&) {
    if (pending.empty()) return;
    // Everything asked for before this update completes now: a routine that asks early in the
    // frame resumes in the next one, not the one after. Loads asked for during the callbacks
    // below wait for the next update, so a callback never runs inside the call that asked.
    const int lastAsked = nextId - 1;
    // Walks by index because a callback may call LoadAsset, whose push_back can move the vector's
    // storage; path, type and callbacks are taken out first for the same reason. With nextId at 8,
    // lastAsked is 7, and a load 8 added meanwhile is skipped and survives the erase.
    for (size_t i = 0; i < pending.size(); ++i) {
        if (pending[i].cancelled || pending[i].id > lastAsked) continue;
        pending[i].cancelled = true;  // done: no second completion, whatever the callback does
        const std::string path = pending[i].path;
        const AssetType type = pending[i].type;
        LoadAssetCallbacks callbacks = std::move(pending[i].callbacks);
        std::string error;
        auto asset = Read(path, type, error);
        if (asset) {
            if (callbacks.success) Log::Guard("asset " + path, [&] { callbacks.success(path, asset); });
        } else {
            Log::Error("asset " + path + " (" + AssetTypeName(type) + "): " + error);
            if (callbacks.failure) Log::Guard("asset " + path, [&] { callbacks.failure(path, error); });
        }
    }
    pending.erase(
        std::remove_if(pending.begin(), pending.end(), [](const Pending& p) { return p.cancelled; }),
        pending.end());
}

// Loads still pending are dropped without either callback.
void ResourceManager::Shutdown() {
    pending.clear();
    cache.clear();
}

Task<std::shared_ptr<Asset>> ResourceManager::LoadAssetAsync(std::string path, AssetType type) {
    struct State {
        bool done = false;
        std::shared_ptr<Asset> asset;
    };
    // Shared with the callbacks, so it does not depend on the coroutine frame staying alive.
    auto state = std::make_shared<State>();
    const int id = LoadAsset(path, type,
                             {[state](const std::string&, std::shared_ptr<Asset> a) {
                                  state->done = true;
                                  state->asset = std::move(a);
                              },
                              [state](const std::string&, const std::string&) { state->done = true; }});
    // If the coroutine is destroyed while waiting, its load is cancelled. The manager may be gone
    // by then, so rm is compared with Current() before it is used. After a normal finish the
    // cancel finds nothing left to stop.
    struct CancelOnExit {
        ResourceManager* rm;
        int id;
        ~CancelOnExit() {
            if (ResourceManager::Current() == rm) rm->Cancel(id);
        }
    } guard{this, id};
    // A named awaiter: GCC destroys a temporary one holding captures twice.
    WaitUntil arrived([state] { return state->done; });
    co_await arrived;
    co_return state->asset;
}

}  // namespace engine
