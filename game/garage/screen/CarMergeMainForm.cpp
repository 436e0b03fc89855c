/*
 * Drives the garage screen: binds the prefab's nodes, opens other forms from its buttons and keeps
 * the counters in step with the save. A reward is in the save before its icons fly, and the same
 * amount sits in pendingCoins or pendingDiamonds until they land; the counters show the saved
 * amount less the pending one, so they rise on landing. OnInit must run first, since the other
 * methods use the pointers it binds. OnOpen subscribes and pulls the current state, events then
 * update single widgets, and OnClose settles the sale label still in flight and drops the
 * subscriptions.
 */
#include "game/garage/screen/CarMergeMainForm.h"

#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "engine/tween/EasingFunction.h"
#include "engine/tween/NodeTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITween.h"
#include "game/data/economy/GameDataUtility.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/LevelTable.h"
#include "game/garage/common/GarageFeedback.h"
#include "game/garage/common/UISparkle.h"
#include "game/garage/earnings/IdleCoinEarningSystem.h"
#include "game/garage/purchase/QuickBuyButton.h"
#include "game/garage/rewards/FreeDiamondRewardPanel.h"
#include "game/garage/screen/BurstItemAnimator.h"
#include "game/garage/screen/CarInfo.h"
#include "game/garage/slots/MergeController.h"
#include "game/runtime/events/EventArgsAs.h"
#include "game/runtime/events/PlayerEvents.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"

