/*
 * Gates the bots' taps through one shared frame stamp: a bot asks MayTap, acts, then calls Tapped,
 * which shuts the gate for both until the frame count changes. HandleAdPage is asked first, as it
 * claims the frame while the advertisement page shows. Its own tap leaves the same stamp.
 */
#include "app/bot/BotHands.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/fsm/ProcedureManager.h"
#include "engine/platform/LocalAdMediation.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/procedures/ProcedureMerge.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/ui/BlackForm.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UISystem.h"
#include "game/runtime/ui/UIUtility.h"
#include "game/services/ads/AdvertisementSystem.h"
#include "game/services/ads/StandInAdPresenter.h"

namespace app {
namespace {

long gLastTapFrame = -1;

game::StandInAdPresenter* AdPage() {
    auto* ads = game::AdvertisementSystem::Get();
    auto* local = ads ? dynamic_cast<engine::LocalAdMediation*>(&ads->Mediation()) : nullptr;
    return local ? dynamic_cast<game::StandInAdPresenter*>(local->GetPresenter()) : nullptr;
}

}  // namespace

bool BotHands::TransitionRuns(engine::Engine& engine) {
    if (const auto* forms = game::SystemEntry::Get<game::UISystem>(game::SystemID::UISystem);
        forms && forms->AnyFormOpening())
        return true;
    if (auto* black = game::UIUtility::GetForm<game::BlackForm>(game::FormType::BlackForm);
        black && black->IsFading())
        return true;
    auto& procedures = engine.Procedures();
    // Only a garage that is current but not yet entered counts here; under another procedure this
    // check yields false.
    auto* garage = procedures.Get<game::ProcedureMerge>();
    return garage && procedures.IsCurrent<game::ProcedureMerge>() && !garage->IsEntered();
}

bool BotHands::MayTap(engine::Engine& engine) {
    return gLastTapFrame != engine.GetTime().FrameCount() && !TransitionRuns(engine);
}

void BotHands::Tapped(engine::Engine& engine) { gLastTapFrame = engine.GetTime().FrameCount(); }

bool BotHands::HandleAdPage(engine::Engine& engine) {
    game::StandInAdPresenter* page = AdPage();
    if (!page || !page->IsShowing()) return false;
    // Still true without a tap, so the caller keeps waiting. The stamp is compared directly, not
    // through MayTap, so a running transition does not hold back the closing tap.
    if (page->Remaining() > 0 || !page->CloseButton() || gLastTapFrame == engine.GetTime().FrameCount())
        return true;
    auto* pointer = engine::PointerInput::Current();
    auto* rect = engine::RectTransform::Of(*page->CloseButton());
    if (!pointer || !rect) return true;
    rect->Refresh();
    pointer->Click(rect->ScreenRect().Center(), 7);
    Tapped(engine);
    engine::Log::Info("bot: tap the advertisement's close button");
    return true;
}

}  // namespace app
