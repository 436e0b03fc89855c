/*
 * Moves components through staged membership, so the list walked by the update loops never changes
 * order under them. AddComponent and RemoveComponent attach or detach at once but only note the
 * change in a waiting map; OnLateUpdate then merges it into componentDic and sortedComponentList,
 * which hold the same components. Removed ones pass through the graveyard, which delays their
 * destruction. OnInit must come first, since it decides whether the entity carries components, and
 * m_Available, set from show to hide, gates additions, removals and updates.
 */
#include "game/runtime/components/EntityLogic.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "game/runtime/components/ComponentInnerEventArgs.h"

namespace game {

EntityLogic::EntityLogic() = default;
EntityLogic::~EntityLogic() = default;

void EntityLogic::SetVisible(bool visible) {
    m_Visible = visible;
    if (CachedTransform()) CachedTransform()->SetActive(visible);
}

void EntityLogic::OnInit() {
    engine::Entity::OnInit();
    m_Visible = CachedTransform() && CachedTransform()->ActiveSelf();
    // Asked here and not in the constructor, where a virtual call would not reach a subclass's
    // override.
    hasComponentContainers = NeedEntityComponent();
}

void EntityLogic::OnShow() {
    engine::Entity::OnShow();
    graveyard.clear();
    m_Available = true;
    if (!m_Visible) SetVisible(true);
    m_Visible = true;
}

void EntityLogic::OnHide(bool isShutdown) {
    if (isShutdown) return;
    engine::Node* node = CachedTransform();
    if (node && OriginalParent() && node->Parent() != OriginalParent()) node->SetParent(OriginalParent());
    if (m_Available && m_Visible) SetVisible(false);
    // Cleared before the detaches below, so an AddComponent or RemoveComponent made from inside
    // one returns at once and cannot alter the containers.
    m_Available = false;
    if (hasComponentContainers) {
        // Keep every component alive while detaching: a detach may look at its neighbours.
        componentDic.clear();
        // Swapping empties the member list, which ends an update loop that is still on the stack,
        // and leaves a local list that no callback can change during the walk.
        std::vector<ComponentPtr> attached;
        attached.swap(sortedComponentList);
        for (auto& c : attached) {
            if (componentsWaitToRemoveDic.count(c->ID())) continue;  // already detached this frame
            engine::Log::Guard("component " + std::to_string(c->ID()) + " detach",
                               [&] { c->OnComponentDetach(); });
            c->SetEntityLogic(nullptr);
        }
        std::map<int, ComponentPtr> waiting;
        waiting.swap(componentsWaitToAttachDic);
        for (auto& [id, c] : waiting) {
            EntityComponentBase* component = c.get();
            engine::Log::Guard("component " + std::to_string(id) + " detach",
                               [component] { component->OnComponentDetach(); });
            c->SetEntityLogic(nullptr);
        }
        for (auto& [id, c] : componentsWaitToRemoveDic) graveyard.push_back(std::move(c));
        componentsWaitToRemoveDic.clear();
        for (auto& c : attached) graveyard.push_back(std::move(c));
        for (auto& [id, c] : waiting) graveyard.push_back(std::move(c));
    }
    engine::Entity::OnHide(isShutdown);
}

void EntityLogic::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    engine::Entity::OnUpdate(elapseSeconds, realElapseSeconds);
    if (!hasComponentContainers) return;
    // Goes by index and rereads the size, because a component may hide the entity and empty the
    // list mid-loop; an iterator would then dangle. Components added meanwhile sit in the waiting
    // map and do not lengthen this walk.
    for (size_t i = 0; i < sortedComponentList.size(); ++i) {
        if (!m_Available) break;
        ComponentPtr c = sortedComponentList[i];  // held: the list may be emptied by a hide
        if (c->Available()) c->OnEntityUpdate(elapseSeconds, realElapseSeconds);
    }
}

