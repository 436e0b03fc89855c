/*
 * Records races in a headless game and plays them back in a second one, checking that the same
 * controls and frame times lead to the same result. LaunchInGarage prepares the player,
 * DriveOneRace steers to the line and returns a copy of the recording, and Play writes a replay to
 * disk, starts another game from it and reports how it went. Play stops the game it finds running
 * and later its own, so afterwards only copied data may be used. The tests also cover replays that
 * are refused or edited, the ghost car, and recordings kept because of an error.
 */
#include "../../HeadlessGame.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/fsm/ProcedureManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/save/LocalDate.h"
#include "game/flow/procedures/ProcedureMerge.h"
#include "game/flow/procedures/RaceProcedureBase.h"
#include "game/flow/replay/RaceReplayModule.h"
#include "game/flow/replay/ReplayPlayback.h"
#include "game/race_flow/results/MatchEvaluationForm.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// Races recorded in the real game, headless, and played back in a game of their own.
class RaceReplayPlaybackTest : public gametest::HeadlessGame {
protected:
    // A player past the guide who has seen today's calendar, at that race level, in the garage.
    void LaunchInGarage(int raceLevel) {
        // Only the save is overwritten here; the rest of the data folder stays as it is.
        Stop();
        const std::string today = game::FormatDate(game::TodayLocal());
        std::ofstream(dataDir / "save.config")
            << R"({"raceLevel": )" << raceLevel
            << R"(, "maxUnlockCarLevel": 3, "currentSelectedCarLevel": 3, "playerLevel": 2, "guideStep": 9,)"
            << R"( "dailyRewardShownDate": ")" << today << R"("})";
        // The recording game uses seed 5 and the playback 99, so a race that leaned on the game's
        // own seed would come out differently.
        Launch(5);
        // A failed wait leaves only this helper, not the test that called it.
        ASSERT_TRUE(RunUntil(
            [this] {
                auto* garage = engine->Procedures().Get<ProcedureMerge>();
                return engine->Procedures().IsCurrent<ProcedureMerge>() && garage && garage->IsEntered();
            },
            30));
    }
    RaceProcedureBase* Race() { return dynamic_cast<RaceProcedureBase*>(engine->Procedures().Current()); }
    // Collects the race's coins on the results screen and waits for the garage.
    bool BackToGarage() {
        // The condition does work as well as checking: each time it runs it clicks collect if the
        // button is ready, and it goes on until the garage is entered. If the garage is already
        // there it returns at once without a click.
        return RunUntil(
            [this] {
                auto* garage = engine->Procedures().Get<ProcedureMerge>();
                if (engine->Procedures().IsCurrent<ProcedureMerge>() && garage && garage->IsEntered())
                    return true;
                auto* results = UIUtility::GetForm<MatchEvaluationForm>(FormType::MatchEvaluationForm);
                if (results && results->EvaluationAnimDone() && results->CollectButton()->IsInteractable()) {
                    auto* rect = engine::RectTransform::Of(results->CollectButton()->GetNode());
                    rect->Refresh();
                    engine::PointerInput::Current()->Click(rect->ScreenPosition(), 3);
                }
                return false;
            },
            40);
    }

