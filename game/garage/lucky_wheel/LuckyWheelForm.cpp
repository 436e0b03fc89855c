/*
 * Runs the lucky wheel: picks a prize by weight, pays it, and then plays an animation that lands
 * on it. The free, diamond and advertisement buttons all end in DrawOnce, which counts the spin,
 * draws a sector, pays and saves before the wheel moves. Stopping the animation therefore costs
 * the player nothing. The routine DrawProcess then turns the wheel, fades it, shows the prize and
 * lets icons fly. While it runs, spinning blocks new spins and the close button. Sectors 0, 2 and
 * 4 hold coins, 1 gift boxes, 3 and 5 diamonds, and this layout is repeated in OnInit, Pay and
 * RewardItemShow.
 */
#include "game/garage/lucky_wheel/LuckyWheelForm.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineHost.h"
#include "engine/events/EventBus.h"
#include "engine/tween/NodeTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITween.h"
#include "game/data/economy/GameDataUtility.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/save/SaveLimits.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/LuckyWheelCoinTable.h"
#include "game/data/tables/LuckyWheelProbabilityTable.h"
#include "game/runtime/events/GarageEvents.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"
#include "game/services/ads/AdvertisementSystem.h"
#include "game/services/ads/RewardAdLocate.h"
#include "game/services/analytics/ReportEventSystem.h"
#include "game/services/audio/SoundUtility.h"
#include "game/services/audio/VibrationSystem.h"

