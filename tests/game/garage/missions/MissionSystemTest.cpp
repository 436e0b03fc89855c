/*
 * Exercises the mission board inside a launched garage. Each test launches from a save, puts goals
 * on the board or lets FillBoard draw them, then causes progress with slot drags, purchases or
 * race events. Goals come from the loaded mission table by kind, so expected numbers follow the
 * sheet's targets. MissionSystem answers by board index, and Place turns a goal's id into that
 * index. Goals and progress live in the game's save record, which the tests edit directly and
 * compare with the saved file.
 */
#include "../GarageFixture.h"

#include <set>

#include "../../data/tables/TableTestData.h"
#include "engine/events/EventBus.h"
#include "game/data/tables/MissionTable.h"
#include "game/garage/daily/RewardIncome.h"
#include "game/garage/missions/MissionButton.h"
#include "game/garage/missions/MissionForm.h"
#include "game/garage/missions/MissionSystem.h"
#include "game/runtime/events/RaceEvents.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/systems/SystemID.h"

using namespace game;
using namespace garage_test;

namespace {

class MissionSystemTest : public GarageFixture {
protected:
    MissionSystem& Missions() { return *SystemEntry::Get<MissionSystem>(SystemID::MissionSystem); }
    // Puts these goals on the board, no progress.
    void Board(std::vector<int> ids) {
        // Both lists are written together, because progress belongs to the goal at the same index
        // and the two must stay equally long. An empty list clears the board.
        Data().EditData().missionIds = ids;
        Data().EditData().missionProgress.assign(ids.size(), 0);
    }
    // Finds a goal by asking the system rather than the save, and returns the first match. The
    // callers pass the result straight on as an index, so the goal must be on the board.
    int Place(int id) {
        for (int i = 0; i < MissionSystem::kBoardSize; ++i)
            if (Missions().Mission(i) && Missions().Mission(i)->Id() == id) return i;
        return -1;
    }
    // A race as the race procedure reports it: entered, places, hits, then the evaluation.
    void Race(std::vector<int> places, int hits) {
        // The last place in the list still stands when the evaluation starts, so it is the
        // finishing place. Combos are reported as a running count, 1, 2, 3 up to hits, and zero
        // hits send no collision event. The frame at the end lets listeners react before the
        // caller reads progress.
        auto& events = engine->Events();
        events.Fire(nullptr, OnEnteringRaceEventArgs::Create());
        for (int place : places) events.Fire(nullptr, OnLocalPlayerPlaceChangedEventArgs::Create(place));
        for (int combo = 1; combo <= hits; ++combo)
            events.Fire(nullptr, OnCollideComboUpdatedEventArgs::Create(combo, false));
        events.Fire(nullptr, OnStartRaceEvaluationEventArgs::Create());
        engine->Frame(1.0f / 60);
    }
    // The first row of a kind in the shipped table.
    static const MissionTableRow& RowOf(const std::string& kind, int target = 0) {
        // A target of 0 accepts a row with any target. The reference points into the table's own
        // list, so it must not be kept across another Parse. Throwing makes a kind dropped from
        // the sheet fail with its name.
        for (const auto& row : MissionTable::valueList)
            if (row.Kind() == kind && (target == 0 || row.Target() == target)) return row;
        throw std::runtime_error("no " + kind + " goal in the mission sheet");
    }
};

}  // namespace

