#pragma once

#include "game/flow/procedures/RaceProcedureBase.h"

namespace game {

class OnLocalPlayerPlaceChangedEventArgs;

// Every race after the first: entered from the garage behind a black mask, loads the match
// behind its own loading screen, and offers the advertisement on the results screen.
class ProcedureRace final : public RaceProcedureBase {
public:
    const char* Name() const override { return "ProcedureRace"; }
    void OnEnter(engine::ProcedureManager& procedureOwner) override;

protected:
    engine::Task<> LoadMatchAsync() override;
    void OnLocalPlayerPlaceChanged(const OnLocalPlayerPlaceChangedEventArgs& args) override;
    void RaceEvaluation() override;
    bool IsFirstRace() const override { return false; }

private:
    bool firstPlaceMarkerRemoved = false;
};

}  // namespace game