namespace game {
namespace {

// "X3": built in two steps, which keeps GCC 12's string-copy warning quiet.
std::string Times(int count) {
    std::string text = "X";
    text += std::to_string(count);
    return text;
}

using Ease = engine::EasingFunction::Ease;

// A level without a row of its own gets the last row of the table. Null comes back only when the
// table is empty.
const LuckyWheelCoinTable::Row* CoinRow(int maxUnlockCarLevel) {
    if (const auto* row = LuckyWheelCoinTable::Find(maxUnlockCarLevel)) return row;
    const auto& all = LuckyWheelCoinTable::valueList;
    return all.empty() ? nullptr : &all.back();
}

// Clears the spin state however the spin ends: done, thrown out of, or stopped.
struct SpinGuard {
    // Refers to members of the form, so the form has to outlive the routine that holds the guard.
    bool& spinning;
    int& routine;
    ~SpinGuard() {
        spinning = false;
        routine = 0;
    }
};

}  // namespace

void LuckyWheelForm::OnInit(const std::any& userData) {
    UIFormBase::OnInit(userData);
    windowRoot = &Bind<engine::RectTransform>("SafeArea/Window");
    wheelRoot = &Bind<engine::RectTransform>("SafeArea/Window/Wheel");
    wheelRootCanvasGroup = &Bind<engine::CanvasGroup>("SafeArea/Window/Wheel");
    floatingIndicatorTrans = &Bind<engine::RectTransform>("SafeArea/Window/Pointer");
    rewardRoot = &BindNode("SafeArea/Window/Reward");
    rewardText = &Bind<engine::Text>("SafeArea/Window/Reward/Amount");
    // The order coin, gift box, diamond is the picture index used in RewardItemShow and
    // BurstIcons; burstTargets below follows the same order.
    rewardIcons = {&BindNode("SafeArea/Window/Reward/Coin"), &BindNode("SafeArea/Window/Reward/GiftBox"),
                   &BindNode("SafeArea/Window/Reward/Diamond")};
    // Labels are collected in sector order, so coin sectors 0, 2 and 4 become entries 0, 1 and 2
    // of coinCountTexts. Halving the sector number gives the matching amount, as Pay does.
    for (int k = 0; k < wheelSectorCount; ++k) {
        auto& label =
            Bind<engine::Text>("SafeArea/Window/Wheel/Sectors/Sector" + std::to_string(k) + "/Label");
        if (k == 1)
            giftBoxCountText = &label;
        else if (k == 3 || k == 5)
            diamondCountTexts.push_back(&label);
        else
            coinCountTexts.push_back(&label);
    }
    burstLayer = &Bind<engine::RectTransform>("SafeArea/BurstLayer");
    burstTargets = {&Bind<engine::RectTransform>("SafeArea/CoinTarget"),
                    &Bind<engine::RectTransform>("SafeArea/GiftBoxTarget"),
                    &Bind<engine::RectTransform>("SafeArea/DiamondTarget")};
    closeButton = &Bind<engine::Button>("SafeArea/Window/Close");
    freeButton = &Bind<engine::Button>("SafeArea/Window/Buttons/Free");
    diamondButton = &Bind<engine::Button>("SafeArea/Window/Buttons/Diamond");
    watchAdButton = &Bind<engine::Button>("SafeArea/Window/Buttons/WatchAd");
    diamondCostText = &Bind<engine::Text>("SafeArea/Window/Buttons/Diamond/Label");
    watchAdCountText = &Bind<engine::Text>("SafeArea/Window/Buttons/WatchAd/Count");
    noSpinLeftText = &BindNode("SafeArea/Window/Buttons/Tomorrow");

    closeButton->AddClickListener([this] {
        // The window cannot be closed by its button during a spin.
        if (!spinning) UIUtility::CloseForm(FormType::LuckyWheelForm);
    });
    freeButton->AddClickListener([this] {
        if (spinning) return;
        // Comes before the draw, which records today's date. Recorded first, that date would hide
        // the change of day, and the day's advertisement spins would not come back.
        RefreshAdSpins();
        DrawOnce(false);
        RefreshButtonStatus();
    });
    diamondButton->AddClickListener([this] { OnClickDiamond(); });
    watchAdButton->AddClickListener([this] { OnClickWatchAd(); });
}

void LuckyWheelForm::OnOpen(const std::any& userData) {
    UIFormBase::OnOpen(userData);
    // Comes before the pointer is reset: jumping back to 0 can pass the peg test in SetWheelAngle,
    // which tilts the pointer and marks it as held. The lines below clear that again.
    SetWheelAngle(0);
    pointerTween.Kill();
    rotateAngleTween.Kill();
    floatingIndicatorStickingWithSector = false;
    floatingIndicatorRotateAngle = 0;
    SetPointerAngle(0);
    // The last opening may have ended while the wheel was faded out or the prize was on show.
    wheelRootCanvasGroup->SetAlpha(1);
    wheelRoot->GetNode().SetActive(true);
    rewardRoot->SetActive(false);
    floatingIndicatorTrans->GetNode().SetLocalEulerAngles({0, 0, 0});
    windowRoot->GetNode().SetLocalScale({0, 0, 1});
    engine::NodeTween::Scale(windowRoot->GetNode(), 1.0f, 0.4f)
        .SetEase(Ease::EaseOutBack)
        .SetIgnoreTimeScale();
    RefreshButtonStatus();
    RefreshWheelContent();
    if (auto* report = ReportEventSystem::Get())
        report->ReportRewardAdShow(RewardAdLocate::LuckyWheelFreeDraw);
}

void LuckyWheelForm::OnClose(bool isShutdown, const std::any& userData) {
    // Stopping the spin's routine leaves the tweens it was waiting on running; killed here, or
    // they would go on turning, fading and scaling the window at its next opening.
    if (drawProcess && engine::Engine::Exists()) engine::Engine::Current().Routines().Stop(drawProcess);
    auto& tweens = engine::TweenManager::Current();
    tweens.KillByTarget(wheelRoot);              // the turn
    tweens.KillByTarget(&wheelRoot->GetNode());  // the fades
    tweens.KillByTarget(rewardRoot);             // the reveal
    pointerTween.Kill();
    rotateAngleTween.Kill();
    // Takes away icons still in flight, whose tweens are aimed at the icons themselves and are not
    // reached by the calls above.
    ClearBurst();
    // The idle animations of the two buttons loop without end and have to be stopped by hand.
    tweens.KillByTarget(&freeButton->GetNode());
    tweens.KillByTarget(&diamondButton->GetNode());
    UIFormBase::OnClose(isShutdown, userData);
}

void LuckyWheelForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    UIFormBase::OnUpdate(elapseSeconds, realElapseSeconds);
    // A peg holds the pointer only so long; then it swings back, keeping its lean for the next.
    if (floatingIndicatorStickingWithSector) {
        floatingIndicatorStickingWithSectorTimer += elapseSeconds;
        if (floatingIndicatorStickingWithSectorTimer >= floatingIndicatorStickingWithSectorDuration)
            BounceBackPointer(false);
    }
}

