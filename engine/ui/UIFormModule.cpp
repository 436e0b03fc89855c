/*
 * Carries each open request from its serial id to an open form along one of two paths. A closed
 * instance of the same asset is reserved and opened by the next Update; otherwise the asset is
 * loaded and its callback builds a new instance. Both paths end in Open, which moves the tree from
 * the pool node to the group's node and queues the success event. Closing sends the tree back to
 * the pool, where ReleaseExpired later destroys it unless it is reused. Update opens reserved
 * forms, updates the open ones, trims the pool and then rebuilds the draw lists.
 */
#include "engine/ui/UIFormModule.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/events/EventBus.h"
#include "engine/resources/JsonAsset.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/PrefabInstantiator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIForm.h"
#include "engine/ui/UIFormEvents.h"
#include "engine/ui/UIFormLogic.h"
#include "engine/ui/UIGroup.h"
#include "engine/ui/UIPrefabComponents.h"
#include "engine/ui/UITree.h"

namespace engine {

// A request waiting for its asset. The load callbacks find it by serialId; loadId serves to cancel
// the load.
struct UIFormModule::Loading {
    int serialId;
    int loadId;
    std::string assetPath;
    std::string groupName;
    std::any userData;
    double requestedAt;
};

// A request that has reserved a closed instance. While it is listed, neither another request nor
// ReleaseExpired may take that instance.
struct UIFormModule::PendingOpen {
    int serialId;
    UIForm* form;
    std::string groupName;
    std::any userData;
    double requestedAt;
};

namespace {

// A node that already has a rect keeps its own layout; only a newly attached rect is stretched.
RectTransform& StretchRect(Node& n) {
    RectTransform* rt = RectTransform::Of(n);
    if (!rt) {
        rt = &n.Attach<RectTransform>(n);
        rt->SetStretch();
    }
    return *rt;
}

// "Assets/Game/UI/Form/BlackForm.json" -> "BlackForm"
std::string FormName(const std::string& assetPath) {
    // Without a slash, npos + 1 wraps to 0 and the whole path is used. The cut is at the first
    // dot, so "Shop.v2.json" gives "Shop".
    std::string name = assetPath.substr(assetPath.find_last_of('/') + 1);
    if (auto dot = name.find('.'); dot != std::string::npos) name.resize(dot);
    return name;
}

}  // namespace

UIFormModule::UIFormModule() {
    UIPrefabComponents::RegisterAll();
    cameraNode = std::make_unique<Node>("UI Camera");
    auto& camera = cameraNode->Attach<UICamera>();
    root = std::make_unique<Node>("UI Form Instances");
    StretchRect(*root);
    auto& canvas = root->Attach<Canvas>(*root);
    canvas.SetWorldCamera(&camera);
    root->Attach<CanvasScaler>(*root);
    poolNode = &root->CreateChild("Instance Pool");
    StretchRect(*poolNode);
    // Prefabs are built under this node and closed forms return to it. It hangs under the same
    // root as the groups, hence the inactive flag.
    poolNode->SetActive(false);
    // Used until SetInstantiator replaces it. What it throws becomes a failure report in
    // OnAssetLoaded.
    instantiator = [](const Asset& asset, Node& parent) -> Node& {
        const auto* prefab = dynamic_cast<const JsonAsset*>(&asset);
        if (!prefab) throw std::runtime_error("not a prefab asset");
        return PrefabInstantiator::Instantiate(*prefab, parent);
    };
}

// The load callbacks capture this, so outstanding loads are cancelled first. Members are destroyed
// in reverse order of declaration, which would free the instances and groups before the root; the
// explicit reset turns that round.
UIFormModule::~UIFormModule() {
    if (auto* resources = ResourceManager::Current())
        for (const auto& l : loading) resources->Cancel(l.loadId);
    // Form trees go before the objects that describe them.
    root.reset();
}

UIFormModule* UIFormModule::Current() {
    return Engine::Exists() ? Engine::Current().Get<UIFormModule>() : nullptr;
}

RectTransform& UIFormModule::InstanceRect() const { return *RectTransform::Of(*root); }
UICamera& UIFormModule::Camera() const { return *cameraNode->Get<UICamera>(); }

// Without an engine the time is 0.
double UIFormModule::Now() const {
    return Engine::Exists() ? Engine::Current().GetTime().UnscaledTimeSinceStart() : 0.0;
}

// Groups stay in the order they were added, and GetAllLoadedUIForms walks them in that order; the
// depth only feeds the sorting order. They are never removed, so a UIGroup pointer holds for the
// module's life.
bool UIFormModule::AddUIGroup(const std::string& name, int depth) {
    if (HasUIGroup(name)) return false;
    Node& node = root->CreateChild("UI Group " + name);
    StretchRect(node);
    groups.push_back(std::make_unique<UIGroup>(name, depth, node));
    return true;
}

bool UIFormModule::HasUIGroup(const std::string& name) const { return GetUIGroup(name) != nullptr; }

UIGroup* UIFormModule::GetUIGroup(const std::string& name) const {
    for (const auto& g : groups)
        if (g->Name() == name) return g.get();
    return nullptr;
}

std::vector<UIGroup*> UIFormModule::GetAllUIGroups() const {
    std::vector<UIGroup*> out;
    for (const auto& g : groups) out.push_back(g.get());
    return out;
}

int UIFormModule::OpenUIForm(const std::string& assetPath, const std::string& groupName, int,
                             std::any userData) {
    // The id is used up even when the request fails, so the caller can match it with the serialId
    // of the failure event. During shutdown an id is returned but nothing is started or reported.
    const int serialId = nextSerialId++;
    if (shutdown) return serialId;
    if (!HasUIGroup(groupName)) {
        ReportFailure(serialId, assetPath, groupName, "form group \"" + groupName + "\" does not exist",
                      userData);
        return serialId;
    }
    // A closed instance of the same asset opens without loading, on the next update.
    for (const auto& f : instances) {
        // With one closed instance and two requests for its asset in the same frame, the first
        // reserves the instance and the second goes on to load a new one.
        const bool reserved = std::any_of(pendingOpens.begin(), pendingOpens.end(),
                                          [&](const PendingOpen& p) { return p.form == f.get(); });
        if (!f->IsOpen() && !reserved && f->UIFormAssetName() == assetPath) {
            pendingOpens.push_back({serialId, f.get(), groupName, std::move(userData), Now()});
            return serialId;
        }
    }
    auto* resources = ResourceManager::Current();
    if (!resources) {
        ReportFailure(serialId, assetPath, groupName, "no resource module", userData);
        return serialId;
    }
    Loading entry{serialId, 0, assetPath, groupName, std::move(userData), Now()};
    // The entry is listed only once its load id is known, so the callbacks have to run after
    // LoadAsset returns; an earlier one would find no entry and be ignored.
    entry.loadId = resources->LoadAsset(
        assetPath, AssetType::Prefab,
        {[this, serialId](const std::string&, std::shared_ptr<Asset> asset) {
             OnAssetLoaded(serialId, *asset);
         },
         [this, serialId](const std::string&, const std::string& error) { OnAssetFailed(serialId, error); }});
    loading.push_back(std::move(entry));
    return serialId;
}

void UIFormModule::OnAssetFailed(int serialId, const std::string& error) {
    auto it = std::find_if(loading.begin(), loading.end(),
                           [&](const Loading& l) { return l.serialId == serialId; });
    // No entry means the request was dropped in the meantime, so nothing is reported.
    if (it == loading.end()) return;
    Loading entry = std::move(*it);
    loading.erase(it);
    ReportFailure(serialId, entry.assetPath, entry.groupName, error, entry.userData);
}

void UIFormModule::OnAssetLoaded(int serialId, const Asset& asset) {
    auto it = std::find_if(loading.begin(), loading.end(),
                           [&](const Loading& l) { return l.serialId == serialId; });
    if (it == loading.end()) return;
    Loading entry = std::move(*it);
    loading.erase(it);
    // Not null here: OpenUIForm checked the name before loading, and groups are never removed.
    UIGroup* group = GetUIGroup(entry.groupName);
    Node* built = nullptr;
    try {
        built = &instantiator(asset, *poolNode);
    } catch (const std::exception& e) {
        ReportFailure(serialId, entry.assetPath, entry.groupName, e.what(), entry.userData);
        return;
    }
    Node& node = *built;
    UIFormLogic* logic = node.Get<UIFormLogic>();
    if (!logic) {
        // No UIForm describes this tree yet, so DestroyInstance could not find it; it is taken off
        // the pool node directly.
        poolNode->DetachChild(&node);
        ReportFailure(serialId, entry.assetPath, entry.groupName, "the prefab's root has no form logic",
                      entry.userData);
        return;
    }
    StretchRect(node);
    instances.push_back(std::make_unique<UIForm>(entry.assetPath, node, *logic));
    UIForm* form = instances.back().get();
    // Must come before Open, whose log messages use the logic's name.
    logic->Attach(form, FormName(entry.assetPath));
    Open(*form, *group, serialId, true, entry.userData, entry.requestedAt);
}

void UIFormModule::Open(UIForm& form, UIGroup& group, int serialId, bool isNew, const std::any& userData,
                        double requestedAt) {
    form.SetSerialId(serialId);
    UIFormLogic& logic = form.Logic();
    if (isNew) {
        try {
            // A new instance wakes and initialises while still under the pool node. It joins the
            // group only if neither step throws, so a failed form never appears in the group's
            // list.
            UITree::AwakeTree(form.Root());
            logic.OnInit(userData);
        } catch (const std::exception& e) {
            Log::Exception("form " + logic.Name() + " initialisation", e);
            // Copied because DestroyInstance frees the form, and the report still needs the path.
            const std::string path = form.UIFormAssetName();
            DestroyInstance(&form);
            ReportFailure(serialId, path, group.Name(), e.what(), userData);
            return;
        }
    }
    form.Root().SetParent(&group.GetNode());
    form.SetGroup(&group);
    // AddForm leaves the depth at -1 until Refresh, so OnOpen runs before the form has its place
    // and OnDepthChanged follows it.
    group.AddForm(&form);
    Log::Guard("form " + logic.Name() + " open", [&] { logic.OnOpen(userData); });
    group.Refresh();
    if (!Engine::Exists()) return;
    auto* e = Engine::Current().Pool().Acquire<OpenUIFormSuccessEventArgs>();
    e->form = &form;
    e->userData = userData;
    e->duration = static_cast<float>(Now() - requestedAt);
    Engine::Current().Events().Fire(this, e);
}

void UIFormModule::ReportFailure(int serialId, const std::string& assetPath, const std::string& group,
                                 const std::string& error, const std::any& userData) {
    // Logged even without an engine, when there is no bus for the event.
    Log::Error("form " + assetPath + " could not open: " + error);
    if (!Engine::Exists()) return;
    auto* e = Engine::Current().Pool().Acquire<OpenUIFormFailureEventArgs>();
    e->serialId = serialId;
    e->assetName = assetPath;
    e->groupName = group;
    e->errorMessage = error;
    e->userData = userData;
    Engine::Current().Events().Fire(this, e);
}

// Looks for the request in the order of its stages: loading, reserved, open. Only an open form
// gets the userData, through OnClose.
void UIFormModule::CloseUIForm(int serialId, const std::any& userData) {
    auto it = std::find_if(loading.begin(), loading.end(),
                           [&](const Loading& l) { return l.serialId == serialId; });
    if (it != loading.end()) {
        if (auto* resources = ResourceManager::Current()) resources->Cancel(it->loadId);
        loading.erase(it);
        return;
    }
    auto pending = std::find_if(pendingOpens.begin(), pendingOpens.end(),
                                [&](const PendingOpen& p) { return p.serialId == serialId; });
    if (pending != pendingOpens.end()) {
        // The instance becomes free again with its old closedAt, so its time in the pool counts on
        // as if it had not been reserved.
        pendingOpens.erase(pending);
        return;
    }
    CloseUIForm(GetUIForm(serialId), userData);
}

void UIFormModule::CloseUIForm(UIForm* form, const std::any& userData) {
    if (!form || !form->IsOpen()) return;
    // Read before SetGroup(nullptr), since the group is still needed for the Refresh below.
    UIGroup* group = form->Group();
    group->RemoveForm(form);
    // Clearing the group marks the form closed before OnClose runs, so a handler that closes the
    // same form again returns at the check above.
    form->SetGroup(nullptr);
    UIFormLogic& logic = form->Logic();
    Log::Guard("form " + logic.Name() + " close", [&] { logic.OnClose(shutdown, userData); });
    // The forms above move down: closing the middle one of depths 0, 1, 2 gives the top form depth
    // 1.
    group->Refresh();
    form->Root().SetParent(poolNode);
    Log::Guard("form " + logic.Name() + " recycle", [&] { logic.OnRecycle(); });
    form->closedAt = Now();
}

void UIFormModule::CloseAllLoadedUIForms() {
    // The loop runs over a copy, so closing may change the groups' lists. A form already closed by
    // another's OnClose is skipped by CloseUIForm.
    for (UIForm* f : GetAllLoadedUIForms()) CloseUIForm(f);
}

UIForm* UIFormModule::GetUIForm(int serialId) const {
    // A closed instance keeps its last serial id, so the id alone would also match forms in the
    // pool.
    for (const auto& f : instances)
        if (f->IsOpen() && f->SerialId() == serialId) return f.get();
    return nullptr;
}

UIForm* UIFormModule::GetUIForm(const std::string& assetPath) const {
    for (UIForm* f : GetAllLoadedUIForms())
        if (f->UIFormAssetName() == assetPath) return f;
    return nullptr;
}

bool UIFormModule::IsLoadingUIForm(int serialId) const {
    return std::any_of(loading.begin(), loading.end(),
                       [&](const Loading& l) { return l.serialId == serialId; }) ||
           std::any_of(pendingOpens.begin(), pendingOpens.end(),
                       [&](const PendingOpen& p) { return p.serialId == serialId; });
}

std::vector<UIForm*> UIFormModule::GetAllLoadedUIForms() const {
    std::vector<UIForm*> out;
    for (const auto& g : groups)
        for (UIForm* f : g->Forms()) out.push_back(f);
    return out;
}

int UIFormModule::PooledInstanceCount() const {
    return static_cast<int>(
        std::count_if(instances.begin(), instances.end(), [](const auto& f) { return !f->IsOpen(); }));
}

void UIFormModule::DestroyInstance(UIForm* form) {
    auto it =
        std::find_if(instances.begin(), instances.end(), [&](const auto& f) { return f.get() == form; });
    if (it == instances.end()) return;
    // The record is taken off the list but kept alive until the function ends, so it outlasts the
    // tree it refers to.
    std::unique_ptr<UIForm> owned = std::move(*it);
    instances.erase(it);
    Node& node = owned->Root();
    if (Node* parent = node.Parent()) parent->DetachChild(&node);  // destroys the tree
}

void UIFormModule::ReleaseExpired() {
    const double now = Now();
    std::vector<UIForm*> closed;
    for (const auto& f : instances) {
        const bool reserved = std::any_of(pendingOpens.begin(), pendingOpens.end(),
                                          [&](const PendingOpen& p) { return p.form == f.get(); });
        if (!f->IsOpen() && !reserved) closed.push_back(f.get());
    }
    // Longest closed first, so going over capacity costs the instances that have waited longest.
    std::sort(closed.begin(), closed.end(),
              [](const UIForm* a, const UIForm* b) { return a->closedAt < b->closedAt; });
    const size_t capacity = static_cast<size_t>(std::max(0, instanceCapacity));
    for (size_t i = 0; i < closed.size(); ++i) {
        // With capacity 16 and 18 closed instances, i = 0 and 1 see 18 and 17 left and destroy; i
        // = 2 sees 16 and from there only age decides. A negative capacity counts as 0 and keeps
        // none.
        const bool overCapacity = closed.size() - i > capacity;
        if (overCapacity || now - closed[i]->closedAt >= instanceExpireTime) DestroyInstance(closed[i]);
    }
}

void UIFormModule::Update(const Time& time) {
    std::vector<PendingOpen> opens;
    // Swapped out first, so a reservation made from an OnOpen handler goes into the emptied list
    // and waits for the next Update.
    opens.swap(pendingOpens);
    for (auto& p : opens) {
        UIGroup* group = GetUIGroup(p.groupName);
        if (group) Open(*p.form, *group, p.serialId, false, p.userData, p.requestedAt);
    }
    // Runs after the opens, so a form opened just above gets its first OnUpdate in the same frame.
    for (UIForm* f : GetAllLoadedUIForms()) {
        if (!f->IsOpen()) continue;  // closed by a form updated before it
        UIFormLogic& logic = f->Logic();
        Log::Guard("form " + logic.Name() + " update",
                   [&] { logic.OnUpdate(time.DeltaTime(), time.UnscaledDeltaTime()); });
    }
    UITree::UpdateBehaviours(time.DeltaTime(), time.UnscaledDeltaTime());
    // Kept behind the update loop, which holds plain form pointers: a form closed during the loop
    // is still allocated when its turn comes.
    ReleaseExpired();
    drawList.Clear();
    backgroundDrawList.Clear();
    UITree::BuildDrawList(drawList, &backgroundDrawList);
}

void UIFormModule::Shutdown() {
    if (shutdown) return;
    // Set before the closing starts, so OnClose receives isShutdown as true and an OpenUIForm call
    // made from it starts nothing. Requests still waiting are dropped below without a report.
    shutdown = true;
    CloseAllLoadedUIForms();
    if (auto* resources = ResourceManager::Current())
        for (const auto& l : loading) resources->Cancel(l.loadId);
    loading.clear();
    pendingOpens.clear();
}

}  // namespace engine