namespace game {
namespace {

engine::EventBus& Events() { return engine::Engine::Current().Events(); }

// A level beyond the table uses the last row, so the bar still has a target past the final entry.
// An empty table gives 0, which Fill turns into an empty bar.
BigInteger RequiresExp(int level) {
    const LevelTable::Row* row = LevelTable::Find(level);
    if (!row && !LevelTable::valueList.empty()) row = &LevelTable::valueList.back();
    return row ? NumberUtility::ToBigInteger(row->RequiresExp()) : BigInteger(0);
}

float Fill(const BigInteger& exp, int level) {
    const BigInteger needed = RequiresExp(level);
    // The check keeps a zero requirement from becoming a divisor. For example, 50 experience with
    // 200 needed fills 0.25 of the bar.
    return needed > 0 ? NumberUtility::Division(exp, needed) : 0.0f;
}

// Returns the first element of the wanted type in list order, or null when there is none; callers
// decide whether that is an error.
template <class T>
T* FindElement(const std::vector<StaticUIElement*>& elements) {
    for (StaticUIElement* e : elements)
        if (auto* t = dynamic_cast<T*>(e)) return t;
    return nullptr;
}

void Bounce(engine::Node& node) {
    // Earlier tweens on this node go first, otherwise two quick changes would leave two scale
    // tweens pulling against each other. The scale is then set to half outright, so each bounce
    // starts from the same size wherever the last one stopped.
    if (auto* tweens = engine::TweenManager::Find()) tweens->KillByTarget(&node);
    node.SetLocalScale(glm::vec3(0.5f, 0.5f, 1));
    engine::NodeTween::Scale(node, 1.0f, 0.4f)
        .SetEase(engine::EasingFunction::Ease::EaseOutBack)
        .SetIgnoreTimeScale();
}

}  // namespace

CarMergeMainForm::CarMergeMainForm(engine::Node& owner) : UIFormBase(owner) {}

// Defined here and not in the header, because the unique_ptr members need the complete
// BurstItemAnimator type to delete it.
CarMergeMainForm::~CarMergeMainForm() = default;

void CarMergeMainForm::OnInit(const std::any& userData) {
    UIFormBase::OnInit(userData);
    settingButton = &Bind<engine::Button>("SafeArea/TopBar/SettingButton");
    levelText = &Bind<engine::Text>("SafeArea/TopBar/Level/Badge/Text");
    expProgressBarImage = &Bind<engine::UIImage>("SafeArea/TopBar/Level/Bar/Fill");
    playerNameInputField = &Bind<engine::InputField>("SafeArea/TopBar/Level/Name");
    coinCountText = &Bind<engine::Text>("SafeArea/TopBar/Coins/Text");
    diamondCountText = &Bind<engine::Text>("SafeArea/TopBar/Diamonds/Text");
    idleCoinEarningText = &Bind<engine::Text>("SafeArea/TopBar/Rate/Text");
    raceButton = &Bind<engine::Button>("SafeArea/Showcase/RaceButton");
    buyCarButton = &Bind<engine::Button>("SafeArea/BottomBar/ShopButton");
    burstPoint = &Bind<engine::RectTransform>("SafeArea/BurstPoint");
    coinIcon = &Bind<engine::RectTransform>("SafeArea/TopBar/Coins/Icon");
    diamondIcon = &Bind<engine::RectTransform>("SafeArea/TopBar/Diamonds/Icon");
    paidText = &Bind<engine::Text>("SafeArea/PaidText");
    burstSpace = &Bind<engine::RectTransform>("SafeArea");
    // Optional, unlike the bound widgets: Find may give null, and the code that uses the rain node
    // checks for that.
    coinRainParticles = CachedNode().Find("SafeArea/CoinRain");
    mergeController = FindElement<MergeController>(allStaticElements);
    quickBuyButton = FindElement<QuickBuyButton>(allStaticElements);
    carInfo = FindElement<CarInfo>(allStaticElements);
    // The getters dereference these three without a check, so a prefab lacking one fails here and
    // not at first use.
    if (!mergeController || !quickBuyButton || !carInfo)
        throw GameLogicException(
            "CarMergeMainForm: the grid, quick-buy button and car panel must be in the prefab");

    buyCarButton->AddClickListener([] { UIUtility::OpenForm(FormType::BuyCarForm); });
    raceButton->AddClickListener([this] { OnRaceButtonClicked(); });
    settingButton->AddClickListener([] { UIUtility::OpenForm(FormType::SettingForm); });
    // An empty entry is dropped, so the name in the save stays as it was.
    playerNameInputField->AddEndEditListener([](const std::string& name) {
        GameDataSystem* data = GameDataSystem::Get();
        if (data && !name.empty()) data->SetPlayerName(name);
    });
    burstCoinAnimator =
        std::make_unique<BurstItemAnimator>(Bind<engine::RectTransform>("SafeArea/CoinTemplate"));
    burstDiamondAnimator =
        std::make_unique<BurstItemAnimator>(Bind<engine::RectTransform>("SafeArea/DiamondTemplate"));
    // The sale reaches the form as an amount and a screen point; ShowCoinsPaid only displays it
    // and does not credit it again.
    mergeController->onCarSold = [this](const BigInteger& paid, glm::vec2 from) {
        ShowCoinsPaid(paid, from);
    };
    // Free diamonds are in the save at the tap; the flight only shows them arriving.
    if (auto* panel = FindElement<FreeDiamondRewardPanel>(allStaticElements))
        panel->onCollected = [this](int count, engine::Node& from) {
            // Without a rectangle on the source node the diamonds start from the form's own burst
            // point instead.
            auto* rect = engine::RectTransform::Of(from);
            ShowDiamondsArriving(count,
                                 rect ? PositionInBurstSpace(*rect) : PositionInBurstSpace(*burstPoint));
        };
}

void CarMergeMainForm::Subscribe() {
    // A second open without a close in between would otherwise register each handler twice.
    if (!subscriptions.empty()) return;
    auto& events = Events();
    subscriptions.push_back(events.Listen(this, &CarMergeMainForm::OnPlayerLevelUp));
    subscriptions.push_back(events.Listen(this, &CarMergeMainForm::OnPlayerExpChange));
    subscriptions.push_back(events.Listen(this, &CarMergeMainForm::OnCoinCountChanged));
    subscriptions.push_back(events.Listen(this, &CarMergeMainForm::OnDiamondCountChanged));
    subscriptions.push_back(events.Listen(this, &CarMergeMainForm::OnTotalIdleCoinEarningChanged));
    subscriptions.push_back(events.Listen(this, &CarMergeMainForm::OnCoinRainStatusChanged));
}

void CarMergeMainForm::OnOpen(const std::any& userData) {
    UIFormBase::OnOpen(userData);
    // Arms the race button again; nothing else in the form resets this flag.
    raceRequested = false;
    Subscribe();
    RefreshLevelInfo();
    RefreshCoinAndDiamondInfo();
    if (GameDataSystem* data = GameDataSystem::Get())
        playerNameInputField->SetTextWithoutNotify(data->PlayerName());
    // The rain may have begun or ended while the form was closed and had no subscriptions, so its
    // state is asked for here instead of waiting for the next event.
    const auto* idle = IdleCoinEarningSystem::Get();
    EnableIdleCoinRainParticles(idle && idle->IsMultipleEarningCoinRainActivating());
}

void CarMergeMainForm::OnClose(bool isShutdown, const std::any& userData) {
    // Rewards in flight are already credited; only the counters catch up.
    if (burstCoinAnimator) burstCoinAnimator->Complete(true);
    if (burstDiamondAnimator) burstDiamondAnimator->Complete(true);
    // paidText is null until OnInit has bound it, so a close before that skips this block.
    if (paidText) {
        if (auto* tweens = engine::TweenManager::Find()) tweens->KillByTarget(&paidText->GetNode());
        paidText->GetNode().SetActive(false);
        // Killing the tween means its completion callback can't be relied on to settle the sale,
        // so its share of pendingCoins is taken out by hand. Left in, it would hold the counter
        // too low after the next open. The text itself is redrawn by OnOpen.
        pendingCoins -= paidInFlight;
        if (pendingCoins < 0) pendingCoins = 0;
        paidInFlight = 0;
    }
    // An empty list is also what lets Subscribe register again on the next open.
    subscriptions.clear();
    UIFormBase::OnClose(isShutdown, userData);
}

void CarMergeMainForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    UIFormBase::OnUpdate(elapseSeconds, realElapseSeconds);
    if (coinRainParticles && coinRainParticles->ActiveSelf()) {
        // Counts real time, so the sparks keep their pace when game time is slowed or paused. The
        // timer is set back to 0.7 and does not carry over the overshoot, so sparks are never
        // closer than 0.7 seconds.
        coinRainSparkTimer -= realElapseSeconds;
        if (coinRainSparkTimer <= 0) {
            coinRainSparkTimer = 0.7f;
            UISparkle::Play(*coinRainParticles, 1.2f);
        }
    }
}