void LuckyWheelForm::SetPointerAngle(float degrees) {
    pointerAngle = degrees;
    floatingIndicatorTrans->GetNode().SetLocalEulerAngles({0, 0, degrees});
}

// Two angles are at work: pointerAngle is what is drawn, floatingIndicatorRotateAngle is the lean
// gathered from the wheel's movement. The drawn angle always swings back to 0; the lean follows
// only when resetRotateAngle is true.
void LuckyWheelForm::BounceBackPointer(bool resetRotateAngle) {
    floatingIndicatorStickingWithSector = false;
    auto& tweens = engine::TweenManager::Current();
    pointerTween.Kill();
    pointerTween = tweens
                       .To([this] { return pointerAngle; }, [this](float v) { SetPointerAngle(v); }, 0.0f,
                           floatingIndicatorBounceBackTime)
                       .SetEase(Ease::EaseOutBack)
                       .SetTarget(floatingIndicatorTrans);
    if (!resetRotateAngle) return;
    // The lean may still be returning from an earlier bounce, and two tweens must not write to it
    // at once.
    rotateAngleTween.Kill();
    rotateAngleTween =
        tweens
            .To([this] { return floatingIndicatorRotateAngle; },
                [this](float v) { floatingIndicatorRotateAngle = v; }, 0.0f, floatingIndicatorBounceBackTime)
            .SetEase(Ease::EaseOutBack)
            .SetTarget(&floatingIndicatorRotateAngle);
}

int LuckyWheelForm::RefreshAdSpins() {
    auto* data = GameDataSystem::Get();
    if (!data) return 0;
    // Before any spin records today's date: a new day gives the day's spins back first.
    data->RefreshLuckyWheelTodayWatchAdCount(SettingUtility::GameSetting().luckyWheelDailyWatchAdCount);
    return data->LuckyWheelTodayWatchAdRemainedCount();
}

// Shows exactly one of four choices, tried in this order: the free first spin, a diamond spin, an
// advertisement spin, or the text that no spin is left. After 3 spins, with 10 diamonds, a cost of
// 20 and 2 advertisement spins, the advertisement button shows.
void LuckyWheelForm::RefreshButtonStatus() {
    const auto* data = GameDataSystem::Get();
    if (!data) return;
    const int adSpins = RefreshAdSpins();
    auto& tweens = engine::TweenManager::Current();
    // Each call starts its animation anew. The old one is stopped first, or endless loops would
    // pile up, and scale and angle are set back because a stopped tween leaves them where they
    // were.
    tweens.KillByTarget(&freeButton->GetNode());
    tweens.KillByTarget(&diamondButton->GetNode());
    freeButton->GetNode().SetLocalScale({1, 1, 1});
    diamondButton->GetNode().SetLocalEulerAngles({0, 0, 0});
    const int cost = SettingUtility::GameSetting().luckyWheelDiamondCost;
    diamondCostText->SetText(std::to_string(cost));
    const bool first = data->LuckyWheelPlayedCount() == 0;
    // The first spin is free, so diamonds are not asked for until it has been played.
    const bool byDiamond = !first && data->DiamondCount() >= cost;
    freeButton->GetNode().SetActive(first);
    diamondButton->GetNode().SetActive(byDiamond);
    watchAdButton->GetNode().SetActive(!first && !byDiamond && adSpins > 0);
    noSpinLeftText->SetActive(!first && !byDiamond && adSpins <= 0);
    watchAdCountText->SetText(std::to_string(adSpins) + " LEFT TODAY");
    if (first) {
        // Swells and shrinks for as long as the button shows.
        engine::NodeTween::Scale(freeButton->GetNode(), 1.2f, 1)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetIgnoreTimeScale();
    } else if (byDiamond) {
        // One shake and a pause of a second, repeated without end.
        auto shake = tweens.Sequence();
        shake.Append(engine::NodeTween::PunchRotation(diamondButton->GetNode(), {0, 0, 10}, 1, 5, 1))
            .AppendInterval(1);
        shake.SetLoops(-1);
        // The target belongs to the whole sequence, so that KillByTarget on the button's node
        // finds it.
        shake.SetTarget(&diamondButton->GetNode());
    }
}