    // Enters a race and weaves across the road with a thumb on the pad until the line, on frame
    // times that wander like a window's. The recorded race, or nothing when it did not finish.
    std::optional<RaceReplay> DriveOneRace(const std::function<void(int frame)>& eachFrame = {}) {
        ProcedureMerge::EnterRace();
        auto* module = RaceReplayModule::Current();
        // A finished race is noticed by a new address or by a new duration, because the module may
        // keep its last race in the same object. With no race before, any recording counts as new.
        const RaceReplay* before = module->LastRace();
        const float beforeSeconds = before ? before->raceSeconds : -1;
        // A small generator with a fixed start makes the frame times uneven but the same on every
        // run, and draws nothing from the engine's generator. The unsigned arithmetic wraps around
        // by definition.
        uint32_t noise = 12345;
        bool down = false;
        int racingFrames = 0;
        // The limit of 12000 frames, 200 seconds at 60 a second, keeps a race that never finishes
        // from hanging the test.
        for (int frame = 0; frame < 60 * 200; ++frame) {
            const RaceReplay* last = module->LastRace();
            if (last && (last != before || last->raceSeconds != beforeSeconds)) {
                // The finger is lifted before returning, so that the next race does not begin with
                // one still down. The recording is returned by value and outlives the game.
                if (down) engine::PointerInput::Current()->PointerUp(1, {360, 1000});
                return *last;
            }
            auto* race = Race();
            // Once the black mask has faded off the pad.
            if (race && race->IsRacing() && ++racingFrames > 40) {
                auto& pointer = *engine::PointerInput::Current();
                if (!down) {
                    pointer.PointerDown(1, {360, 1000});
                    down = true;
                }
                // The thumb swings between x 290 and 430 around its starting point, one full sweep
                // taking about 140 frames.
                pointer.PointerMove(1, {360 + 70 * std::sin(frame * 0.045f), 1000});
            }
            // The callback runs after the pointer input and before the engine's frame, also while
            // the race is still loading. What it changes therefore takes effect within that frame.
            if (eachFrame) eachFrame(frame);
            noise = noise * 1664525u + 1013904223u;
            // The upper 24 bits divided by 2 to the 24th give a number from 0 to just under 1, so
            // a frame lasts between 0.75 and 1.35 sixtieths of a second, or 12.5 to 22.5
            // milliseconds.
            engine->Frame((0.75f + 0.6f * static_cast<float>(noise >> 8) / 16777216.0f) / 60.0f);
        }
        return std::nullopt;
    }

    // Plays `replay` as `gearyard --replay` does, on another engine seed.
    struct Played {
        // When loaded is false only the error means anything; the other fields keep their
        // defaults.
        bool loaded = false, matched = false;
        std::string error, line;
        RaceReplay observed;
    };
    Played Play(const RaceReplay& replay) {
        Stop();
        const fs::path file = dataDir / "played.replay";
        std::string error;
        EXPECT_TRUE(RaceReplayModule::WriteFile(file.string(), replay, error)) << error;
        Played out;
        ReplayPlayback playback;
        // A refused replay returns here before any game is started, with the reason in the error.
        out.loaded = playback.Load(file.string(), GEARYARD_ASSET_ROOT, out.error);
        if (!out.loaded) return out;
        // The playback adjusts the fixture's options before the game starts, so whatever the
        // replay needs is in place from the beginning.
        Launch(99, [&](GameOptions& options) { options = playback.Options(options, out.error); });
        playback.Attach(*engine);
        while (!playback.Done()) {
            // The order matters: the playback prepares the frame, then supplies the time step the
            // engine runs with. The sixtieth of a second is only what it is offered.
            playback.BeforeFrame();
            engine->Frame(playback.FrameDelta(1.0f / 60));
        }
        out.matched = playback.Matched();
        out.line = playback.ResultLine();
        // The observed race is copied out before Stop, because the module that holds it goes away
        // with the game.
        out.observed = RaceReplayModule::Current()->PlaybackState()->observed;
        Stop();
        return out;
    }
};

}  // namespace

