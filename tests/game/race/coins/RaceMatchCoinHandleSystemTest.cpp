/*
 * Feeds the coin system place and combo events and compares its totals with sums built from the
 * vehicle table's figures. The first three tests call Begin, which adds game data and the coin
 * system without a race, then queue events by hand and run frames so that they are delivered and
 * paid. The last test runs a whole race and keeps its own tally from the same two kinds of event,
 * so the system's total is checked against a separate count.
 */
#include <vector>

#include "game/data/numbers/NumberUtility.h"
#include "game/race/RaceFixture.h"
#include "game/runtime/events/PlayerEvents.h"

namespace game::test {
namespace {

// The coin system on its own: the events a race sends, queued as the race sends them.
class RaceMatchCoinHandleSystemTest : public RaceFixture {
protected:
    // The changed copy of the first-level setting is installed before either system is created, so
    // both start with this field size. The default race level of 2 stays clear of the first race's
    // fixed reward, which the test passing 1 checks.
    void Begin(int firstLevelAiCount, int raceLevel = 2) {
        auto first = std::make_shared<AiSetting>(SettingUtility::FirstLevelAiSetting());
        first->aiCount = firstLevelAiCount;
        SettingUtility::SetFirstLevelAiSetting(first);
        data = SystemEntry::AddSystem(std::make_unique<GameDataSystem>());
        while (data->RaceLevel() < raceLevel) data->IncreaseRaceLevel();
        // Overtake and Destroy look up row 6 of the table, so this level and theirs must change
        // together.
        data->UpdateMaxUnlockCarLevel(6);
        coins = SystemEntry::AddSystem(std::make_unique<RaceMatchCoinHandleSystem>());
        engine.Events().Subscribe(GameEventID::OnRaceCoinCountChanged, engine::HandlerKey::Of(this, 3),
                                  [this](const engine::GameEventArgs& e) {
                                      if (const auto* c = EventArgsAs<OnRaceCoinCountChangedEventArgs>(e))
                                          reported.push_back(c->coinCount);
                                  });
        Frame();
    }
    // Fire queues the event, so nothing is paid until a later frame delivers it.
    void Place(int place) {
        engine.Events().Fire(nullptr, OnLocalPlayerPlaceChangedEventArgs::Create(place));
    }
    void Combo(int combo) {
        engine.Events().Fire(nullptr, OnCollideComboUpdatedEventArgs::Create(combo, false));
    }
    BigInteger Overtake() const {
        return NumberUtility::ToBigInteger(VehicleTable::Find(6)->OverTakeOrFinishRaceCoinEarning());
    }
    BigInteger Destroy() const {
        return NumberUtility::ToBigInteger(VehicleTable::Find(6)->CollideCoinEarning());
    }

    // Totals carried by the change events, in order of arrival: the size tells how many reports
    // came, the last entry what the latest one said.
    std::vector<BigInteger> reported;
};

// A place pays when it is within the field size and better than the place before it; the first
// place reported needs only to be within the field. With a field of 5, places 6, 5, 4, 3, 2 pay
// four times, since 6 lies outside, and the finish makes 5. In the last case the jump from 6 to 3
// pays once, not per car passed, 4 and 5 pay nothing, and 2 pays again: two overtakes and the
// finish make 3.
TEST_F(RaceMatchCoinHandleSystemTest, OvertakesWithinTheFirstRacesFieldAndTheFinishPayTheOvertakingReward) {
    struct Case {
        int firstLevelCount;
        std::vector<int> places;
        int paid;  // rewards, the player's finish included
    };
    const Case cases[] = {
        {5, {6, 5, 4, 3, 2}, 5},
        {6, {6, 5, 4, 3, 2}, 6},  // the starting place event lies within the field
        {3, {6, 5, 4, 3, 2}, 3},
        // Being passed pays nothing; the overtake that wins the place back pays again.
        {5, {6, 5, 4, 5, 4, 3}, 5},
        {5, {6, 3, 4, 5, 2}, 3},
    };
    for (const Case& c : cases) {
        Begin(c.firstLevelCount);
        for (int place : c.places) Place(place);
        RunFor(kStep * 2);
        CarEntity* finisher = nullptr;  // a computer car finishing pays nothing
        engine.Events().FireNow(nullptr, OnCarReachFinishLineEventArgs::Create(finisher));
        // FireNow has already delivered the finish; these steps give a wrongly paid reward time to
        // show in the total.
        RunFor(kStep * 2);
        // Plus the player's finish, one more reward (the whole race below pays it for real).
        EXPECT_EQ(coins->EarnedCoinInRace() + Overtake(), Overtake() * c.paid)
            << c.firstLevelCount << " " << c.places.size();
        EXPECT_EQ(coins->OverTakeOrFinishCount() + 1, c.paid);
        // Both systems go, in the reverse order of their creation, so that the next Begin starts
        // with a fresh count and no remembered place.
        systems.RemoveSystem(SystemID::RaceCoinHandleSystem);
        systems.RemoveSystem(SystemID::GameDataSystem);
        Frame();
        reported.clear();
    }
}

// The two multipliers must add up to 4, as with 3 for a combo of 3 and 1 for a combo of 10, which
// lies past the end of the list. Holding the last entry for both would give 6.
TEST_F(RaceMatchCoinHandleSystemTest, DestroyedCarsPayByTheirComboMultiplierAndOneEventCarriesAFrame) {
    Begin(5);
    // The setting is replaced after the coin system exists, so the test relies on multipliers
    // being looked up when a combo is paid.
    auto game = std::make_shared<GameSetting>(SettingUtility::GameSetting());
    game->comboCoinRewardMultipliers = {1, 2, 3};
    SettingUtility::SetGameSetting(game);
    Combo(3);
    Combo(10);
    Frame();
    Frame();
    EXPECT_EQ(coins->EarnedCoinInRace(), Destroy() * 3 + Destroy());
    // An assertion rather than an expectation, because back() on an empty vector is undefined.
    ASSERT_EQ(reported.size(), 1u) << "two rewards in one frame report once";
    EXPECT_EQ(reported.back(), Destroy() * 4);
}

// The fixed reward replaces only the race's final amount: the change event still reports what the
// destroyed car really earned.
TEST_F(RaceMatchCoinHandleSystemTest, TheFirstRacePaysItsFixedRewardWhateverWasEarned) {
    Begin(5, 1);
    Combo(1);
    RunFor(kStep * 3);
    EXPECT_EQ(coins->AccumulateCoinInRace(),
              BigInteger(SettingUtility::GameSetting().firstRaceFixedCoinReward));
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), Destroy());
}

