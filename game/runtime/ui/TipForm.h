#pragma once

#include <string>
#include <vector>

#include "game/runtime/ui/UIFormBase.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// Floating text tips: each tip rises from the start point to the end point over 1 s, stays 1 s,
// fades out over 0.3 s and goes back to the label pool. Several may show at once. Runs on real
// time, so tips move at their pace during slow motion too.
class TipForm final : public UIFormBase {
public:
    static constexpr float kMoveSeconds = 1.0f;
    static constexpr float kStaySeconds = 1.0f;
    static constexpr float kFadeSeconds = 0.3f;

    explicit TipForm(engine::Node& owner) : UIFormBase(owner) {}

    void OnInit(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    void ShowTip(const std::string& tip);

    int ShownTipCount() const { return static_cast<int>(shown.size()); }
    // The label of the i-th tip on screen, oldest first.
    engine::Text* ShownTip(int i) const { return shown[static_cast<size_t>(i)].text; }
    int PooledLabelCount() const { return static_cast<int>(freeLabels.size()); }

private:
    struct Label {
        engine::Node* node;
        engine::Text* text;
        engine::RectTransform* rect;
        float elapsed;
    };
    Label Spawn();
    void Release(const Label& label);

    engine::RectTransform* tipStartPoint = nullptr;
    engine::RectTransform* tipEndPoint = nullptr;
    engine::Text* tipTextTemplate = nullptr;
    std::vector<Label> freeLabels;
    std::vector<Label> shown;
};

}  // namespace game
