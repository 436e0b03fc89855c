/*
 * Drives the local player's car in a race through synthetic touch events, then presses the buttons
 * of the results form. Update runs one path per frame: it lifts the finger when there is nothing
 * to steer, answers the results form while that is open, and otherwise steers. Steering holds one
 * finger down across frames: ChooseLane picks a sideways position on the road, Steer turns the
 * distance to it into a knob deflection, and PadPoint turns that into pixels. The steering finger
 * is lifted before the results are handled, so a held thumb never overlaps a button tap.
 */
#include "app/bot/RaceBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/bot/BotHands.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/fsm/ProcedureManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITree.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/flow/procedures/RaceProcedureBase.h"
#include "game/race/car/CarEntity.h"
#include "game/race/match/NormalMatchLoadSystem.h"
#include "game/race/road/BoosterEntity.h"
#include "game/race/road/RoadDetector.h"
#include "game/race/road/RoadEntity.h"
#include "game/race/road/RoadUtility.h"
#include "game/race_flow/hud/ControlForm.h"
#include "game/race_flow/results/MatchEvaluationForm.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"

namespace app {
namespace {

// The id of the held steering finger; Tap clicks with the next id, so the two are separate
// pointers.
constexpr int kPointerId = 7;
constexpr float kThinkSeconds = 0.15f;  // a person's reaction time
constexpr float kAimAheadMetres = 45;
constexpr float kBoosterAheadMetres = 70;
// Canvas units of knob travel per metre off the wanted lane.
constexpr float kSteerGain = 0.45f;

game::RoadDetector* DetectorOf(game::CarEntity& car) {
    return car.GetComponent<game::RoadDetector>(game::EntityComponentID::RoadDetector);
}

}  // namespace

// Matches the exact lower-case words; on any other text it returns false and leaves out untouched.
bool RaceBot::ParseDriver(const std::string& text, Driver& out) {
    if (text == "bot")
        out = Driver::Bot;
    else if (text == "idle")
        out = Driver::Idle;
    else
        return false;
    return true;
}

void RaceBot::Log(const std::string& line) { engine::Log::Info("race bot: " + line); }

void RaceBot::Update(float deltaTime) {
    // The cast also gives null for a procedure that is not a race, so a held finger is lifted on
    // leaving one.
    auto* race = dynamic_cast<game::RaceProcedureBase*>(engine.Procedures().Current());
    if (!race) {
        Release();
        return;
    }
    if (auto* results =
            game::UIUtility::GetForm<game::MatchEvaluationForm>(game::FormType::MatchEvaluationForm)) {
        Release();
        Results(*results, deltaTime);
        return;
    }
    // Forgets the form once it is gone, so a later opening at the same address still starts with
    // fresh state.
    lastResultsOpening = nullptr;
    auto* pad = game::UIUtility::GetForm<game::ControlForm>(game::FormType::ControlForm);
    game::CarEntity* car = race->LocalPlayerCar();
    // The idle driver stops only here, after the results branch, so it never steers but still
    // collects its results.
    if (driver == Driver::Idle || !race->IsRacing() || !pad || !car || !car->Available()) {
        Release();
        return;
    }
    Steer(*pad, *car, deltaTime);
}

// Maps a control of -1 to 1 to a point up to 95 canvas units left or right of the press. On a
// screen 2400 pixels high the scale is 1.25, so full deflection is 118.75 pixels.
glm::vec2 RaceBot::PadPoint(float control) const {
    // Canvas units to pixels: the canvas is 1920 units high.
    const engine::Screen* screen = engine::Screen::Find();
    const float pixelsPerUnit = screen ? screen->height / 1920.0f : 1.0f;
    return pressAt + glm::vec2(control * 95.0f * pixelsPerUnit, 0);
}

// Returns a sideways position in the road section, in the same coordinate Steer compares with; 0
// when road data is missing or nothing is worth aiming at.
float RaceBot::ChooseLane(game::CarEntity& car) const {
    game::RoadDetector* mine = DetectorOf(car);
    const auto* ais = game::CommonUtility::GetCurrentMatchAis();
    const auto* roads = game::CommonUtility::GetCurrentMatchAllRoads();
    const float halfWidth = game::SettingUtility::GameSetting().RoadHalfWidth();
    if (!mine || !mine->CurrentRoadEntity() || !ais || !roads) return 0;
    // Ram the nearest computer car ahead: breaking it pays and slows it down.
    float nearest = std::numeric_limits<float>::max();
    // NaN marks "no target", because 0 is itself a valid lane.
    float lane = std::numeric_limits<float>::quiet_NaN();
    for (game::CarEntity* ai : *ais) {
        // A wreck pays nothing more.
        if (!ai->Available() || ai->ContainComponent(game::EntityComponentID::CarBreaker)) continue;
        game::RoadDetector* theirs = DetectorOf(*ai);
        if (!theirs || !theirs->CurrentRoadEntity()) continue;
        const float ahead =
            game::RoadUtility::CalculateDistanceAlongRoadFromRoadDetectorToRoadDetector(mine, theirs, *roads);
        if (ahead < 2 || ahead > kAimAheadMetres) continue;
        if (ahead < nearest) {
            nearest = ahead;
            lane = theirs->LocalPositionInRoadSection().x;
        }
    }
    // A booster pad or the ramp nearer than that car: its boost carries further than a crash's.
    if (const auto* match = game::NormalMatchLoadSystem::Get()) {
        const glm::vec3 forward = mine->CurrentRoadForward();
        const glm::vec3 right = mine->CurrentRoadRight();
        const glm::vec3 from = mine->CurrentRoadSurfacePoint();
        for (const game::BoosterEntity* booster : match->AllBoosterEntities()) {
            if (!booster->Available() || !booster->BoosterCollider() ||
                !booster->BoosterCollider()->Enabled())
                continue;
            const glm::vec3 offset = booster->CachedTransform()->Position() - from;
            // Straight-line distance along the road direction at the car, unlike the distance
            // along the road used for cars above.
            const float ahead = glm::dot(offset, forward);
            // With a car at 30 m, a booster at 40 m is skipped and one at 20 m takes over. With no
            // car found, nearest is still the maximum float, so any booster in range qualifies.
            if (ahead < 3 || ahead > kBoosterAheadMetres || ahead >= nearest) continue;
            nearest = ahead;
            lane = mine->LocalPositionInRoadSection().x + glm::dot(offset, right);
        }
    }
    // Stays a metre inside the road edge: with a half width of 5, a lane of 6.2 becomes 4. The
    // half width must be at least 1, or the clamp bounds cross.
    if (!std::isnan(lane)) return std::clamp(lane, -halfWidth + 1, halfWidth - 1);
    return 0;
}

void RaceBot::Steer(game::ControlForm& pad, game::CarEntity& car, float deltaTime) {
    auto* pointer = engine::PointerInput::Current();
    game::RoadDetector* detector = DetectorOf(car);
    if (!pointer || !detector) return;
    // The lane is chosen again only every kThinkSeconds, but the offset from it is measured every
    // frame, so the knob eases back as the car closes in.
    thinkTimer -= deltaTime;
    if (thinkTimer <= 0) {
        thinkTimer = kThinkSeconds;
        targetLane = ChooseLane(car);
    }
    const float off = targetLane - detector->LocalPositionInRoadSection().x;
    // One metre off gives 0.45 of full deflection; from about 2.2 metres it is full.
    const float control = std::clamp(off * kSteerGain, -1.0f, 1.0f);
    if (!fingerDown) {
        // The thumb lands low in the middle of the screen, like a one-handed phone grip.
        const engine::Screen* screen = engine::Screen::Find();
        const float w = screen ? static_cast<float>(screen->width) : 1080.0f;
        const float h = screen ? static_cast<float>(screen->height) : 1920.0f;
        pressAt = {w * 0.5f, h * 0.78f};
        // Not through the fading black mask or a window: a thumb held on those never steers.
        const engine::Node* top = engine::UITree::Raycast(pressAt);
        // fingerDown stays false here, so the press is tried again next frame.
        if (!top || top->Name() != "TouchArea") return;
        pointer->PointerDown(kPointerId, pressAt);
        // Past the drag threshold once, so every later slide steers.
        pointer->PointerMove(kPointerId, pressAt + glm::vec2(0, -pointer->DragThreshold() - 2));
        fingerDown = true;
    }
    (void)pad;
    // Measured from pressAt, not from the last position, so deflections do not add up and a
    // control of 0 returns to the middle.
    pointer->PointerMove(kPointerId, PadPoint(control));
}

void RaceBot::Release() {
    // Makes repeated calls harmless, as Update calls this on every frame without steering.
    if (!fingerDown) return;
    fingerDown = false;
    if (auto* pointer = engine::PointerInput::Current()) pointer->PointerUp(kPointerId, PadPoint(0));
}

void RaceBot::Tap(engine::Node& node, const char* what) {
    auto* pointer = engine::PointerInput::Current();
    auto* rect = engine::RectTransform::Of(node);
    if (!pointer || !rect) return;
    rect->Refresh();
    Log(std::string("tap ") + what);
    pointer->Click(rect->ScreenPosition(), kPointerId + 1);
    // Reports the tap to BotHands, whose MayTap is asked in Results before the next one.
    BotHands::Tapped(engine);
}

void RaceBot::Results(game::MatchEvaluationForm& form, float deltaTime) {
    // A different or unavailable form restarts the wait and the decisions, which belong to one
    // opening.
    if (lastResultsOpening != &form || !form.Available()) {
        lastResultsOpening = &form;
        resultsTimer = 0;
        resultsDecided = false;
        triedAd = false;
    }
    // The reading time starts counting only after the animation has ended and the coins have
    // landed.
    if (!form.EvaluationAnimDone() || form.CoinsInFlight() > 0) return;
    if (BotHands::HandleAdPage(engine) || !BotHands::MayTap(engine)) return;
    resultsTimer += deltaTime;
    if (resultsTimer < 0.8f) return;  // reads the screen first
    // Restarts the wait, so a collect that follows an ad tap comes at least 0.8 seconds later.
    resultsTimer = 0;
    if (resultsDecided) return;
    engine::Button* ad = form.CollectByAdButton();
    engine::Button* collect = form.CollectButton();
    // races counts finished results, so races + 1 is the race on screen; an interval of 3 would
    // pick races 3, 6 and 9.
    const bool wantAd = !triedAd && (races + 1) % kWatchAdEveryRaces == 0;
    if (wantAd && ad && ad->GetNode().ActiveInHierarchy() && ad->IsInteractable()) {
        triedAd = true;
        ++adsTaken;
        Tap(ad->GetNode(), "watch the ad for more coins");
        // If collect can no longer be pressed, the ad was the final answer and the race is counted
        // now. Otherwise the form stays undecided, and a later pass skips the ad through triedAd
        // and collects.
        if (!collect || !collect->IsInteractable()) {
            resultsDecided = true;
            ++races;
        }
        return;
    }
    if (collect && collect->IsInteractable()) {
        // Set together with the count, so later frames on this opening neither tap again nor count
        // the race twice.
        resultsDecided = true;
        ++races;
        Tap(collect->GetNode(), "collect");
    }
}

}  // namespace app