// Called from OnOpen only. Pay reads the same amounts, so the player gets what the wheel shows,
// even if a better car is unlocked before the next opening.
void LuckyWheelForm::RefreshWheelContent() {
    const auto* data = GameDataSystem::Get();
    // Without a save the wheel shows the amounts for level 1. Without a row the earlier amounts
    // stay.
    if (const auto* row = CoinRow(data ? data->MaxUnlockCarLevel() : 1)) {
        coinRewardCounts = {NumberUtility::ToBigInteger(row->BitAmount()),
                            NumberUtility::ToBigInteger(row->NormalAmount()),
                            NumberUtility::ToBigInteger(row->PlentyAmount())};
    }
    for (size_t k = 0; k < coinCountTexts.size(); ++k)
        coinCountTexts[k]->SetText(NumberUtility::ToUnitString(coinRewardCounts[k]));
    // There must be one amount for each diamond label, which means two, for sectors 3 and 5.
    if (diamondCountTexts.size() != diamondRewardCounts.size()) throw GameLogicException("钻石配置不正确");
    for (size_t k = 0; k < diamondCountTexts.size(); ++k)
        diamondCountTexts[k]->SetText(std::to_string(diamondRewardCounts[k]));
    giftBoxCountText->SetText(Times(giftBoxAmount));
}

void LuckyWheelForm::OnClickDiamond() {
    auto* data = GameDataSystem::Get();
    const int cost = SettingUtility::GameSetting().luckyWheelDiamondCost;
    // Checked again at the click, since the balance may have changed after the button was shown.
    if (spinning || !data || data->DiamondCount() < cost) return;
    // As with the free spin, the day's advertisement spins are renewed before today's date is
    // recorded below.
    RefreshAdSpins();
    // The cost is taken before the draw and reaches the file with the prize, in the save that Pay
    // makes.
    data->IncreaseDiamond(-cost);
    engine::Engine::Current().Events().FireNow(this, OnLuckyWheelDiamondSpinEventArgs::Create(cost));
    data->RecordLuckyWheelLastDrawDateTimeToNow();
    DrawOnce(false);
    RefreshButtonStatus();
}

void LuckyWheelForm::OnClickWatchAd() {
    if (spinning) return;
    auto* ads = AdvertisementSystem::Get();
    auto* report = ReportEventSystem::Get();
    if (report) report->ReportRewardAdClick(RewardAdLocate::LuckyWheelFreeDraw);
    // The day may have changed, or the spins run out, while the window was open. With none left,
    // the buttons are brought up to date and no advertisement plays.
    if (RefreshAdSpins() <= 0) {
        RefreshButtonStatus();
        return;
    }
    if (!ads || !ads->CanShowReward()) return;
    if (report) report->ReportRewardAdPlay(RewardAdLocate::LuckyWheelFreeDraw);
    ads->ShowReward([this](bool success) {
        // The window may have closed while the ad played; then the ad pays nothing here.
        if (!success || !UIUtility::IsFormOpened(FormType::LuckyWheelForm)) return;
        if (auto* r = ReportEventSystem::Get()) r->ReportRewardAdClose(RewardAdLocate::LuckyWheelFreeDraw);
        auto* saved = GameDataSystem::Get();
        // The day's spin is used up only here, after the advertisement has succeeded; a broken-off
        // one leaves the count as it was.
        if (!saved || !saved->UseLuckyWheelTodayWatchAd()) {
            RefreshButtonStatus();
            return;
        }
        // Spins for an advertisement draw from the better weights; free and diamond spins use the
        // medium ones.
        DrawOnce(true);
        RefreshButtonStatus();
    });
}