TEST_F(RaceReplayPlaybackTest, ARaceOnUnevenFrameTimesReplaysHeadlessToTheSameResultAndHash) {
    LaunchInGarage(3);
    const std::optional<RaceReplay> recorded = DriveOneRace();
    ASSERT_TRUE(recorded) << "the race reached the line";
    // More than 100 control entries show that the thumb was really recorded; a race without
    // steering would make the comparison far too easy.
    EXPECT_GT(recorded->controls.size(), 100u);
    EXPECT_GT(recorded->place, 0);
    // Uneven frame times cost four bytes a frame, a thumb moving every frame about five.
    EXPECT_LT(recorded->Encode().size(), 64u * 1024u);

    // Kept through the results screen's button, once.
    MatchEvaluationForm* results = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            results = UIUtility::GetForm<MatchEvaluationForm>(FormType::MatchEvaluationForm);
            return results && results->EvaluationAnimDone();
        },
        20));
    // The button is pressed twice with a frame after each press. The second must not write another
    // copy, which would carry the suffix -2.
    for (int tap = 0; tap < 2; ++tap) {
        auto* rect = engine::RectTransform::Of(results->SaveRaceButton()->GetNode());
        rect->Refresh();
        engine::PointerInput::Current()->Click(rect->ScreenPosition(), 3);
        Frame();
    }
    const fs::path file = dataDir / "replays" / "race-level-3.replay";
    EXPECT_FALSE(fs::exists(dataDir / "replays" / "race-level-3-2.replay"));
    RaceReplay saved;
    std::string error;
    ASSERT_TRUE(RaceReplayModule::ReadFile(file.string(), saved, error)) << error;
    EXPECT_EQ(saved.finalHash, recorded->finalHash);
    // The encoded bytes are compared as well as the hash, so a field that the hash might not cover
    // cannot get lost on the way through the file.
    EXPECT_EQ(saved.Encode(), recorded->Encode());

    // This stops the recording game, so the results pointer must not be used from here on.
    const Played played = Play(saved);
    ASSERT_TRUE(played.loaded) << played.error;
    EXPECT_TRUE(played.matched) << played.line;
    EXPECT_EQ(played.observed.finalHash, recorded->finalHash);
    // The checkpoints compare the course of the race along the way, not just where it ended.
    EXPECT_EQ(played.observed.checkpoints, recorded->checkpoints);
    EXPECT_EQ(played.observed.place, recorded->place);
    EXPECT_EQ(played.observed.reward, recorded->reward);
    EXPECT_NE(played.line.find("matches=yes"), std::string::npos) << played.line;
}

TEST_F(RaceReplayPlaybackTest, AnEditedOrOlderReplayIsRefusedInsteadOfDivergingSilently) {
    LaunchInGarage(2);
    const std::optional<RaceReplay> recorded = DriveOneRace();
    ASSERT_TRUE(recorded);

    RaceReplay older = *recorded;
    // Flipping the lowest bit always gives a different hash, whatever the value was. The version
    // text is changed too, because the message has to name it.
    older.raceDataHash ^= 1;
    older.gameVersion = "an older game";
    const Played refused = Play(older);
    EXPECT_FALSE(refused.loaded);
    EXPECT_NE(refused.error.find("another version of the race"), std::string::npos) << refused.error;
    EXPECT_NE(refused.error.find("an older game"), std::string::npos) << refused.error;

    // Steering edited into the middle of the race, under a good checksum: the cars go elsewhere.
    RaceReplay edited = *recorded;
    // Enough entries are needed for the edited stretch to matter. With 300 of them, numbers 100 to
    // 149 are set to full left.
    ASSERT_GT(edited.controls.size(), 200u);
    for (size_t i = edited.controls.size() / 3; i < edited.controls.size() / 2; ++i)
        edited.controls[i].x = -1;
    // Play writes the edited race out anew, so it loads without complaint and the difference can
    // only come to light while the race is played.
    const Played diverged = Play(edited);
    ASSERT_TRUE(diverged.loaded) << diverged.error;
    EXPECT_FALSE(diverged.matched);
    EXPECT_NE(diverged.line.find("no longer matches this game"), std::string::npos) << diverged.line;
    EXPECT_NE(diverged.line.find("matches=no"), std::string::npos) << diverged.line;
}