TEST_F(MissionSystemTest, TheBoardOffersOnlyWhatThePlayerCanDoAndMixesKinds) {
    Launch(Slots({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    struct Case {
        int raceLevel, playerLevel;
    };
    // The pairs run from a new player, who may get no race goals, up to one far along. Each is
    // drawn twenty times, since a single draw could miss a goal that ought not to be offered.
    for (auto [raceLevel, playerLevel] : {Case{1, 1}, Case{2, 1}, Case{2, 4}, Case{5, 12}, Case{40, 60}}) {
        for (int draw = 0; draw < 20; ++draw) {
            Data().EditData().raceLevel = raceLevel;
            Data().EditData().playerLevel = playerLevel;
            // Goals already on the board would be kept, so it is emptied to make FillBoard choose
            // every place for the levels just set.
            Board({});
            Missions().FillBoard();
            std::set<std::string> kinds;
            int filled = 0;
            for (int i = 0; i < MissionSystem::kBoardSize; ++i) {
                const MissionTableRow* row = Missions().Mission(i);
                if (!row) continue;
                ++filled;
                kinds.insert(row->Kind());
                EXPECT_TRUE(MissionSystem::IsOffered(*row, raceLevel, playerLevel))
                    << "goal " << row->Id() << " at race " << raceLevel << ", level " << playerLevel;
                // A race goal before the first race is done would ask the impossible.
                if (raceLevel <= 1) {
                    EXPECT_EQ(row->Kind().find("Race"), std::string::npos) << row->Id();
                }
            }
            EXPECT_EQ(filled, MissionSystem::kBoardSize) << raceLevel << "/" << playerLevel;
            std::set<std::string> offered;
            for (const auto& row : MissionTable::valueList)
                if (MissionSystem::IsOffered(row, raceLevel, playerLevel)) offered.insert(row.Kind());
            // Kinds may repeat only when too few are offered. With three places filled and two
            // kinds offered, two distinct kinds are enough; with three or more offered, all three
            // places must differ.
            EXPECT_EQ(kinds.size(), std::min<size_t>(offered.size(), filled))
                << "a kind twice at " << raceLevel;
        }
    }
}

TEST_F(MissionSystemTest, MergesAndShopPurchasesCountButLandingRewardCarsDoNot) {
    // Two pairs of equal cars allow exactly the two merges made below, slot 0 onto 1 and slot 2
    // onto 3.
    auto save = Slots({1, 1, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0});
    save["coinCount"] = "100000";
    save["playerLevel"] = 2;
    Launch(save);
    const MissionTableRow& merge = RowOf("Merge");
    const MissionTableRow& buy = RowOf("BuyInShop", 1);
    Board({merge.Id(), buy.Id(), 0});
    DragSlot(0, SlotCentre(1));
    DragSlot(2, SlotCentre(3));
    engine->RunFor(1.0f);
    EXPECT_EQ(Missions().Progress(Place(merge.Id())), 2);
    // A reward car lands as a shop car would; it is not a purchase.
    Data().AddExtraCarToData(1);
    // The queued car needs time to land before the check, otherwise a progress of 0 would prove
    // nothing.
    engine->RunFor(1.0f);
    EXPECT_EQ(Missions().Progress(Place(buy.Id())), 0);
    // The source passed here is what makes the purchase count. The goal was picked with target 1,
    // so this one purchase also completes it.
    EXPECT_EQ(GameDataUtility::TryPurchaseNewCarByCoin(1, 10, CarSource::PurchaseInShop),
              PurchaseResult::Success);
    engine->RunFor(0.5f);
    EXPECT_EQ(Missions().Progress(Place(buy.Id())), 1);
    EXPECT_TRUE(Missions().IsComplete(Place(buy.Id())));
    // A quick purchase is no shop purchase.
    GameDataUtility::TryPurchaseNewCarByCoin(1, 10, CarSource::QuickPurchase);
    engine->RunFor(0.5f);
    EXPECT_EQ(Missions().Progress(Place(merge.Id())), 2);
}

TEST_F(MissionSystemTest, RaceGoalsCountTheFinishingPlaceAndTheHitsOfOneRace) {
    Launch(Slots({3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    const MissionTableRow& win = RowOf("WinRace", 1);
    const MissionTableRow& place = RowOf("ReachPlace");
    const MissionTableRow& breaks = RowOf("BreakCars");
    Board({win.Id(), place.Id(), breaks.Id()});
    // Fourth with one hit, then sixth with one more: hits of two races do not add up.
    Race({8, 6, 4}, breaks.Target() - 1);
    // The two races together reach the target exactly, so a counter that ran on between races
    // would complete the goal. Staying at target minus one also shows that the weaker second race
    // does not overwrite the better first one.
    Race({8, 6}, 1);
    EXPECT_EQ(Missions().Progress(Place(breaks.Id())), breaks.Target() - 1);
    EXPECT_FALSE(Missions().IsComplete(Place(place.Id())));
    EXPECT_EQ(Missions().Progress(Place(win.Id())), 0);
    // Finishing exactly on the place target must be enough. The checks around it need that target
    // to be second or third: fourth has just failed it, and reaching it must not count as a win.
    Race({8, 5, place.Target()}, breaks.Target());
    EXPECT_TRUE(Missions().IsComplete(Place(place.Id())));
    EXPECT_TRUE(Missions().IsComplete(Place(breaks.Id())));
    EXPECT_FALSE(Missions().IsComplete(Place(win.Id())));
    Race({8, 3, 1}, 0);
    EXPECT_TRUE(Missions().IsComplete(Place(win.Id())));
    // Every step reached the save data; the file follows within a frame.
    engine->Frame(1.0f / 60);
    EXPECT_EQ(SavedFile()["missionProgress"], nlohmann::json(Data().Data().missionProgress));
}

TEST_F(MissionSystemTest, AClaimPaysWritesTheFileAndDrawsTheNextGoalWhichCountsFromTheNextRace) {
    // Four equal cars give two merges: one made while the new goal is still waiting, one after the
    // race that releases it.
    auto save = Slots({1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    save["maxUnlockCarLevel"] = 10;  // no new-car window over the grid
    Launch(save);
    const MissionTableRow& merge = RowOf("Merge");
    Board({merge.Id(), 0, 0});
    // Fills the two places given as 0 and leaves the merge goal at index 0, which the rest of the
    // test relies on.
    Missions().FillBoard();
    // Sets the goal to its target directly, in place of making that many merges.
    Data().EditData().missionProgress[0] = merge.Target();
    engine->Frame(1.0f / 60);
    auto& button = *Garage()->CachedNode().Find("SafeArea/Showcase/MissionButton");
    engine->RunFor(0.6f);
    EXPECT_TRUE(button.Find("Badge")->ActiveSelf());
    Tap(button);
    engine->RunFor(0.5f);
    auto* form = UIUtility::GetForm<MissionForm>(FormType::MissionForm);
    ASSERT_NE(form, nullptr);
    EXPECT_FLOAT_EQ(form->ProgressFill(0), 1.0f);
    EXPECT_TRUE(form->ClaimButton(0).IsInteractable());
    // The goal at index 1 was only just drawn and has no progress, so its button must stay off.
    EXPECT_FALSE(form->ClaimButton(1).IsInteractable());
    // Balance and reward are taken before the tap, because claiming changes the coins and replaces
    // the goal.
    const BigInteger coins = Data().CoinCount();
    const MissionReward reward = MissionSystem::RewardOf(merge, RewardIncome::CoinsPerMinute(Data()));
    Tap(form->ClaimButton(0).GetNode());
    // Read straight after the tap, with no further run in between, so the payment and the new goal
    // must already be in the file.
    const auto saved = SavedFile();
    EXPECT_EQ(NumberUtility::ToBigInteger(saved["coinCount"].get<std::string>()), coins + reward.coins);
    EXPECT_EQ(saved["missionsClaimed"].get<int>(), 1);
    ASSERT_NE(Missions().Mission(0), nullptr);
    EXPECT_NE(Missions().Mission(0)->Id(), merge.Id());
    EXPECT_EQ(saved["missionIds"], nlohmann::json(Data().Data().missionIds));
    // Nothing is paid twice.
    EXPECT_FALSE(Missions().Claim(0).has_value());
    // The new goal waits for the next race: nothing before it counts.
    EXPECT_TRUE(Missions().IsWaiting(0));
    EXPECT_FALSE(form->GoalText(0).GetText().empty());
    Tap(form->CloseButton().GetNode());
    engine->RunFor(0.5f);
    // The drawn goal can be of another kind, so the merge goal is put back at index 0 to have
    // something a drag can advance. Board resets progress to 0, so the waiting mark has to be
    // written after it.
    Board({merge.Id(), Data().Data().missionIds[1], Data().Data().missionIds[2]});
    Data().EditData().missionProgress[0] = MissionSystem::kWaiting;
    DragSlot(0, SlotCentre(1));
    engine->RunFor(1.0f);
    EXPECT_TRUE(Missions().IsWaiting(0));
    // The race ends the wait and progress starts at 0, so the merge made before it is lost. The
    // next merge brings it to 1.
    Race({8, 7}, 0);
    EXPECT_EQ(Missions().Progress(0), 0);
    DragSlot(2, SlotCentre(3));
    engine->RunFor(1.0f);
    EXPECT_EQ(Missions().Progress(0), 1);
}

TEST_F(MissionSystemTest, ASheetGoalTheGameCannotCountIsRefusedByName) {
    Launch(Slots({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    const std::string header =
        "Id:int,Kind:string,Target:int,MinRaceLevel:int,MinPlayerLevel:int,IncomeMinutes:int,Diamonds:int,"
        "Text:string\n";
    struct Case {
        const char* row;
        const char* message;
    };
    // Each row breaks one rule: a kind the game does not know, a target of 0, a reward of -2
    // minutes. The whole message is compared, so it has to name the id as well as the fault.
    for (const Case& c : {Case{"7,Drift,3,1,1,2,0,Drift", "MissionTable id 7: unknown kind \"Drift\""},
                          {"8,Merge,0,1,1,2,0,Merge", "MissionTable id 8: target below 1"},
                          {"9,Merge,3,1,1,-2,0,Merge", "MissionTable id 9: negative reward"}}) {
        MissionTable::Parse(test::CompileSheet("Mission", header + c.row + "\n"));
        try {
            MissionSystem::CheckTable();
            ADD_FAILURE() << c.row << ": accepted";
        } catch (const GameLogicException& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // The table is static and keeps the last bad row until it is parsed again. Loading the shipped
    // sheet restores it and checks that the sheet itself passes.
    MissionTable::Parse(TableBytes("Mission"));
    EXPECT_NO_THROW(MissionSystem::CheckTable());
}

TEST_F(MissionSystemTest, EveryGoalIsWorthAFewMinutesOfIncome) {
    Launch(Slots({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // A round income makes the division easy to follow: a reward of 12000 coins is 12000 / 6000 =
    // 2 minutes, inside the allowed 1 to 3.
    const BigInteger perMinute = 6000;
    for (const auto& row : MissionTable::valueList) {
        const MissionReward reward = MissionSystem::RewardOf(row, perMinute);
        const float minutes = NumberUtility::Division(reward.coins, perMinute);
        EXPECT_GE(minutes, 1.0f) << row.Id();
        EXPECT_LE(minutes, 3.0f) << row.Id();
        EXPECT_LE(reward.diamonds, 5) << row.Id();
    }
}

TEST_F(MissionSystemTest, ADamagedBoardInTheSaveIsTidiedNotTrusted) {
    auto save = Slots({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // A goal the sheet no longer has, a progress list of the wrong length, a negative count.
    save["missionIds"] = {999, 1, 4, 6, 8};
    // Five ids meet two progress values, so both lists must be brought to the board's size. Index
    // 0 holds the unknown goal with progress 5, and index 1 a known goal with -3, which keeps its
    // id but restarts at 0.
    save["missionProgress"] = {5, -3};
    save["missionsClaimed"] = -2;
    Launch(save);
    const auto& record = Data().Data();
    ASSERT_EQ(record.missionIds.size(), static_cast<size_t>(MissionSystem::kBoardSize));
    ASSERT_EQ(record.missionProgress.size(), record.missionIds.size());
    EXPECT_NE(record.missionIds[0], 999) << "an unknown goal is replaced";
    EXPECT_NE(Missions().Mission(0), nullptr);
    EXPECT_EQ(record.missionIds[1], 1);
    EXPECT_EQ(Missions().Progress(1), 0) << "a negative progress starts again";
    EXPECT_EQ(record.missionsClaimed, 0);
    // The 5 saved for the unknown goal must not complete the one that replaced it.
    EXPECT_FALSE(Missions().IsComplete(0));
}