void LuckyWheelForm::DrawOnce(bool useBetterProbability) {
    auto* data = GameDataSystem::Get();
    if (spinning || !data) return;
    // Must come before the draw below, which knows the player's first spin by a count of 1.
    data->SetLuckyWheelPlayedCount(SaveLimits::Increment(data->LuckyWheelPlayedCount()));
    data->RecordLuckyWheelLastDrawDateTimeToNow();
    const int index = CalculateRewardItemIndex(useBetterProbability);
    lastRewardIndex = index;
    // Paid before the animation starts. Should this throw, spinning is still false and the window
    // can be closed.
    Pay(index);
    // Reported from 1 to 6, while the code counts sectors from 0.
    if (auto* report = ReportEventSystem::Get()) report->ReportPlayedLuckyWheel(index + 1);
    // Set before the routine starts, because the guard inside the routine is what clears it again.
    spinning = true;
    drawProcess =
        engine::Engine::Current().Routines().Start(DrawProcess(index), "LuckyWheelForm.DrawProcess");
}

void LuckyWheelForm::Pay(int index) {
    auto* data = GameDataSystem::Get();
    switch (index) {
        case 0:
        case 2:
        case 4:
            // Sectors 0, 2 and 4 give entries 0, 1 and 2: the small, the normal and the large
            // amount.
            GameDataUtility::IncreaseCoinCount(coinRewardCounts[static_cast<size_t>(index / 2)]);
            break;
        case 1: {
            // The level comes from the best car unlocked at the moment of paying, and each box
            // holds a car of that same level.
            const int level =
                SettingUtility::GameSetting().GetAirDropRewardCarLevel(data->MaxUnlockCarLevel());
            for (int k = 0; k < giftBoxAmount; ++k) data->AddExtraCarToData(level);
            break;
        }
        case 3:
        case 5:
            GameDataUtility::IncreaseDiamondCount(diamondRewardCounts[index == 3 ? 0 : 1]);
            break;
        default:
            throw GameLogicException("不支持的奖品index: " + std::to_string(index));
    }
    // The spin's cost and its prize reach the file together, before any animation.
    data->SaveDataImmediate();
}

// Draws a sector by weight. The weights need not add up to 1, since the random value is scaled by
// their sum. With weights 10, 20, 30, 20, 10, 10 and a random value of 0.45, x starts at 45, drops
// to 35 and then to 15, which fits into the 30 of sector 2.
int LuckyWheelForm::CalculateRewardItemIndex(bool useBetterProbability) const {
    const auto& rows = LuckyWheelProbabilityTable::valueList;
    // The rows are matched to sectors by position, so their number has to agree.
    if (static_cast<int>(rows.size()) != wheelSectorCount)
        throw GameLogicException("LuckyWheelProbabilityTable 的奖品数量 " + std::to_string(rows.size()) +
                                 " 和面板数量 " + std::to_string(wheelSectorCount) + " 不吻合");
    const auto* data = GameDataSystem::Get();
    // The first spin has a fixed prize and ignores the weights. DrawOnce has already counted it,
    // hence 1 and not 0.
    if (data && data->LuckyWheelPlayedCount() == 1) return firstPlayRewardIndex;
    double sum = 0;
    for (const auto& row : rows)
        sum += useBetterProbability ? row.BetterProbability() : row.MediumProbability();
    double x = engine::Engine::Current().GetRandom().Value() * sum;
    for (int k = 0; k < wheelSectorCount; ++k) {
        const auto& row = rows[static_cast<size_t>(k)];
        const double w = useBetterProbability ? row.BetterProbability() : row.MediumProbability();
        if (x <= w) return k;
        x -= w;
    }
    throw GameLogicException("无法找到奖品");
}