void CarMergeMainForm::RefreshLevelInfo() {
    GameDataSystem* data = GameDataSystem::Get();
    if (!data) return;
    levelText->SetText(std::to_string(data->PlayerLevel()));
    expProgressBarImage->SetFillAmount(Fill(data->Exp(), data->PlayerLevel()));
}

void CarMergeMainForm::ShowCoins(bool bounce) {
    GameDataSystem* data = GameDataSystem::Get();
    if (!data) return;
    // The save already holds the coins in flight, so they are subtracted here. With 1200 saved and
    // 200 pending the counter reads 1000, and reaches 1200 when the landing callback clears the
    // pending amount.
    coinCountText->SetText(NumberUtility::ToUnitString(BigInteger(data->CoinCount() - pendingCoins)));
    if (bounce) Bounce(coinCountText->GetNode());
}

void CarMergeMainForm::ShowDiamonds(bool bounce) {
    GameDataSystem* data = GameDataSystem::Get();
    if (!data) return;
    diamondCountText->SetText(NumberUtility::ToUnitString(data->DiamondCount() - pendingDiamonds));
    if (bounce) Bounce(diamondCountText->GetNode());
}

void CarMergeMainForm::RefreshCoinAndDiamondInfo() {
    ShowCoins(false);
    ShowDiamonds(false);
    // The payment covers one whole interval, so it is divided by the interval length: 30 coins
    // every 3 seconds show as 10 per second. The change event carries a per-second figure already
    // and skips this step.
    if (const auto* idle = IdleCoinEarningSystem::Get())
        idleCoinEarningText->SetText(
            NumberUtility::ToUnitString(NumberUtility::Division(
                idle->CurrentPayment(), SettingUtility::GameSetting().idleCoinEarningIntervalTime)) +
            "/sec");
}

// Level and experience both come from the event, so the bar is measured against the new level's
// requirement without reading the save.
void CarMergeMainForm::OnPlayerLevelUp(const OnPlayerLevelUpEventArgs& args) {
    levelText->SetText(std::to_string(args.newLevel));
    expProgressBarImage->SetFillAmount(Fill(args.expInLevel, args.newLevel));
    Bounce(levelText->GetNode());
}

