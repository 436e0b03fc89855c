#pragma once

#include "game/flow/procedures/RaceProcedureBase.h"

namespace game {

class OnLocalPlayerPlaceChangedEventArgs;

// A new player's very first race: loads behind the launch's loading screen, starts with the
// camera sweep and the steering guide, shortens the road once the player is well placed, and
// pays the fixed first reward without an advertisement.
class ProcedureFirstRace final : public RaceProcedureBase {
public:
    const char* Name() const override { return "ProcedureFirstRace"; }
    void OnEnter(engine::ProcedureManager& procedureOwner) override;

protected:
    engine::Task<> LoadMatchAsync() override;
    void OnLocalPlayerPlaceChanged(const OnLocalPlayerPlaceChangedEventArgs& args) override;
    void RaceEvaluation() override;
    bool IsFirstRace() const override { return true; }

private:
    bool firstPlaceMarkerRemoved = false;
};

}  // namespace game
