/*
 * Loads prefabs as named scenes under one world node and unloads them again. LoadScene starts an
 * asynchronous asset load and notes it in the loading map; OnLoaded then builds the tree, creates
 * the logic and moves the scene to the loaded list. Outcomes are reported through events that
 * carry the request id, not through return values. A name is refused while it is loading or
 * loaded, so it identifies at most one scene.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/events/EventBus.h"
#include "engine/resources/JsonAsset.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/PrefabInstantiator.h"
#include "engine/scene/PrefabLogic.h"
#include "engine/scene/SceneEvents.h"

namespace engine {

SceneManager::SceneManager(ResourceManager& resources, EventBus& events, ReferencePool& pool)
    : resources(resources), events(events), pool(pool) {}

// The callbacks of pending loads capture this object, so those loads are cancelled before it goes.
SceneManager::~SceneManager() {
    // The resource manager may already be gone when the engine is torn down.
    if (ResourceManager::Current() == &resources)
        for (auto& [name, l] : loading) resources.Cancel(l.loadId);
}

SceneManager* SceneManager::Current() {
    return Engine::Exists() ? Engine::Current().Get<SceneManager>() : nullptr;
}

// The id is returned even for a refused request, whose failure arrives as an event. After Shutdown
// an id is still handed out, but no load starts and no event follows. The second argument is
// ignored.
int SceneManager::LoadScene(const std::string& name, int) {
    const int requestId = nextRequestId++;
    if (shutDown) return requestId;
    if (SceneIsLoaded(name)) {
        ReportFailure(requestId, name, "scene is already loaded");
        return requestId;
    }
    if (SceneIsLoading(name)) {
        ReportFailure(requestId, name, "scene is already being loaded");
        return requestId;
    }
    const int loadId =
        resources.LoadAsset(name, AssetType::Prefab,
                            {[this, name, requestId](const std::string&, std::shared_ptr<Asset> asset) {
                                 OnLoaded(name, requestId, asset);
                             },
                             [this, name, requestId](const std::string&, const std::string& error) {
                                 loading.erase(name);
                                 ReportFailure(requestId, name, error);
                             }});
    // The callbacks erase this entry, which relies on them running after LoadAsset has returned.
    loading[name] = Loading{requestId, loadId};
    return requestId;
}

void SceneManager::OnLoaded(const std::string& name, int requestId, const std::shared_ptr<Asset>& asset) {
    // Cleared first, whatever the outcome, so a failed scene can be requested again.
    loading.erase(name);
    auto prefab = std::dynamic_pointer_cast<JsonAsset>(asset);
    if (!prefab) {
        ReportFailure(requestId, name, "not a prefab");
        return;
    }
    Loaded scene;
    scene.name = name;
    try {
        scene.root = &PrefabInstantiator::Instantiate(*prefab, world);
    } catch (const std::exception& e) {
        Log::Error(e.what());
        ReportFailure(requestId, name, e.what());
        return;
    }
    try {
        scene.logic = PrefabInstantiator::CreateLogic(*prefab, *scene.root);
    } catch (const std::exception& e) {
        Log::Error(e.what());
        // Instantiate cleans up after its own failure, but here the tree already stands in the
        // world and has to be taken out.
        world.DetachChild(scene.root);
        ReportFailure(requestId, name, e.what());
        return;
    }
    // Listed only once the logic is bound, so SceneIsLoaded is still false while factories and
    // BindFields run.
    loaded.push_back(std::move(scene));
    ReportSuccess(requestId, name);
}

bool SceneManager::UnloadScene(const std::string& name) {
    if (auto it = loading.find(name); it != loading.end()) {
        // Copied because erasing the entry destroys it, and both ids are needed afterwards.
        const Loading l = it->second;
        loading.erase(it);
        resources.Cancel(l.loadId);
        ReportFailure(l.requestId, name, "unloaded while loading");
        return true;
    }
    auto it = std::find_if(loaded.begin(), loaded.end(), [&](const Loaded& l) { return l.name == name; });
    if (it == loaded.end()) return false;
    // The root pointer and the logic are taken out before the erase invalidates the iterator. From
    // then on the scene no longer counts as loaded, even while its logic is destroyed and the hook
    // runs.
    Node* root = it->root;
    std::unique_ptr<PrefabLogic> logic = std::move(it->logic);
    loaded.erase(it);
    logic.reset();  // the logic may look at its nodes while it goes
    if (beforeUnload) beforeUnload(*root);
    // The returned owner is discarded, which destroys the tree, so the hook above is the last to
    // see the nodes.
    world.DetachChild(root);
    return true;
}

bool SceneManager::SceneIsLoaded(const std::string& name) const { return SceneRoot(name) != nullptr; }

bool SceneManager::SceneIsLoading(const std::string& name) const { return loading.count(name) != 0; }

// The node belongs to the world; the pointer is good only until the scene is unloaded.
Node* SceneManager::SceneRoot(const std::string& name) const {
    for (const auto& l : loaded)
        if (l.name == name) return l.root;
    return nullptr;
}

std::vector<std::string> SceneManager::LoadedSceneAssetNames() const {
    std::vector<std::string> names;
    for (const auto& l : loaded) names.push_back(l.name);
    return names;
}

void SceneManager::ReportSuccess(int requestId, const std::string& name) {
    auto* e = pool.Acquire<LoadSceneSuccessEventArgs>();
    e->requestId = requestId;
    e->sceneAssetName = name;
    events.Fire(this, e);
}

void SceneManager::ReportFailure(int requestId, const std::string& name, const std::string& error) {
    auto* e = pool.Acquire<LoadSceneFailureEventArgs>();
    e->requestId = requestId;
    e->sceneAssetName = name;
    e->errorMessage = error;
    events.Fire(this, e);
}

// Pending requests are dropped without a failure event, unlike in UnloadScene. Scenes already
// loaded stay in place.
void SceneManager::Shutdown() {
    shutDown = true;
    for (auto& [name, l] : loading) resources.Cancel(l.loadId);
    loading.clear();
}

}  // namespace engine