void EntityLogic::OnLateUpdate(float elapseSeconds, float realElapseSeconds) {
    engine::Entity::OnLateUpdate(elapseSeconds, realElapseSeconds);
    if (!hasComponentContainers || !m_Available) return;
    for (size_t i = 0; i < sortedComponentList.size(); ++i) {
        if (!m_Available) return;
        ComponentPtr c = sortedComponentList[i];
        if (c->Available()) c->OnEntityLateUpdate(elapseSeconds, realElapseSeconds);
    }
    bool changed = false;
    if (!componentsWaitToRemoveDic.empty()) {
        // Removals go first so that a kind can be replaced within one frame: after
        // RemoveComponent(4) and AddComponent of a new 4, the old entry is erased here and the new
        // one finds its key free below.
        for (auto& [id, c] : componentsWaitToRemoveDic) {
            componentDic.erase(id);
            sortedComponentList.erase(std::remove(sortedComponentList.begin(), sortedComponentList.end(), c),
                                      sortedComponentList.end());
            graveyard.push_back(std::move(c));
        }
        componentsWaitToRemoveDic.clear();
        changed = true;
    }
    int duplicate = 0;
    if (!componentsWaitToAttachDic.empty()) {
        std::map<int, ComponentPtr> adding;
        adding.swap(componentsWaitToAttachDic);
        for (auto& [id, c] : adding) {
            if (componentDic.emplace(id, c).second) {
                sortedComponentList.push_back(c);
                continue;
            }
            // The others still merge, and the refused one is detached: dropped while attached,
            // it would go on answering events it subscribed to after it is gone.
            duplicate = id;
            EntityComponentBase* component = c.get();
            engine::Log::Guard("component " + std::to_string(id) + " detach",
                               [component] { component->OnComponentDetach(); });
            c->SetEntityLogic(nullptr);
            graveyard.push_back(c);
        }
        SortComponents();
    } else if (changed) {
        SortComponents();
    }
    graveyard.clear();
    // Thrown last, when the merge, the sort and the cleanup are done. If several were refused, the
    // highest id is named, as the map is walked in ascending order.
    if (duplicate) throw std::logic_error("component " + std::to_string(duplicate) + " is attached already");
}

void EntityLogic::AddComponent(std::shared_ptr<EntityComponentBase> component) {
    if (!component || !hasComponentContainers || !m_Available) return;
    const int id = component->ID();
    // Looks only at the waiting map. A kind that is still in componentDic is accepted, because its
    // removal may be pending or may follow before the late pass; if it is still there then, the
    // late pass refuses the newcomer.
    if (componentsWaitToAttachDic.count(id))
        throw std::logic_error("component " + std::to_string(id) + " is waiting to attach already");
    // Stored before the attach runs, so a component can already be looked up, or remove itself,
    // from its own OnComponentAttach.
    componentsWaitToAttachDic.emplace(id, component);
    component->SetEntityLogic(this);
    component->OnComponentAttach();
}

void EntityLogic::RemoveComponent(EntityComponentBase* component) {
    if (component) RemoveComponent(component->ID());
}

void EntityLogic::RemoveComponent(int componentID) {
    if (!hasComponentContainers || !m_Available) return;
    if (componentsWaitToRemoveDic.count(componentID)) return;
    // A component that was never merged is in no update list, so it goes straight to the
    // graveyard, which keeps it alive if it is removing itself.
    if (auto it = componentsWaitToAttachDic.find(componentID); it != componentsWaitToAttachDic.end()) {
        ComponentPtr c = std::move(it->second);
        componentsWaitToAttachDic.erase(it);
        graveyard.push_back(c);
        c->OnComponentDetach();
        c->SetEntityLogic(nullptr);
    }
    // The component stays in the dictionary and the sorted list until the late pass, since erasing
    // it now would shift the indices of a running update loop. It is entered as waiting before its
    // detach, so a nested removal of the same id returns early.
    if (auto it = componentDic.find(componentID); it != componentDic.end()) {
        ComponentPtr c = it->second;
        componentsWaitToRemoveDic.emplace(componentID, c);
        c->OnComponentDetach();
        c->SetEntityLogic(nullptr);
    }
}

bool EntityLogic::ContainComponent(int componentID) const { return GetComponent(componentID) != nullptr; }

EntityComponentBase* EntityLogic::GetComponent(int componentID) const {
    if (!hasComponentContainers) return nullptr;
    if (auto it = componentDic.find(componentID); it != componentDic.end() && it->second->Available())
        return it->second.get();
    // Reached also when the attached component is already detached: after a removal and a new
    // addition of kind 4 in one frame, the old one is skipped above and the new one is returned
    // here.
    if (auto it = componentsWaitToAttachDic.find(componentID);
        it != componentsWaitToAttachDic.end() && it->second->Available())
        return it->second.get();
    return nullptr;
}

void EntityLogic::FireComponentInnerEvent(EntityComponentBase* sender, ComponentInnerEventArgs* e) {
    componentEventPool.FireNow(sender, e);
}

void EntityLogic::SubscribeComponentInnerEvent(int eventId, engine::HandlerKey key,
                                               ComponentInnerEventHandler handler) {
    componentEventPool.Subscribe(eventId, key, std::move(handler));
}

void EntityLogic::UnSubscribeComponentInnerEvent(int eventId, engine::HandlerKey key) {
    componentEventPool.Unsubscribe(eventId, key);
}

void EntityLogic::SortComponents() {
    // Priorities 100, 80 and 95 end up as 80, 95, 100. std::sort is not stable, so components of
    // equal priority must not rely on their order among themselves.
    std::sort(sortedComponentList.begin(), sortedComponentList.end(),
              [](const ComponentPtr& x, const ComponentPtr& y) { return ComponentCompare(*x, *y) < 0; });
}

std::vector<EntityComponentBase*> EntityLogic::SortedComponents() const {
    std::vector<EntityComponentBase*> out;
    for (const auto& c : sortedComponentList) out.push_back(c.get());
    return out;
}

}  // namespace game
