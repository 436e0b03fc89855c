#pragma once

#include <any>
#include <vector>

#include "engine/ui/UIFormLogic.h"

namespace game {

class StaticUIElement;

// Base of every game form: drives the form's elements (StaticUIElement attachments below its
// root, in tree order) through the form's life and hands the caller's user data to OnOpen.
class UIFormBase : public engine::UIFormLogic {
public:
    explicit UIFormBase(engine::Node& owner) : engine::UIFormLogic(owner) {}
    ~UIFormBase() override;

    const std::vector<StaticUIElement*>& AllStaticElements() const { return allStaticElements; }
    // The user data the opener gave (unwrapped from the open request).
    const std::any& OpenUserData() const { return openUserData; }

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) override;

    // The canvas scaler's match changed (CanvasAdapter): one frame later the form and its
    // elements hear OnCanvasScalarMatchChangedComplete.
    void OnCanvasScalarMatchChanged();
    virtual void OnCanvasScalarMatchChangedComplete() {}

protected:
    std::vector<StaticUIElement*> allStaticElements;

private:
    void NotifyCanvasScalarMatchChanged();

    std::any openUserData;
    int canvasMatchRoutine = 0;
};

}  // namespace game