// Every change of the wheel's angle passes through here, from tweens and resets alike, and the
// pointer's movement is derived from the step between the old angle and the new one.
void LuckyWheelForm::SetWheelAngle(float angle) {
    const float previous = currentWheelAngle;
    currentWheelAngle = angle;
    wheelRoot->GetNode().SetLocalEulerAngles({0, 0, -angle});
    const float a = std::fmod(angle, 360.0f), b = std::fmod(previous, 360.0f);
    // Going from 350 to 5 changes the sector number although no peg lies between them, because the
    // angle starts again at 0. That jump is not counted.
    const bool wrapInTop = a <= 30 && b >= 330;
    // Pegs stand at 30, 90, 150 and so on. A step from 85 to 92 goes from number 0 to number 1, so
    // the peg at 90 has arrived.
    if (std::floor((a - 30) / 60) != std::floor((b - 30) / 60) && !wrapInTop) {
        // A peg reached the pointer and takes it along.
        pointerTween.Kill();
        rotateAngleTween.Kill();
        floatingIndicatorStickingWithSector = true;
        floatingIndicatorStickingWithSectorTimer = 0;
        // The ease used for swinging back overshoots, which can leave the lean below 0; a new peg
        // starts from upright at least.
        floatingIndicatorRotateAngle = std::max(0.0f, floatingIndicatorRotateAngle);
        SoundUtility::PlayMainSound(6);
    }
    if (!floatingIndicatorStickingWithSector) return;
    // While held, the pointer leans by as many degrees as the wheel turns: a lean of 4 and a step
    // of 3 make 7.
    const float tilt = floatingIndicatorRotateAngle + (angle - previous);
    if (tilt >= floatingIndicatorMaxFollowAngle) {
        // Bent as far as it goes: the peg slips past and the pointer snaps back.
        floatingIndicatorRotateAngle = floatingIndicatorMaxFollowAngle;
        SetPointerAngle(floatingIndicatorMaxFollowAngle);
        // Here the lean goes back to 0 as well, unlike the bounce after the holding time in
        // OnUpdate.
        BounceBackPointer(true);
    } else {
        floatingIndicatorRotateAngle = tilt;
        SetPointerAngle(tilt);
    }
}

// Turns the wheel in two tweens, speeding up to t and then slowing down to an end angle worked out
// from the sector. Nothing is drawn here apart from the spot within that sector.
engine::Task<> LuckyWheelForm::WheelRotateAnim(int i) {
    // A random spot within the 60 degrees of sector i: 300 to 360 for sector 0, and 240 to 300 for
    // sector 1.
    const float r = engine::Engine::Current().GetRandom().Range((5.0f - i) * 60, (6.0f - i) * 60);
    const float t = wheelRotateTime * wheelRotateAngleSpeed + 90;
    const float m = std::fmod(t, 360.0f);
    // Drops the full turns of the last spin so that the angle does not grow from spin to spin.
    // Both angles are equal after the modulo, so no peg is counted.
    SetWheelAngle(std::fmod(currentWheelAngle, 360.0f));
    auto& tweens = engine::TweenManager::Current();
    const auto get = [this] { return currentWheelAngle; };
    const auto set = [this](float v) { SetWheelAngle(v); };
    co_await tweens.To(get, set, t, wheelRotateTime).SetEase(Ease::EaseInQuad).SetTarget(wheelRoot);
    // Rounds t up to a full turn, then adds 30, the extra turns and r. With t = 1000 and 3 extra
    // circles, m is 280 and the sum before r is 1000 + 720 + 110 = 1830, which is 30 past a full
    // turn. For sector 1, r = 270 ends at 300, the middle between the pegs at 270 and 330.
    const float end = t + (wheelDecelerationToStopExtraCircleCount - 1) * 360.0f + (360 - m + 30) + r;
    co_await tweens.To(get, set, end, wheelDecelerationTime).SetEase(Ease::EaseOutExpo).SetTarget(wheelRoot);
}

