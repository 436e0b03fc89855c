#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIScreen.h"

namespace uitest {

// A root canvas scaled from the 1080 x 1920 reference.
inline engine::Node& MakeCanvas(engine::Node& holder, int sortingOrder = 0, float match = 0) {
    engine::Node& n = holder;
    n.Attach<engine::RectTransform>(n);
    n.Attach<engine::Canvas>(n).SetSortingOrder(sortingOrder);
    n.Attach<engine::CanvasScaler>(n).SetMatchWidthOrHeight(match);
    return n;
}

// A centred-anchor child at a position with a size.
inline engine::Node& AddBox(engine::Node& parent, const std::string& name, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size) {
    engine::Node& n = parent.CreateChild(name);
    auto& rt = n.Attach<engine::RectTransform>(n);
    rt.SetAnchors(anchor, anchor);
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
    return n;
}

// Screen size for one test, on the running engine's screen (an engine and a screen of its own
// when the test has none); back to the default phone afterwards.
struct ScreenScope {
    ScreenScope(float w, float h) {
        if (!engine::Engine::Exists()) ownEngine = std::make_unique<engine::Engine>();
        engine::Engine& e = engine::Engine::Current();
        if (!e.Get<engine::Screen>()) e.AddModule<engine::Screen>(engine::FramePhase::Input);
        engine::UIScreen::SetSize(w, h);
    }
    ~ScreenScope() { engine::UIScreen::Reset(); }
    std::unique_ptr<engine::Engine> ownEngine;
};

}  // namespace uitest
