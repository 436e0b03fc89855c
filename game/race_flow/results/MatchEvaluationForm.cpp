/*
 * Plays the results screen after a race and pays out the race coins. OnOpen resets the widgets and
 * starts PlayEvaluationAnim, a coroutine that slides in the panels, lists the ranking, shows world
 * progress and at last reveals the plain collect button. The two collect paths, plain and by
 * advertisement, both credit the coins first and then run PlayCoinEarningAnim, whose last step
 * calls the open parameter's completion callback. Flying coins are pooled nodes: allCoins knows
 * each one, freeCoins those ready for reuse. StopAll ends both routines and their tweens.
 */
#include "game/race_flow/results/MatchEvaluationForm.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineHost.h"
#include "engine/tween/NodeTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITween.h"
#include "game/data/economy/GameDataUtility.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/race_flow/common/RaceFlowLinks.h"
#include "game/race_flow/common/RegionFlagSprites.h"
#include "game/race_flow/common/UiTemplate.h"
#include "game/race_flow/results/RankEntry.h"
#include "game/race_flow/results/WorldProgress.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/ui/UIUtility.h"
#include "game/services/ads/RewardAdButtonInteractUpdater.h"

namespace game {
namespace {

using Ease = engine::EasingFunction::Ease;

std::string UnitText(const BigInteger& value) { return NumberUtility::ToUnitString(value); }

// Falls back to 1 without settings, so the advertisement then pays the plain amount.
int RewardMultiple() {
    return SettingUtility::HasGameSetting() ? SettingUtility::GameSetting().raceCompleteWatchAdCoinMultiple
                                            : 1;
}

}  // namespace

void MatchEvaluationForm::OnInit(const std::any& userData) {
    UIFormBase::OnInit(userData);
    titleImage = &Bind<engine::UIImage>("SafeArea/Title");
    titleRect = &Bind<engine::RectTransform>("SafeArea/Title");
    titleOutPoint = &Bind<engine::RectTransform>("SafeArea/TitleOutPoint");
    titleInPoint = &Bind<engine::RectTransform>("SafeArea/TitleInPoint");
    rankingListBgRectTrans = &Bind<engine::RectTransform>("SafeArea/Ranking");
    rankingListEntryParent = &BindNode("SafeArea/Ranking/Entries");
    rankingEntryTemplate = &Bind<UiTemplate>("SafeArea/Ranking/EntryTemplate");
    worldProgress = &Bind<WorldProgress>("SafeArea/WorldProgress");
    bottomPanelRoot = &Bind<engine::RectTransform>("SafeArea/BottomPanel");
    bottomPanelOutPoint = &Bind<engine::RectTransform>("SafeArea/BottomPanelOutPoint");
    collectByAdButton = &Bind<engine::Button>("SafeArea/BottomPanel/CollectByAd");
    adButtonUpdater = &Bind<RewardAdButtonInteractUpdater>("SafeArea/BottomPanel/CollectByAd");
    adMultipleText = &Bind<engine::Text>("SafeArea/BottomPanel/CollectByAd/Multiple");
    collectByAdCoinCountText = &Bind<engine::Text>("SafeArea/BottomPanel/CollectByAd/Coins");
    collectButton = &Bind<engine::Button>("SafeArea/BottomPanel/Collect");
    collectButtonRectTrans = &Bind<engine::RectTransform>("SafeArea/BottomPanel/Collect");
    collectButtonUpperPoint = &Bind<engine::RectTransform>("SafeArea/BottomPanel/CollectUpperPoint");
    collectButtonLowerPoint = &Bind<engine::RectTransform>("SafeArea/BottomPanel/CollectLowerPoint");
    collectCoinCountText = &Bind<engine::Text>("SafeArea/BottomPanel/Collect/Coins");
    coinPanelRectTrans = &Bind<engine::RectTransform>("SafeArea/CoinPanel");
    coinPanelOutPoint = &Bind<engine::RectTransform>("SafeArea/CoinPanelOutPoint");
    coinPanelInPoint = &Bind<engine::RectTransform>("SafeArea/CoinPanelInPoint");
    coinCountText = &Bind<engine::Text>("SafeArea/CoinPanel/Count");
    coinTemplate = &Bind<UiTemplate>("CoinTemplate");
    coinLayer = &Bind<engine::RectTransform>("CoinLayer");

    // Read here, before PlayEvaluationAnim first sets the width to 0; PlayRankingList grows the
    // list back to this value.
    rankingListBgOriginWidth = rankingListBgRectTrans->SizeDelta().x;
    collectButton->AddClickListener([this] { OnCollect(); });
    collectByAdButton->AddClickListener([this] { OnCollectByAd(); });
    saveRaceButton = &Bind<engine::Button>("SafeArea/SaveRace");
    saveRaceFace = &Bind<engine::UIImage>("SafeArea/SaveRace/Face");
    saveRaceButton->AddClickListener([this] { OnSaveRace(); });
    coinTemplate->GetNode().SetActive(false);
    rankingEntryTemplate->GetNode().SetActive(false);
}

void MatchEvaluationForm::OnOpen(const std::any& userData) {
    UIFormBase::OnOpen(userData);
    openParameter.reset();
    // The pointer form of any_cast gives null instead of throwing when the user data is of another
    // type. The reset above then keeps an earlier race's parameters and callbacks from being used.
    if (const auto* p = std::any_cast<OpenParameter>(&OpenUserData())) openParameter = *p;
    RaceFlowLinks::ReportRewardAdShow(kRewardAdPlacement);

    collectByAdButton->GetNode().SetActive(true);
    collectButton->GetNode().SetActive(false);
    collectButton->GetNode().SetLocalScale(glm::vec3(0.0f));
    collectButton->SetInteractable(true);
    // Only a race that can be kept shows its button.
    saveRaceButton->GetNode().SetActive(openParameter && openParameter->saveRace);
    saveRaceButton->SetInteractable(true);
    UIUtility::GrayUI(saveRaceFace, false);

    if (auto coins = RaceFlowLinks::AccumulateCoinInRace()) {
        raceGetCoinCount = *coins;
        // With 250 race coins and a multiple of 3 the three labels stand for 250, X3 and 750.
        collectCoinCountText->SetText(UnitText(raceGetCoinCount));
        std::string multiple = "X";
        multiple += std::to_string(RewardMultiple());
        adMultipleText->SetText(std::move(multiple));
        collectByAdCoinCountText->SetText(UnitText(raceGetCoinCount * RewardMultiple()));
    }
    coinCountText->SetText(GameDataSystem::Get() ? GameDataUtility::GetCurrentCoinCountString() : "0");
    coinPanelRectTrans->SetAnchoredPosition(coinPanelOutPoint->AnchoredPosition());
    worldProgress->Hide();
    evaluationAnimDone = false;
    evaluationRoutine = CommonUtility::StartRoutine(PlayEvaluationAnim());
}

void MatchEvaluationForm::OnSaveRace() {
    if (!openParameter || !openParameter->saveRace || !saveRaceButton->IsInteractable()) return;
    const int level = GameDataSystem::Get() ? GameDataSystem::Get()->RaceLevel() : 1;
    std::string error;
    const std::string path = openParameter->saveRace("race-level-" + std::to_string(level), error);
    // An empty path means failure, with the reason in error. The button stays usable so the player
    // can try again.
    if (path.empty()) {
        engine::Log::Warning("results: the race was not saved: " + error);
        UIUtility::ShowPopUpTip("THE RACE COULD NOT BE SAVED");
        return;
    }
    engine::Log::Info("results: race saved as " + path);
    UIUtility::ShowPopUpTip("RACE SAVED");
    // Once per race: a second tap would only write the same race again.
    saveRaceButton->SetInteractable(false);
    UIUtility::GrayUI(saveRaceFace, true);
}

void MatchEvaluationForm::OnClose(bool isShutdown, const std::any& userData) {
    // Comes first, because the routines could otherwise go on creating rows and coins while the
    // form is torn down.
    StopAll();
    // Rows are built anew on each opening, so the old ones leave the tree here. The list holds
    // plain pointers and is emptied along with them.
    for (RankEntry* entry : allRankEntries) {
        engine::Node& node = entry->GetNode();
        if (node.Parent()) node.Parent()->DetachChild(&node);
    }
    allRankEntries.clear();
    UIFormBase::OnClose(isShutdown, userData);
    adButtonUpdater->SetAvailable(false);
}

// Routines are stopped before tweens are killed, so that none of them can start a new tween behind
// the kill.
void MatchEvaluationForm::StopAll() {
    CommonUtility::StopRoutine(evaluationRoutine);
    CommonUtility::StopRoutine(coinRoutine);
    evaluationRoutine = coinRoutine = 0;
    if (auto* tweens = engine::TweenManager::Find()) {
        for (engine::Node* n :
             {&titleRect->GetNode(), &bottomPanelRoot->GetNode(), &rankingListBgRectTrans->GetNode(),
              &collectButton->GetNode(), &collectByAdButton->GetNode(), &coinPanelRectTrans->GetNode(),
              &coinCountText->GetNode()})
            tweens->KillByTarget(n);
        for (engine::Node* coin : allCoins) tweens->KillByTarget(coin);
    }
    // A coin cut short in flight is still active; it goes back to the pool for the next payout.
    // Idle coins are inactive already and are skipped.
    for (engine::Node* coin : allCoins)
        if (coin->ActiveSelf()) ReturnCoin(coin);
    coinsInFlight = 0;
}

void MatchEvaluationForm::EnableAdButtonUpdater(bool enable) {
    if (!enable) {
        // Greys the button and ends its shake.
        if (adButtonUpdater->Available()) adButtonUpdater->OnClose();
        adButtonUpdater->SetAvailable(false);
        return;
    }
    adButtonUpdater->SetAvailable(true);
    adButtonUpdater->CheckNow();
}

engine::Task<> MatchEvaluationForm::PlayEvaluationAnim() {
    // Opened without parameters, the form offers the advertisement.
    const bool showAd = !openParameter || openParameter->showAdButton;
    titleRect->SetAnchoredPosition(titleOutPoint->AnchoredPosition());
    titleImage->SetFillAmount(0);
    EnableAdButtonUpdater(false);
    collectButton->GetNode().SetLocalScale(glm::vec3(0.0f));
    collectButton->GetNode().SetActive(true);
    collectButton->SetInteractable(true);
    // The bottom panel starts at the anchor origin and ends at bottomPanelOutPoint, so that point
    // is where it rests while shown, the opposite of the title's out point.
    bottomPanelRoot->SetAnchoredPosition({0, 0});
    rankingListBgRectTrans->SetSizeDelta({0, rankingListBgRectTrans->SizeDelta().y});
    // Without the advertisement button the plain button takes the upper position.
    collectButtonRectTrans->SetAnchoredPosition(showAd ? collectButtonLowerPoint->AnchoredPosition()
                                                       : collectButtonUpperPoint->AnchoredPosition());
    collectByAdButton->GetNode().SetActive(showAd);

    co_await CommonUtility::WaitForAnimation(
        engine::UITween::AnchorPos(*bottomPanelRoot, bottomPanelOutPoint->AnchoredPosition(), 0.5f)
            .SetEase(Ease::EaseOutBack));
    // Not awaited: the slide runs alongside the fill, and the end of the fill, also 0.5 s long,
    // releases the next step.
    engine::UITween::AnchorPos(*titleRect, titleInPoint->AnchoredPosition(), 0.5f);
    co_await CommonUtility::WaitForAnimation(engine::UITween::FillAmount(*titleImage, 1.0f, 0.5f));
    co_await PlayRankingList();
    co_await worldProgress->Show();
    EnableAdButtonUpdater(true);
    // The plain button waits 1 s, or 2 s when the advertisement button is offered beside it.
    co_await engine::WaitSeconds(1.0f);
    if (showAd) co_await engine::WaitSeconds(1.0f);
    co_await CommonUtility::WaitForAnimation(
        engine::NodeTween::Scale(collectButton->GetNode(), 1.0f, 0.4f).SetEase(Ease::EaseOutBack));
    evaluationAnimDone = true;
}

engine::Task<> MatchEvaluationForm::PlayRankingList() {
    co_await CommonUtility::WaitForAnimation(engine::UITween::SizeDelta(
        *rankingListBgRectTrans, {rankingListBgOriginWidth, rankingListBgRectTrans->SizeDelta().y}, 0.5f));
    const std::vector<CarEntity*>* ais = CommonUtility::GetCurrentMatchAis();
    const auto places = RaceFlowLinks::MatchPlaces();
    GameDataSystem* data = GameDataSystem::Get();
    // Without cars, places or save data the list stays empty, but the caller's sequence still goes
    // on.
    if (!ais || !places || !data) co_return;
    const int place = places->localPlayerPlace;
    const int aiCount = static_cast<int>(ais->size());
    bool playerShown = false;
    // Computer rows take the cars the player has not yet been counted against: the row index
    // minus one once the player's row is above, so the car right behind the player is shown.
    int aiRow = 0;
    for (int i = 0; i < rankingListEntryMaxCount; ++i) {
        // A player placed below the list still gets its last row, under the true place. With 5
        // rows and place 9, rows 1 to 4 are computer cars and the fifth shows 9.
        if (i + 1 == place || (i + 1 == rankingListEntryMaxCount && !playerShown)) {
            playerShown = true;
            CreateRankEntry(place, true, data->PlayerName(),
                            RegionFlagSprites::GetLocalPlayerFlagSpriteName());
        } else {
            // Cars are taken from the back of the list. With 10 cars and the player third, rows 1
            // and 2 use indices 9 and 8, row 3 is the player, and row 4 goes on with index 7.
            const int index = aiCount - 1 - aiRow;
            ++aiRow;
            std::string name, region;
            if (index >= 0)
                if (auto info = RaceFlowLinks::CarNameAndRegionOf((*ais)[static_cast<size_t>(index)])) {
                    name = info->name;
                    region = info->region;
                }
            // No computer cars are left, so a small field gives a shorter list.
            if (index < 0) break;
            CreateRankEntry(i + 1, false, name, region);
        }
        co_await engine::WaitSeconds(0.1f);
    }
}

void MatchEvaluationForm::CreateRankEntry(int place, bool isLocalPlayer, const std::string& name,
                                          const std::string& region) {
    engine::Node& node = rankingEntryTemplate->Instantiate(*rankingListEntryParent);
    node.SetActive(true);
    auto* entry = node.Get<RankEntry>();
    if (!entry) return;
    allRankEntries.push_back(entry);
    entry->SetContent(place, isLocalPlayer, name, region);
}

void MatchEvaluationForm::OnCollect() {
    collectButton->SetInteractable(false);
    collectByAdButton->SetInteractable(false);
    // Credited before the animation, so the payout does not depend on it finishing, and the total
    // read at its end already includes the reward.
    GameDataUtility::IncreaseCoinCount(raceGetCoinCount);
    // Copied for the lambda: the callback runs later and must report the amount paid, even if the
    // member has changed.
    const BigInteger reward = raceGetCoinCount;
    CommonUtility::StopRoutine(coinRoutine);
    coinRoutine = CommonUtility::StartRoutine(
        PlayCoinEarningAnim(collectButtonRectTrans, coinPanelRectTrans, [this, reward] {
            if (openParameter && openParameter->onEvaluationComplete)
                openParameter->onEvaluationComplete(reward, false);
        }));
}

void MatchEvaluationForm::OnCollectByAd() {
    RaceFlowLinks::ReportRewardAdClick(kRewardAdPlacement);
    // Leaves both buttons as they are when no advertisement can be shown.
    if (!RaceFlowLinks::CanShowRewardAd()) return;
    // Blocked while the advertisement runs; OnRewardAdComplete frees it again only on failure.
    collectButton->SetInteractable(false);
    EnableAdButtonUpdater(false);
    RaceFlowLinks::ReportRewardAdShow(kRewardAdPlacement);
    auto onComplete = [this](bool isSuccess) { OnRewardAdComplete(isSuccess); };
    // When the advertisement cannot start, the failure path is run by hand to give the buttons
    // back.
    if (!RaceFlowLinks::ShowRewardAd(onComplete)) OnRewardAdComplete(false);
}

void MatchEvaluationForm::OnRewardAdComplete(bool isSuccess) {
    // A result that arrives when the form is no longer available is ignored.
    if (!Available()) return;
    if (!isSuccess) {
        // The player can still take the plain reward.
        collectButton->SetInteractable(true);
        EnableAdButtonUpdater(true);
        return;
    }
    RaceFlowLinks::ReportRewardAdClose(kRewardAdPlacement);
    const BigInteger reward = raceGetCoinCount * RewardMultiple();
    GameDataUtility::IncreaseCoinCount(reward);
    engine::RectTransform* start = engine::RectTransform::Of(collectByAdButton->GetNode());
    CommonUtility::StopRoutine(coinRoutine);
    coinRoutine = CommonUtility::StartRoutine(PlayCoinEarningAnim(start, coinPanelRectTrans, [this, reward] {
        if (openParameter && openParameter->onEvaluationComplete)
            openParameter->onEvaluationComplete(reward, true);
    }));
}

glm::vec2 MatchEvaluationForm::CoinLayerPoint(engine::RectTransform& rect) const {
    // Refreshed first so the screen position reflects where the tweens have just put the rect.
    rect.Refresh();
    return UIUtility::ScreenPositionToCanvasAnchoredPosition(rect.ScreenPosition(), *coinLayer);
}

// Takes a free coin or, when none is left, builds one and records it in allCoins. The pool thus
// grows only to the largest number in the air at once: a 0.8 s flight with a coin every 0.1 s
// needs about 8.
engine::Node* MatchEvaluationForm::TakeCoin() {
    engine::Node* coin = nullptr;
    if (!freeCoins.empty()) {
        coin = freeCoins.back();
        freeCoins.pop_back();
    } else {
        coin = &coinTemplate->Instantiate(coinLayer->GetNode());
        allCoins.push_back(coin);
    }
    coin->SetActive(true);
    return coin;
}

void MatchEvaluationForm::ReturnCoin(engine::Node* coin) {
    coin->SetActive(false);
    // The search keeps a coin from entering the pool twice, which would let TakeCoin hand the same
    // node to two flights.
    if (std::find(freeCoins.begin(), freeCoins.end(), coin) == freeCoins.end()) freeCoins.push_back(coin);
}

// The callback is taken by value because a coroutine keeps by-value parameters in its frame; a
// reference to the caller's temporary would dangle after the first suspension.
engine::Task<> MatchEvaluationForm::PlayCoinEarningAnim(engine::RectTransform* startTrans,
                                                        engine::RectTransform* endTrans,
                                                        std::function<void()> onComplete) {
    auto& random = engine::Engine::Current().GetRandom();
    coinPanelRectTrans->SetAnchoredPosition(coinPanelOutPoint->AnchoredPosition());
    co_await CommonUtility::WaitForAnimation(
        engine::UITween::AnchorPos(*coinPanelRectTrans, coinPanelInPoint->AnchoredPosition(), 0.5f)
            .SetEase(Ease::EaseOutBack));
    RaceFlowLinks::PlayCommonSound(1);
    // Measured only now: before the slide the coin panel was still at its out point, and the coins
    // would aim there.
    const glm::vec2 start = CoinLayerPoint(*startTrans);
    const glm::vec2 end = CoinLayerPoint(*endTrans);
    for (int i = 0; i < spawnCoinCount; ++i) {
        engine::Node* coin = TakeCoin();
        auto* rect = engine::RectTransform::Of(*coin);
        const glm::vec2 from = start + random.InsideUnitCircle() * spawnCoinStartRandomPositionRange;
        const float angle = glm::radians(random.Range(-spawnCoinMaxAngle, spawnCoinMaxAngle));
        // Straight down, turned in the screen plane (y is up in canvas units).
        const glm::vec2 down{std::sin(angle), -std::cos(angle)};
        // At an angle of 30 degrees down is about (0.5, -0.87), so a distance of 100 puts the
        // control point 50 to the right of and 87 below the start, and the coin dips before it
        // heads for the panel.
        const glm::vec2 control = from + down * spawnCoinControlPointDownDistance;
        const glm::vec2 to = end + random.InsideUnitCircle() * spawnCoinEndRandomPositionRange;
        rect->SetAnchoredPosition(from);
        ++coinsInFlight;
        // The coin node is set as the tween's target so that StopAll can kill this flight through
        // KillByTarget.
        engine::TweenManager::Current()
            .CubicBezier([rect] { return glm::vec3(rect->AnchoredPosition(), 0); },
                         [rect](glm::vec3 p) {
                             rect->SetAnchoredPosition({p.x, p.y});
                         },
                         {glm::vec3(control, 0), glm::vec3(to, 0), glm::vec3(to, 0)}, spawnCoinAnimDuration)
            .SetEase(Ease::EaseInOutCubic)
            .SetTarget(coin)
            .OnComplete([this, coin] {
                --coinsInFlight;
                ReturnCoin(coin);
                RaceFlowLinks::WeakVibrate();
            });
        co_await engine::WaitSeconds(eachSpawnCoinInterval);
    }
    // Waits out the flight of the last coin, so the new total appears after the coins have landed.
    co_await engine::WaitSeconds(spawnCoinAnimDuration);
    coinCountText->SetText(GameDataSystem::Get() ? GameDataUtility::GetCurrentCoinCountString() : "0");
    coinCountText->GetNode().SetLocalScale(glm::vec3(0.5f));
    co_await CommonUtility::WaitForAnimation(
        engine::NodeTween::Scale(coinCountText->GetNode(), 1.0f, 0.4f).SetEase(Ease::EaseOutBack));
    // Comes last, after the total has popped; closing the form earlier stops the routine, and the
    // callback is then not called.
    if (onComplete) onComplete();
}

}  // namespace game
