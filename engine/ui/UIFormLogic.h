#pragma once

#include <any>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Canvas;
class UIForm;

// The behaviour of a form: an attachment on the form prefab's root node, created by the
// prefab's component list. The form module calls its steps: OnInit once per instance, then
// OnOpen / OnClose at every opening (a closed instance may be reused), OnUpdate every frame
// while open and OnDepthChanged whenever its place in its group changes.
class UIFormLogic : public Node::Attachment {
public:
    explicit UIFormLogic(Node& owner) : owner(owner) {}
    ~UIFormLogic() override = default;
    UIFormLogic(const UIFormLogic&) = delete;
    UIFormLogic& operator=(const UIFormLogic&) = delete;

    Node& CachedNode() const { return owner; }
    UIForm* Form() const { return form; }
    // The form's name for messages: its asset name without folder and suffix.
    const std::string& Name() const { return name; }
    bool Available() const { return available; }
    bool Visible() const { return available && visible; }
    void SetVisible(bool value);
    int OriginalLayer() const { return originalLayer; }
    Canvas* CachedCanvas() const { return canvas; }
    // The canvas sorting order the form draws at.
    int SortingOrder() const;

    virtual void OnInit(const std::any& userData);
    virtual void OnOpen(const std::any& userData);
    virtual void OnClose(bool isShutdown, const std::any& userData);
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds);
    // Sets the canvas sorting order to group depth x 1000 + depth in group x 100 and moves the
    // nested canvases with it.
    virtual void OnDepthChanged(int uiGroupDepth, int depthInUIGroup);
    // The instance goes back to the pool.
    virtual void OnRecycle() {}

    // Used by the form module.
    void Attach(UIForm* f, std::string formName) {
        form = f;
        name = std::move(formName);
    }

protected:
    // A named descendant (slash-separated path); throws naming the form and the node when it is
    // missing.
    Node& BindNode(const std::string& path) const;
    // The component T on a named descendant ("" = the form's root); throws naming the form, the
    // node and the component when either is missing.
    template <class T>
    T& Bind(const std::string& path) const {
        Node& n = path.empty() ? owner : BindNode(path);
        T* component = n.Get<T>();
        if (!component) ThrowMissingComponent(path, typeid(T).name());
        return *component;
    }
    [[noreturn]] void ThrowMissingComponent(const std::string& path, const char* typeName) const;

private:
    Node& owner;
    UIForm* form = nullptr;
    std::string name;
    bool available = false;
    bool visible = false;
    int originalLayer = 0;
    Canvas* canvas = nullptr;
    // Nested canvases that sort on their own, with their order relative to the form's.
    std::vector<std::pair<Canvas*, int>> nestedCanvases;
};

}  // namespace engine
