#pragma once

#include "engine/scene/Node.h"

namespace game {

class UIFormBase;

// A part of a form (slot grid, car panel, combo banner...): an attachment on a node inside the
// form prefab that receives the form's initialise, open, update, close, depth and canvas-scale
// calls, in the form's tree order, while it is available.
class StaticUIElement : public engine::Node::Attachment {
public:
    explicit StaticUIElement(engine::Node& owner) : owner(owner) {}
    StaticUIElement(const StaticUIElement&) = delete;
    StaticUIElement& operator=(const StaticUIElement&) = delete;

    engine::Node& GetNode() const { return owner; }
    // The form that drives this element (set before OnInit).
    UIFormBase* Form() const { return form; }
    void SetForm(UIFormBase* f) { form = f; }

    bool Available() const { return available; }
    void SetAvailable(bool value) { available = value; }

    virtual void OnInit() {}
    virtual void OnOpen() {}
    virtual void OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
    virtual void OnClose() {}
    virtual void OnDepthChanged(int /*sortingOrder*/) {}
    virtual void OnCanvasScalarMatchChangedComplete() {}

private:
    engine::Node& owner;
    UIFormBase* form = nullptr;
    bool available = true;
};

}  // namespace game
