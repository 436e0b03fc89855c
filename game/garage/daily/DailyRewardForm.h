#pragma once

#include <array>

#include "game/garage/daily/DailyRewardRules.h"
#include "game/runtime/ui/UIFormBase.h"

namespace engine {
class Button;
class RectTransform;
class Text;
class UIImage;
}  // namespace engine

namespace game {

// The daily reward's calendar: the week's seven prizes, the days collected, today's prize to
// collect plain or doubled for a rewarded advertisement.
class DailyRewardForm final : public UIFormBase {
public:
    explicit DailyRewardForm(engine::Node& owner) : UIFormBase(owner) {}

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    engine::Button& CollectButton() const { return *collectButton; }
    engine::Button& WatchAdButton() const { return *watchAdButton; }
    engine::Button& CloseButton() const { return *closeButton; }
    // The day today's claim takes, and whether it is still to collect.
    int Day() const { return day; }
    bool Claimable() const { return claimable; }
    const DailyPrize& PrizeOf(int calendarDay) const { return prizes[static_cast<size_t>(calendarDay - 1)]; }
    bool IsDayShownDone(int calendarDay) const;

private:
    struct Tile {
        engine::Node* root = nullptr;
        engine::Text* label = nullptr;
        engine::UIImage* icon = nullptr;
        engine::Text* amount = nullptr;
        engine::Node* extra = nullptr;
        engine::UIImage* extraIcon = nullptr;
        engine::Text* extraText = nullptr;
        engine::Node* done = nullptr;
        engine::Node* today = nullptr;
    };
    void Refresh();
    void ShowTile(Tile& tile, const DailyPrize& prize, bool done, bool isToday);
    void Collect(int multiple);

    engine::RectTransform* windowRoot = nullptr;
    engine::Text* dayText = nullptr;
    engine::Button* collectButton = nullptr;
    engine::Text* collectText = nullptr;
    engine::Button* watchAdButton = nullptr;
    engine::Button* closeButton = nullptr;
    std::array<Tile, DailyRewardRules::kDays> tiles;
    std::array<DailyPrize, DailyRewardRules::kDays> prizes;
    int day = 1;
    int doneInWeek = 0;
    bool claimable = false;
};

}  // namespace game
