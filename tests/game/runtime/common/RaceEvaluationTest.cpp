/*
 * Checks that a race counts as being evaluated from the request to open the result form until it
 * is closed, and that another form does not count.
 */
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/ui/FormType.h"
#include "tests/game/runtime/ui/UIGameFixture.h"

using namespace game;

namespace {

class RaceEvaluationTest : public uigame::UIGameFixture {};

}  // namespace

TEST_F(RaceEvaluationTest, TheResultFormOpenOrOpeningMeansTheRaceIsBeingEvaluated) {
    EXPECT_FALSE(CommonUtility::IsCurrentRaceEvaluation());
    ui->OpenForm(FormType::MatchEvaluationForm);
    EXPECT_TRUE(CommonUtility::IsCurrentRaceEvaluation()) << "opening";
    // Gives the form time to finish opening, so both states are checked.
    Frames(3);
    EXPECT_TRUE(CommonUtility::IsCurrentRaceEvaluation()) << "open";
    ui->CloseForm(FormType::MatchEvaluationForm);
    EXPECT_FALSE(CommonUtility::IsCurrentRaceEvaluation()) << "closed";
    ui->OpenForm(FormType::TipForm);
    Frames(3);
    EXPECT_FALSE(CommonUtility::IsCurrentRaceEvaluation()) << "another form";
}
