#pragma once

namespace game {

// Race steps on the match's computer cars that both race procedures take.
class RaceProcedureSteps {
public:
    // Names, flags and name labels for every computer car of the match.
    static void PresentAis();
    // The labels leave at the finish; the names stay for the results.
    static void RemoveAiNameLabels();
};

}  // namespace game