void CarMergeMainForm::OnPlayerExpChange(const OnPlayerExpChangeEventArgs& args) {
    GameDataSystem* data = GameDataSystem::Get();
    if (!data) return;
    // This event is used only for its experience value; the level that sets the bar's full length
    // is read from the save.
    expProgressBarImage->SetFillAmount(Fill(args.exp, data->PlayerLevel()));
}

// The event's own data is ignored on purpose: ShowCoins reads the save and subtracts what is in
// flight, whereas a raw total would reveal a reward before its icons land.
void CarMergeMainForm::OnCoinCountChanged(const OnCoinCountChangedEventArgs&) { ShowCoins(true); }
void CarMergeMainForm::OnDiamondCountChanged(const OnDiamondCountChangedEventArgs&) { ShowDiamonds(true); }

void CarMergeMainForm::OnTotalIdleCoinEarningChanged(const OnTotalIdleCoinEarningChangedEventArgs& args) {
    idleCoinEarningText->SetText(NumberUtility::ToUnitString(args.earningPerSecond) + "/sec");
}

void CarMergeMainForm::OnCoinRainStatusChanged(const OnCoinRainMultipleEarningStatusChangedEventArgs& args) {
    EnableIdleCoinRainParticles(args.isEnable);
}

void CarMergeMainForm::EnableIdleCoinRainParticles(bool isEnable) {
    if (!coinRainParticles) return;
    coinRainParticles->SetActive(isEnable);
    // At zero the next OnUpdate fires a spark at once, so the rain does not begin with an idle
    // gap.
    coinRainSparkTimer = 0;
}

bool CarMergeMainForm::IsCoinRainShown() const {
    return coinRainParticles && coinRainParticles->ActiveSelf();
}
// Reads both animators without a null check, so it may only be called after OnInit.
bool CarMergeMainForm::IsBursting() const {
    return !burstCoinAnimator->IsAnimationComplete() || !burstDiamondAnimator->IsAnimationComplete();
}
float CarMergeMainForm::ExpFill() const { return expProgressBarImage->FillAmount(); }

void CarMergeMainForm::OnRaceButtonClicked() {
    // One press starts the race; more presses during the fade change nothing.
    if (raceRequested) return;
    // Set before the request runs, so a press arriving while it is being handled is already
    // ignored.
    raceRequested = true;
    GarageFeedback::PlayButtonClick();
    if (raceRequest) raceRequest();
}

engine::RectTransform& CarMergeMainForm::CoinCountTextRectTransform() const {
    return *engine::RectTransform::Of(coinCountText->GetNode());
}
engine::RectTransform& CarMergeMainForm::DiamondCountTextRectTransform() const {
    return *engine::RectTransform::Of(diamondCountText->GetNode());
}

// Icons, counters and burst points sit under different parents, so their own anchored positions
// can't be compared. Going through screen space puts them all in the coordinates of burstSpace.
// Both rectangles are refreshed first so the conversion does not use stale layout.
glm::vec2 CarMergeMainForm::PositionInBurstSpace(engine::RectTransform& rect) const {
    rect.Refresh();
    burstSpace->Refresh();
    return UIUtility::ScreenPositionToCanvasAnchoredPosition(rect.ScreenPosition(), *burstSpace);
}

void CarMergeMainForm::BurstAndGainCoinsAnimation(const BigInteger& coinCount) {
    // The previous burst is finished before a new one starts on the same animator, so its pending
    // amount is dealt with before this one is added.
    burstCoinAnimator->Complete(true);
    GarageFeedback::PlayCommonSound(1);
    // Credited before anything is animated, so closing the form mid-flight costs the player
    // nothing.
    GameDataUtility::IncreaseCoinCount(coinCount);
    pendingCoins += coinCount;
    // Redraws without a bounce: with the new coins both saved and pending, the counter shows the
    // same number as before the reward.
    ShowCoins(false);
    // The landing callback runs later, when the caller's reference may be gone, so it captures its
    // own copy.
    const BigInteger amount = coinCount;
    burstCoinAnimator->PlayAnimation(
        burstCount, PositionInBurstSpace(*burstPoint), burstStartRandomPositionRange,
        burstStartControlPointRange, PositionInBurstSpace(*coinIcon), burstEndRandomPositionRange,
        burstEndControlPointRange, burstAnimDuration, eachBurstInterval,
        [this, amount] {
            pendingCoins -= amount;
            if (pendingCoins < 0) pendingCoins = 0;
            ShowCoins(true);
        },
        [] { GarageFeedback::WeakVibrate(); });
}

