#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/runtime/common/RaceRandom.h"

using game::RaceRandom;

namespace {

class RaceRandomTest : public ::testing::Test {
protected:
    void TearDown() override {
        RaceRandom::End();
        RaceRandom::CancelPlay();
    }
    // What a race draws while `otherDraws` numbers go to the garage's wheel and effects between
    // each of its own.
    std::vector<float> RaceDraws(int otherDraws) {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            for (int k = 0; k < otherDraws; ++k) engine.GetRandom().Value();
            out.push_back(RaceRandom::Get().Value());
        }
        return out;
    }
    engine::Engine engine{42};
};

}  // namespace

TEST_F(RaceRandomTest, WhatTheGarageDrawsDuringARaceNeverShiftsTheRace) {
    RaceRandom::Begin();
    const auto start = RaceRandom::StartState();
    const std::vector<float> alone = RaceDraws(0);
    RaceRandom::End();
    for (int other : {1, 7}) {
        RaceRandom::PlayNext(start);
        RaceRandom::Begin();
        EXPECT_EQ(RaceDraws(other), alone) << other;
        RaceRandom::End();
    }
    // Outside a race the rules draw from the game's generator.
    EXPECT_EQ(&RaceRandom::Get(), &engine.GetRandom());
}

TEST_F(RaceRandomTest, EachRaceIsSeededAfreshFromTheGame) {
    RaceRandom::Begin();
    const auto first = RaceRandom::StartState();
    RaceRandom::End();
    RaceRandom::Begin();
    EXPECT_NE(RaceRandom::StartState(), first);
    RaceRandom::End();
    // A replay's state is used once.
    RaceRandom::PlayNext(first);
    RaceRandom::Begin();
    EXPECT_EQ(RaceRandom::StartState(), first);
    RaceRandom::End();
    RaceRandom::Begin();
    EXPECT_NE(RaceRandom::StartState(), first);
}