engine::Task<> LuckyWheelForm::RewardItemShow(int i) {
    // Even sectors show the coin (0), sector 1 the gift box (1), sectors 3 and 5 the diamond (2).
    const int picture = (i % 2 == 0) ? 0 : (i == 1 ? 1 : 2);
    // Coins and diamonds fly to the garage's counters, so the garage must be there.
    if (picture != 1 && !UIUtility::IsFormOpened(FormType::CarMergeMainForm))
        throw GameLogicException("CarMergeMainForm窗口没有打开");
    for (int k = 0; k < 3; ++k) rewardIcons[static_cast<size_t>(k)]->SetActive(k == picture);
    if (picture == 0)
        rewardText->SetText(NumberUtility::ToUnitString(coinRewardCounts[static_cast<size_t>(i / 2)]));
    else if (picture == 1)
        rewardText->SetText(Times(giftBoxAmount));
    else
        rewardText->SetText(std::to_string(diamondRewardCounts[i == 3 ? 0 : 1]));
    rewardRoot->SetActive(true);
    rewardRoot->SetLocalScale({0.2f, 0.2f, 1});
    if (picture != 1) SoundUtility::PlayCommonSound(1);
    VibrateUtility::WeakVibrate();
    co_await engine::NodeTween::Scale(*rewardRoot, 1.0f, 0.3f).SetEase(Ease::EaseOutBack);
    co_await engine::WaitSeconds(rewardItemShowDuration);
    // Not awaited: the prize shrinks while its icons are already flying.
    auto shrink = engine::NodeTween::Scale(*rewardRoot, 0.0f, 0.5f);
    (void)shrink;
    // One icon flies for each gift box. For coins and diamonds the number is fixed and says
    // nothing about the amount won.
    const int icons = picture == 0   ? burstCoinIconCount
                      : picture == 1 ? giftBoxAmount
                                     : burstDiamondIconCount;
    co_await BurstIcons(picture, icons);
    rewardRoot->SetActive(false);
}

// Stops and removes the flying icons. It serves both the normal end of a burst and a close in the
// middle of one; with no icons left it does nothing.
void LuckyWheelForm::ClearBurst() {
    auto* tweens = engine::TweenManager::Find();
    for (engine::Node* icon : burstIcons) {
        // The tween goes before the node, since its setter holds a pointer to the icon's
        // rectangle.
        if (tweens) tweens->KillByTarget(icon);
        if (icon->Parent()) icon->Parent()->DetachChild(icon);
    }
    burstIcons.clear();
}