void CarMergeMainForm::ShowCoinsPaid(const BigInteger& paid, glm::vec2 screenFrom) {
    engine::Node& node = paidText->GetNode();
    // Only one sale label exists, so the flight of an earlier sale is stopped before the label is
    // reused.
    if (auto* tweens = engine::TweenManager::Find()) tweens->KillByTarget(&node);
    // A sale before the last one arrived: that one is shown as arrived.
    pendingCoins -= paidInFlight;
    if (pendingCoins < 0) pendingCoins = 0;
    // paidInFlight is always the sale's share of pendingCoins, which may also hold a coin burst.
    // If 100 were flying and 50 are sold now, pendingCoins drops by 100 and then rises by 50, and
    // a burst's share is untouched.
    paidInFlight = paid;
    pendingCoins += paid;
    ShowCoins(false);
    std::string label = NumberUtility::ToUnitString(paid);
    label.insert(0, 1, '+');
    paidText->SetText(label);
    paidText->SetAlpha(1);
    auto& rect = *engine::RectTransform::Of(node);
    burstSpace->Refresh();
    // Starts 60 units above the sale point, so the label is not hidden under it.
    rect.SetAnchoredPosition(UIUtility::ScreenPositionToCanvasAnchoredPosition(screenFrom, *burstSpace) +
                             glm::vec2(0, 60));
    node.SetLocalScale(glm::vec3(1));
    node.SetActive(true);
    const glm::vec2 to = PositionInBurstSpace(*coinIcon);
    // The callback reads paidInFlight instead of capturing the amount, which works because a newer
    // sale kills this tween before it overwrites the field.
    engine::UITween::AnchorPos(rect, to, 0.9f)
        .SetEase(engine::EasingFunction::Ease::EaseInCubic)
        .OnComplete([this] {
            paidText->GetNode().SetActive(false);
            pendingCoins -= paidInFlight;
            if (pendingCoins < 0) pendingCoins = 0;
            paidInFlight = 0;
            ShowCoins(true);
            GarageFeedback::WeakVibrate();
        });
    // Lasts as long as the move, so the label reaches its smallest size as it arrives at the coin
    // icon.
    engine::NodeTween::Scale(node, 0.6f, 0.9f).SetEase(engine::EasingFunction::Ease::EaseInCubic);
}

void CarMergeMainForm::BurstAndGainDiamondAnimation(int count) {
    BurstAndGainDiamondAnimation(count, PositionInBurstSpace(*burstPoint));
}

// Credits and then animates. Diamonds that are already in the save must go to ShowDiamondsArriving
// instead, or they would be counted twice.
void CarMergeMainForm::BurstAndGainDiamondAnimation(int count, glm::vec2 burstOriginPoint) {
    burstDiamondAnimator->Complete(true);
    GameDataUtility::IncreaseDiamondCount(count);
    ShowDiamondsArriving(count, burstOriginPoint);
}

void CarMergeMainForm::ShowDiamondsArriving(int count, glm::vec2 burstOriginPoint) {
    // Repeated here because the free-diamond panel calls this method directly, without passing
    // through BurstAndGainDiamondAnimation.
    burstDiamondAnimator->Complete(true);
    GarageFeedback::PlayCommonSound(1);
    pendingDiamonds += count;
    ShowDiamonds(false);
    burstDiamondAnimator->PlayAnimation(
        burstCount, burstOriginPoint, burstStartRandomPositionRange, burstStartControlPointRange,
        PositionInBurstSpace(*diamondIcon), burstEndRandomPositionRange, burstEndControlPointRange,
        burstAnimDuration, eachBurstInterval,
        [this, count] {
            // The floor at zero keeps the counter from showing more diamonds than the save holds.
            pendingDiamonds = std::max(0, pendingDiamonds - count);
            ShowDiamonds(true);
        },
        [] { GarageFeedback::WeakVibrate(); });
}

}  // namespace game
