#pragma once

#include <functional>
#include <string>

#include "engine/platform/LocalAdMediation.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

// Draws the stand-in ads in a window: a full-screen page above every form with its own
// countdown and close button (closing before the countdown ends forfeits the reward), and a
// banner strip at the bottom of the safe area.
class StandInAdPresenter final : public engine::LocalAdMediation::Presenter {
public:
    static constexpr float kCloseEarlyAfter = 1;
    // The banner's canvas is laid out for this width.
    static constexpr float kBannerReferenceWidth = 1080;

    ~StandInAdPresenter() override;

    void Show(float seconds, bool closeEarly, std::function<void(bool watched)> finished) override;
    void ShowBanner() override;
    void Update(float realDeltaTime) override;

    bool IsShowing() const { return page != nullptr; }
    engine::Node* Page() const { return page; }
    engine::Node* CloseButton() const { return closeButton; }
    engine::Node* Banner() const { return banner; }
    float Remaining() const { return remaining; }

private:
    void Close();
    void Refresh();
    void PlaceBanner();

    engine::Node* page = nullptr;
    engine::Node* closedPage = nullptr;
    engine::Node* closeButton = nullptr;
    engine::Text* countdownText = nullptr;
    engine::Node* banner = nullptr;
    std::function<void(bool)> finished;
    float remaining = 0;
    float shownFor = 0;
    bool closeEarly = false;
};

}  // namespace game