TEST_F(RaceMatchCoinHandleSystemTest, ARaceEarnsWhatItsPlacesFinishAndBreaksAddUpTo) {
    RaceOptions options;
    StartRace(options);
    BigInteger expected = 0;
    const auto* row = VehicleTable::Find(options.maxUnlockCarLevel);
    const BigInteger overtake = NumberUtility::ToBigInteger(row->OverTakeOrFinishRaceCoinEarning());
    const BigInteger destroy = NumberUtility::ToBigInteger(row->CollideCoinEarning());
    const int fieldLimit = SettingUtility::FirstLevelAiSetting().aiCount;
    int lastPlace = 0;
    // The handlers are subscribed before the race runs on, so the tally sees the same events as
    // the coin system. A lastPlace of 0 means that no place has been reported yet.
    engine.Events().Subscribe(GameEventID::OnLocalPlayerPlaceChanged, engine::HandlerKey::Of(this, 4),
                              [&](const engine::GameEventArgs& e) {
                                  const int place = EventArgsAs<OnLocalPlayerPlaceChangedEventArgs>(e)->place;
                                  if ((lastPlace == 0 || place < lastPlace) && place <= fieldLimit)
                                      expected += overtake;
                                  lastPlace = place;
                              });
    engine.Events().Subscribe(
        GameEventID::OnCollideComboUpdated, engine::HandlerKey::Of(this, 5),
        [&](const engine::GameEventArgs& e) {
            const int combo = EventArgsAs<OnCollideComboUpdatedEventArgs>(e)->combo;
            expected += destroy * SettingUtility::GameSetting().GetComboCoinRewardMultiplier(combo);
        });
    steering = [this] {
        // Hold the lane of the nearest computer car ahead.
        float target = 0, best = 1e9f;
        const RoadDetector* d = DetectorOf(player);
        for (const CarEntity* ai : match->AllAiList()) {
            // Projecting the offset onto the road's forward gives the distance ahead, and onto its
            // right the lane. Cars behind the player and broken ones are passed over; if none is
            // left, the target stays 0, the middle of the road.
            const glm::vec3 v = ai->CachedTransform()->Position() - d->CurrentRoadCenter();
            const float ahead = glm::dot(v, d->CurrentRoadForward());
            if (!Broken(ai) && ahead > 0 && ahead < best) {
                best = ahead;
                target = glm::dot(v, d->CurrentRoadRight());
            }
        }
        // The input grows with the gap to the lane and saturates: 1 m off steers 0.8, and 1.25 m
        // or more steers fully.
        return std::clamp((target - d->LocalPositionInRoadSection().x) * 0.8f, -1.0f, 1.0f);
    };
    ASSERT_TRUE(RunUntil([&] { return playerFinished; }, 120));
    expected += overtake;  // the finish
    // Gives events queued around the finish time to be paid before the totals are compared.
    RunFor(0.2f);
    // Without a destroyed car the comparison below would cover overtakes and the finish alone.
    EXPECT_GE(collide->Combo(), 1);
    EXPECT_EQ(coins->AccumulateCoinInRace(), expected);
}

}  // namespace
}  // namespace game::test
