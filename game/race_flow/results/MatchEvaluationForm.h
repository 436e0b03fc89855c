#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Task.h"
#include "game/data/numbers/BigInteger.h"
#include "game/runtime/ui/UIFormBase.h"

namespace engine {
class Button;
class Graphic;
class RectTransform;
class Text;
class UIImage;
}  // namespace engine

namespace game {

class RankEntry;
class RewardAdButtonInteractUpdater;
class UiTemplate;
class WorldProgress;

// The results screen: title, ranking, road-style progress, then the race's coins through
// Collect or, in normal races, multiplied by watching a rewarded advertisement. Whichever
// succeeds credits the coins, flies coin icons into the purse and calls the procedure back.
class MatchEvaluationForm final : public UIFormBase {
public:
    struct OpenParameter {
        bool showAdButton = true;
        std::function<void(const BigInteger& reward, bool rewardAdWatched)> onEvaluationComplete;
        // Keeps this race's replay under a file stem: the saved path, or empty with the error.
        // Empty when the race cannot be kept (nothing recorded it, or it is a replay itself).
        std::function<std::string(const std::string& stem, std::string& error)> saveRace;
    };
    static constexpr const char* kRewardAdPlacement = "RaceReward";

    explicit MatchEvaluationForm(engine::Node& owner) : UIFormBase(owner) {}

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    // Values of the coin flight (the asset may change them).
    int spawnCoinCount = 15;
    float spawnCoinStartRandomPositionRange = 100;
    float spawnCoinEndRandomPositionRange = 100;
    float spawnCoinAnimDuration = 1;
    // Seconds between two launches; 15 coins at 0.1 take 1.5 seconds to leave.
    float eachSpawnCoinInterval = 0.1f;
    // Degrees to either side of straight down.
    float spawnCoinMaxAngle = 30;
    float spawnCoinControlPointDownDistance = 100;
    // Counts the player's row as well, which takes the last one if the player is placed lower.
    int rankingListEntryMaxCount = 5;

    const BigInteger& RaceGetCoinCount() const { return raceGetCoinCount; }
    const std::vector<RankEntry*>& AllRankEntries() const { return allRankEntries; }
    engine::Button* CollectButton() const { return collectButton; }
    engine::Button* CollectByAdButton() const { return collectByAdButton; }
    // Keeps this race's replay in the data folder.
    engine::Button* SaveRaceButton() const { return saveRaceButton; }
    engine::Text* CollectCoinCountText() const { return collectCoinCountText; }
    engine::Text* CollectByAdCoinCountText() const { return collectByAdCoinCountText; }
    engine::Text* AdMultipleText() const { return adMultipleText; }
    engine::Text* CoinCountText() const { return coinCountText; }
    WorldProgress* GetWorldProgress() const { return worldProgress; }
    RewardAdButtonInteractUpdater* AdButtonUpdater() const { return adButtonUpdater; }
    // The evaluation animation has run to its end (the collect button is full size).
    bool EvaluationAnimDone() const { return evaluationAnimDone; }
    int CoinsInFlight() const { return coinsInFlight; }

private:
    engine::Task<> PlayEvaluationAnim();
    engine::Task<> PlayRankingList();
    engine::Task<> PlayCoinEarningAnim(engine::RectTransform* startTrans, engine::RectTransform* endTrans,
                                       std::function<void()> onComplete);
    void OnCollect();
    void OnCollectByAd();
    void OnRewardAdComplete(bool isSuccess);
    void OnSaveRace();
    void CreateRankEntry(int place, bool isLocalPlayer, const std::string& name, const std::string& region);
    void EnableAdButtonUpdater(bool enable);
    // A point of a widget in the anchored coordinates of the coin layer.
    glm::vec2 CoinLayerPoint(engine::RectTransform& rect) const;
    engine::Node* TakeCoin();
    void ReturnCoin(engine::Node* coin);
    void StopAll();

    // Empty if the form was opened without an OpenParameter.
    std::optional<OpenParameter> openParameter;
    // The plain race reward, before any multiple.
    BigInteger raceGetCoinCount;
    // Rows of the current opening only; OnClose detaches and forgets them.
    std::vector<RankEntry*> allRankEntries;
    std::vector<engine::Node*> freeCoins;
    // Coins in flight and resting coins alike; freeCoins is a subset of this.
    std::vector<engine::Node*> allCoins;
    float rankingListBgOriginWidth = 0;

    engine::UIImage* titleImage = nullptr;
    engine::RectTransform* titleRect = nullptr;
    engine::RectTransform* titleOutPoint = nullptr;
    engine::RectTransform* titleInPoint = nullptr;
    engine::Node* rankingListEntryParent = nullptr;
    UiTemplate* rankingEntryTemplate = nullptr;
    engine::RectTransform* rankingListBgRectTrans = nullptr;
    WorldProgress* worldProgress = nullptr;
    engine::RectTransform* bottomPanelRoot = nullptr;
    // Where the bottom panel ends up; it starts at the anchored origin.
    engine::RectTransform* bottomPanelOutPoint = nullptr;
    engine::Button* collectByAdButton = nullptr;
    engine::Text* adMultipleText = nullptr;
    engine::Text* collectByAdCoinCountText = nullptr;
    engine::Button* collectButton = nullptr;
    engine::RectTransform* collectButtonRectTrans = nullptr;
    engine::RectTransform* collectButtonUpperPoint = nullptr;
    engine::RectTransform* collectButtonLowerPoint = nullptr;
    engine::Text* collectCoinCountText = nullptr;
    engine::RectTransform* coinPanelRectTrans = nullptr;
    engine::RectTransform* coinPanelOutPoint = nullptr;
    engine::RectTransform* coinPanelInPoint = nullptr;
    engine::Text* coinCountText = nullptr;
    UiTemplate* coinTemplate = nullptr;
    engine::RectTransform* coinLayer = nullptr;

    RewardAdButtonInteractUpdater* adButtonUpdater = nullptr;
    engine::Button* saveRaceButton = nullptr;
    engine::UIImage* saveRaceFace = nullptr;

    int evaluationRoutine = 0;
    // Replaced when a reward is paid out; the old routine is stopped first.
    int coinRoutine = 0;
    bool evaluationAnimDone = false;
    int coinsInFlight = 0;
};

}  // namespace game