engine::Task<> LuckyWheelForm::BurstIcons(int picture, int count) {
    // Clears the icons however the routine ends, also when it is stopped during the wait at the
    // bottom.
    struct Cleanup {
        LuckyWheelForm& form;
        ~Cleanup() { form.ClearBurst(); }
    } cleanup{*this};
    engine::Node& source = *rewardIcons[static_cast<size_t>(picture)];
    const std::string sprite = source.Get<engine::UIImage>()->Sprite();
    auto* sourceRect = engine::RectTransform::Of(source);
    // The three rectangles are refreshed before their screen positions are read below.
    sourceRect->Refresh();
    burstLayer->Refresh();
    burstTargets[static_cast<size_t>(picture)]->Refresh();
    // The prize and its target have different parents, so both points are brought into the burst
    // layer's space, where the icons live.
    const glm::vec2 from = burstLayer->ScreenToLocalPoint(sourceRect->ScreenPosition());
    const glm::vec2 to =
        burstLayer->ScreenToLocalPoint(burstTargets[static_cast<size_t>(picture)]->ScreenPosition());
    const float endRange = picture == 1 ? burstGiftBoxRandomEndRange : burstRandomEndRange;
    auto& random = engine::Engine::Current().GetRandom();
    auto& tweens = engine::TweenManager::Current();
    for (int k = 0; k < count; ++k) {
        engine::Node& icon = burstLayer->GetNode().CreateChild("BurstIcon");
        auto& rect = icon.Attach<engine::RectTransform>(icon);
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect.SetSizeDelta({110, 110});
        auto& image = icon.Attach<engine::UIImage>(icon);
        image.SetSprite(sprite);
        image.SetPreserveAspect(true);
        // The icons pass over the window and must not catch its clicks.
        image.SetRaycastTarget(false);
        // Each icon gets its own curve: start and end are scattered around the two points, and c1
        // and c2 bend the path near each of them.
        const glm::vec2 start = from + random.InsideUnitCircle() * burstRandomStartRange;
        const glm::vec2 c1 = start + random.InsideUnitCircle() * burstRandomStartControlPointRange;
        const glm::vec2 end = to + random.InsideUnitCircle() * endRange;
        const glm::vec2 c2 = end + random.InsideUnitCircle() * burstRandomEndControlPointRange;
        rect.SetAnchoredPosition(start);
        icon.SetLocalScale({0, 0, 1});
        auto* progress = &rect;
        // The tween runs from 0 to 1 as the curve's parameter and does not read anything back from
        // the icon.
        const auto get = [] { return 0.0f; };
        // Position on a cubic Bezier curve. Halfway, at t = 0.5, the four points weigh 1/8, 3/8,
        // 3/8 and 1/8.
        const auto set = [progress, start, c1, c2, end](float t) {
            const float u = 1 - t;
            progress->SetAnchoredPosition(u * u * u * start + 3 * u * u * t * c1 + 3 * u * t * t * c2 +
                                          t * t * t * end);
            // Grows to full size over the first 15 percent of the way, then shrinks slowly to 0.6
            // at the target.
            const float size = t < 0.15f ? t / 0.15f : 1.0f - 0.4f * t;
            progress->GetNode().SetLocalScale({size, size, 1});
        };
        // The delay lets the icons leave one after another instead of in one clump.
        tweens.To(get, set, 1.0f, eachBurstAnimationTime)
            .SetDelay(k * burstInterval)
            .SetEase(Ease::EaseInOutQuad)
            .SetTarget(&icon)
            .OnComplete([&icon] { icon.SetActive(false); });
        burstIcons.push_back(&icon);
    }
    // The last icon starts after count - 1 intervals, so this wait ends one interval after it
    // lands. With 10 icons, 0.05 s apart and 0.8 s long, the last lands at 1.25 s and the wait
    // ends at 1.3 s. Cleanup then removes the icons.
    co_await engine::WaitSeconds(eachBurstAnimationTime + count * burstInterval);
}

// Plays the whole show for a prize that is already paid and saved, one stage after another.
engine::Task<> LuckyWheelForm::DrawProcess(int i) {
    // Declared first, so that spinning and drawProcess are cleared on each way out, exceptions
    // from the stages included.
    SpinGuard guard{spinning, drawProcess};
    co_await WheelRotateAnim(i);
    co_await engine::UITween::Fade(*wheelRootCanvasGroup, 0, 0.5f);
    SoundUtility::PlayMainSound(7);
    co_await RewardItemShow(i);
    // Not awaited: the wheel fades back in while the buttons return. If the window closes during
    // the fade, OnClose stops it and the next OnOpen sets the alpha back to 1.
    auto fadeIn = engine::UITween::Fade(*wheelRootCanvasGroup, 1, 0.5f);
    (void)fadeIn;
    co_await engine::NextFrame();
    RefreshButtonStatus();
}

}  // namespace game
