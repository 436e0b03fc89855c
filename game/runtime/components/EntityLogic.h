#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/entities/Entity.h"
#include "engine/events/EventBus.h"
#include "game/runtime/components/ComponentInnerEventPool.h"
#include "game/runtime/components/EntityComponentBase.h"

namespace game {

class ComponentInnerEventArgs;

// Base of every entity logic class of the game. Carries the entity's components: attached and
// detached while it is shown, updated once per frame and once late in the frame in ascending
// priority, and talking to each other through inner events that never leave the entity.
// Additions and removals made during a frame are merged in the late pass, removals first.
class EntityLogic : public engine::Entity {
public:
    EntityLogic();
    ~EntityLogic() override;

    // False for entities that carry no components; every component operation is then a no-op.
    virtual bool NeedEntityComponent() const { return true; }
    bool Available() const { return m_Available; }  // from show to hide
    bool Visible() const { return m_Visible; }
    void SetVisible(bool visible);

    void OnInit() override;
    void OnShow() override;
    void OnHide(bool isShutdown) override;
    // Subclasses that override these call the base first.
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnLateUpdate(float elapseSeconds, float realElapseSeconds) override;

    // Attaches at once (attach runs, lookups find it); first updated after the next late pass.
    // Ignored while hidden. A second component of a kind that is still waiting to attach throws
    // std::logic_error.
    void AddComponent(std::shared_ptr<EntityComponentBase> component);
    template <class T, class... Args>
    std::shared_ptr<T> AddComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        AddComponent(std::static_pointer_cast<EntityComponentBase>(component));
        return component;
    }
    // Detaches at once; the component leaves the update list in the late pass.
    void RemoveComponent(int componentID);
    void RemoveComponent(EntityComponentBase* component);
    bool ContainComponent(int componentID) const;
    EntityComponentBase* GetComponent(int componentID) const;
    template <class T>
    T* GetComponent(int componentID) const {
        return dynamic_cast<T*>(GetComponent(componentID));
    }

    // Delivers at once to this entity's handlers of e->Id(); the record goes back to its pool.
    void FireComponentInnerEvent(EntityComponentBase* sender, ComponentInnerEventArgs* e);
    void SubscribeComponentInnerEvent(int eventId, engine::HandlerKey key,
                                      ComponentInnerEventHandler handler);
    void UnSubscribeComponentInnerEvent(int eventId, engine::HandlerKey key);
    template <class T>
    void SubscribeComponentInnerEvent(int eventId, T* object,
                                      void (T::*method)(EntityComponentBase*,
                                                        const ComponentInnerEventArgs&)) {
        SubscribeComponentInnerEvent(
            eventId, engine::HandlerKey::Of(object, method),
            [object, method](EntityComponentBase* s, const ComponentInnerEventArgs& e) {
                (object->*method)(s, e);
            });
    }
    template <class T>
    void UnSubscribeComponentInnerEvent(int eventId, T* object,
                                        void (T::*method)(EntityComponentBase*,
                                                          const ComponentInnerEventArgs&)) {
        UnSubscribeComponentInnerEvent(eventId, engine::HandlerKey::Of(object, method));
    }
    const ComponentInnerEventPool& InnerEvents() const { return componentEventPool; }

    void SortComponents();
    static int ComponentCompare(const EntityComponentBase& x, const EntityComponentBase& y) {
        return x.Priority() - y.Priority();
    }

    // The attached components in update order (for tests and the debug overlay).
    std::vector<EntityComponentBase*> SortedComponents() const;
    int WaitingToAttachCount() const { return static_cast<int>(componentsWaitToAttachDic.size()); }
    int WaitingToRemoveCount() const { return static_cast<int>(componentsWaitToRemoveDic.size()); }

protected:
    bool m_Available = false;
    bool m_Visible = false;

private:
    using ComponentPtr = std::shared_ptr<EntityComponentBase>;
    bool hasComponentContainers = false;
    std::vector<ComponentPtr> sortedComponentList;
    std::map<int, ComponentPtr> componentDic;
    std::map<int, ComponentPtr> componentsWaitToAttachDic;
    std::map<int, ComponentPtr> componentsWaitToRemoveDic;
    // Removed components stay alive until no component call can be on the stack (end of the late
    // pass, or the next show): a component may remove itself, or hide its entity, mid-call.
    std::vector<ComponentPtr> graveyard;
    ComponentInnerEventPool componentEventPool;
};

}  // namespace game