TEST_F(RaceReplayPlaybackTest, TheBestRaceOfARoadStyleDrivesAsAGhostInTheNextRaceUnlessSwitchedOff) {
    LaunchInGarage(2);
    const std::optional<RaceReplay> first = DriveOneRace();
    ASSERT_TRUE(first);
    // The best race is stored by road style, and the ghost below depends on this file being there.
    const std::string best = RaceReplayModule::Current()->BestRaceFile(first->roadStyle);
    ASSERT_TRUE(fs::exists(best)) << best;

    for (bool enabled : {true, false}) {
        // Each round begins on the results screen of the race before, so the garage has to be
        // reached before the setting is changed and another race entered.
        ASSERT_TRUE(BackToGarage()) << enabled;
        GameDataSystem::Get()->SetGhostEnable(enabled);
        bool ghostSeen = false, ghostOnce = false;
        // Looks through the direct children of the world on every frame. One flag records that the
        // ghost's node existed at all, the other that it was active at some point. Switched off,
        // both must stay false, so a hidden ghost would fail as well.
        const std::optional<RaceReplay> next = DriveOneRace([&](int) {
            engine::Node& world = engine->Get<engine::SceneManager>()->WorldRoot();
            for (const auto& child : world.Children())
                if (child->Name() == "Ghost Car") {
                    ghostOnce = true;
                    ghostSeen = ghostSeen || child->ActiveSelf();
                }
        });
        ASSERT_TRUE(next) << enabled;
        // On another style there might be no best race to drive against, and a missing ghost would
        // then say nothing.
        ASSERT_EQ(next->roadStyle, first->roadStyle) << "the next race is on the same style";
        EXPECT_EQ(ghostSeen, enabled) << enabled;
        EXPECT_EQ(ghostOnce, enabled) << enabled;
    }
}

TEST_F(RaceReplayPlaybackTest, ARaceInWhichAnErrorWasLoggedKeepsItsReplayForTheBugReport) {
    LaunchInGarage(2);
    bool logged = false;
    std::string midRace;
    const std::optional<RaceReplay> race = DriveOneRace([&](int frame) {
        // Frames are counted from entering the race, loading included. The error is logged at
        // frame 600 and the unfinished race is saved at 1500, so the race has to last beyond that.
        if (!logged && frame == 600) {
            logged = true;
            engine::Log::Exception("test", std::runtime_error("a rule broke"));
        }
        std::string error;
        if (frame == 1500) midRace = RaceReplayModule::Current()->SaveRace("mid-race", error);
    });
    ASSERT_TRUE(race);
    const fs::path file = dataDir / "replays" / "error-level-2.replay";
    RaceReplay kept;
    std::string error;
    ASSERT_TRUE(RaceReplayModule::ReadFile(file.string(), kept, error)) << error;
    // The kept replay must be the whole race up to the line, not just the part before the error
    // was logged.
    EXPECT_EQ(kept.Encode(), race->Encode());
    EXPECT_FALSE(fs::exists(dataDir / "replays" / "error-level-1.replay"));

    // Kept before the line, it plays as far as it goes and says so.
    RaceReplay unfinished;
    ASSERT_TRUE(RaceReplayModule::ReadFile(midRace, unfinished, error)) << midRace << ": " << error;
    EXPECT_FALSE(unfinished.Finished());
    // A replay that stops early can still match: the comparison covers what was recorded, and the
    // missing finish is reported separately in the result line.
    const Played played = Play(unfinished);
    ASSERT_TRUE(played.loaded) << played.error;
    EXPECT_TRUE(played.matched) << played.line;
    EXPECT_NE(played.line.find("finished=no"), std::string::npos) << played.line;
}

// A wheel still spinning while the race loads draws from the game's generator; the race draws
// from its own, so its replay, played without the wheel, comes out the same.
TEST_F(RaceReplayPlaybackTest, WhatTheGarageDrawsWhileTheRaceLoadsDoesNotChangeTheRace) {
    LaunchInGarage(3);
    // While the race is current but not running, one to five extra numbers are drawn each frame;
    // frame 7 draws three. The changing count upsets the game's generator by an uneven amount.
    const std::optional<RaceReplay> recorded = DriveOneRace([&](int frame) {
        auto* race = Race();
        if (race && !race->IsRacing())
            for (int i = 0; i < 1 + frame % 5; ++i) engine->GetRandom().Value();
    });
    ASSERT_TRUE(recorded);
    // The callback belongs to the recording alone, so the playback runs without the extra draws
    // and must still reach the same hash.
    const Played played = Play(*recorded);
    ASSERT_TRUE(played.loaded) << played.error;
    EXPECT_TRUE(played.matched) << played.line;
    EXPECT_EQ(played.observed.finalHash, recorded->finalHash);
}
