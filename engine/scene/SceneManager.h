#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Module.h"
#include "engine/scene/Node.h"

namespace engine {

class EventBus;
class PrefabLogic;
class ReferencePool;
class ResourceManager;

// Loads scenes (prefabs under the world root) by asset path and unloads them. Each load ends
// with exactly one report on the event bus, queued: LoadSceneSuccessEventArgs or
// LoadSceneFailureEventArgs (missing or broken scene, already loaded, unloaded while loading).
class SceneManager final : public Module {
public:
    SceneManager(ResourceManager& resources, EventBus& events, ReferencePool& pool);
    ~SceneManager() override;

    static SceneManager* Current();  // the running engine's, or null

    // Everything shown lives under this node: loaded scenes, and the entity instances.
    Node& WorldRoot() { return world; }

    // Returns a request id carried by the report. Priority orders nothing yet (one queue).
    int LoadScene(const std::string& sceneAssetName, int priority = 0);
    // Destroys a loaded scene's nodes, or stops its load (which then reports a failure).
    // False when the scene is neither loaded nor loading.
    bool UnloadScene(const std::string& sceneAssetName);
    bool SceneIsLoaded(const std::string& sceneAssetName) const;
    bool SceneIsLoading(const std::string& sceneAssetName) const;
    Node* SceneRoot(const std::string& sceneAssetName) const;  // null unless loaded
    std::vector<std::string> LoadedSceneAssetNames() const;    // in load order
    // Runs on a scene's root just before its nodes are destroyed (the entity manager takes its
    // entities' nodes out of the scene there).
    void SetBeforeUnload(std::function<void(Node&)> hook) { beforeUnload = std::move(hook); }

    void Update(const Time&) override {}
    void Shutdown() override;

private:
    struct Loaded {
        std::string name;
        Node* root = nullptr;
        std::unique_ptr<PrefabLogic> logic;
    };
    struct Loading {
        int requestId;
        int loadId;
    };
    void ReportSuccess(int requestId, const std::string& name);
    void ReportFailure(int requestId, const std::string& name, const std::string& error);
    void OnLoaded(const std::string& name, int requestId, const std::shared_ptr<class Asset>& asset);

    ResourceManager& resources;
    EventBus& events;
    ReferencePool& pool;
    Node world{"World"};
    std::vector<Loaded> loaded;
    std::unordered_map<std::string, Loading> loading;
    std::function<void(Node&)> beforeUnload;
    int nextRequestId = 1;
    bool shutDown = false;
};

}  // namespace engine
