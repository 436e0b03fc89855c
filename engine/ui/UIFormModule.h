#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Module.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

class Asset;
class Node;
class RectTransform;
class UICamera;
class UIForm;
class UIGroup;

// The form module: opens form prefabs into named depth groups, keeps closed instances for
// reuse, updates open forms every frame (FramePhase::Forms) and then builds the frame's
// interface draw list. Opening reports success or failure on the event bus, queued
// (OpenUIFormSuccessEventArgs / OpenUIFormFailureEventArgs).
//
// All forms live under one root canvas scaled from the 1080 x 1920 reference (match width),
// drawn through the module's interface camera.
class UIFormModule final : public Module {
public:
    // Builds the node tree of a prefab asset under `parent` and returns its root; throws
    // std::runtime_error on bad data.
    using Instantiator = std::function<Node&(const Asset& asset, Node& parent)>;

    UIFormModule();
    ~UIFormModule() override;

    static UIFormModule* Current();  // the running engine's, or null

    // False when a group of that name exists already.
    bool AddUIGroup(const std::string& name, int depth);
    bool HasUIGroup(const std::string& name) const;
    UIGroup* GetUIGroup(const std::string& name) const;
    std::vector<UIGroup*> GetAllUIGroups() const;

    // Starts opening a form; returns its serial id. The form opens on a later frame.
    int OpenUIForm(const std::string& assetPath, const std::string& groupName, int priority = 0,
                   std::any userData = {});
    // Closes an open form (or drops a form still loading: it then never reports).
    void CloseUIForm(int serialId, const std::any& userData = {});
    void CloseUIForm(UIForm* form, const std::any& userData = {});
    void CloseAllLoadedUIForms();

    UIForm* GetUIForm(int serialId) const;
    // The first open form of that asset, or null.
    UIForm* GetUIForm(const std::string& assetPath) const;
    bool HasUIForm(int serialId) const { return GetUIForm(serialId) != nullptr; }
    bool IsLoadingUIForm(int serialId) const;
    // Open forms, by group then depth.
    std::vector<UIForm*> GetAllLoadedUIForms() const;
    // Closed instances kept for reuse.
    int PooledInstanceCount() const;

    // True from the start of the module's shutdown: forms closing now skip their farewells.
    bool IsShutdown() const { return shutdown; }

    Node& InstanceRoot() const { return *root; }
    RectTransform& InstanceRect() const;
    UICamera& Camera() const;
    const UIDrawList& DrawList() const { return drawList; }
    // Canvases sorted below 0 (the backdrop): drawn before the 3D scene.
    const UIDrawList& BackgroundDrawList() const { return backgroundDrawList; }

    // A closed instance is destroyed after this many real seconds unused, or when more than
    // the capacity are kept.
    float InstanceExpireTime() const { return instanceExpireTime; }
    void SetInstanceExpireTime(float seconds) { instanceExpireTime = seconds; }
    int InstanceCapacity() const { return instanceCapacity; }
    void SetInstanceCapacity(int count) { instanceCapacity = count; }
    void SetInstantiator(Instantiator function) { instantiator = std::move(function); }

    void Update(const Time& time) override;
    void Shutdown() override;

private:
    struct Loading;
    struct PendingOpen;

    void OnAssetLoaded(int serialId, const Asset& asset);
    void OnAssetFailed(int serialId, const std::string& error);
    void Open(UIForm& form, UIGroup& group, int serialId, bool isNew, const std::any& userData,
              double requestedAt);
    void ReportFailure(int serialId, const std::string& assetPath, const std::string& group,
                       const std::string& error, const std::any& userData);
    void DestroyInstance(UIForm* form);
    void ReleaseExpired();
    double Now() const;

    std::unique_ptr<Node> root;
    std::unique_ptr<Node> cameraNode;
    Node* poolNode = nullptr;
    std::vector<std::unique_ptr<UIGroup>> groups;
    std::vector<std::unique_ptr<UIForm>> instances;
    std::vector<Loading> loading;
    std::vector<PendingOpen> pendingOpens;
    Instantiator instantiator;
    UIDrawList drawList;
    UIDrawList backgroundDrawList;
    int nextSerialId = 1;
    float instanceExpireTime = 60;
    int instanceCapacity = 16;
    bool shutdown = false;
};

}  // namespace engine
