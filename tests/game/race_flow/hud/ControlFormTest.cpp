/*
 * Plays with the on-screen joystick through pointer events and records the steering events it
 * sends. The fixture opens the form, waits a few frames for it and subscribes to the control
 * event; each test then compares the recorded values and the places of base and knob. Pointer
 * calls are answered at once, so no frames run between a touch and its check.
 */
#include "game/race_flow/hud/ControlForm.h"

#include <glm/geometric.hpp>

#include "engine/ui/RectTransform.h"
#include "game/runtime/events/EventArgsAs.h"
#include "game/runtime/events/RaceEvents.h"
#include "tests/game/race_flow/RaceFlowUiFixture.h"

using namespace game;

namespace {

class ControlFormTest : public raceflow::RaceFlowUiFixture {
protected:
    // The base class has to be set up first, since opening the form and subscribing both use its
    // engine. Opening is asynchronous, hence the three frames before the task is read.
    void SetUp() override {
        RaceFlowUiFixture::SetUp();
        auto task = UIUtility::OpenFormAsync<ControlForm>(FormType::ControlForm);
        Frames(3);
        ASSERT_TRUE(task.IsDone());
        form = task.Result();
        ASSERT_NE(form, nullptr) << (logLines.empty() ? "" : logLines.back());
        engine.Events().Subscribe(GameEventID::OnJoystickControl, this, &ControlFormTest::OnControl);
    }
    // Unsubscribes before the base class shuts down, because the handler is bound to this object.
    void TearDown() override {
        engine.Events().Unsubscribe(GameEventID::OnJoystickControl, this, &ControlFormTest::OnControl);
        RaceFlowUiFixture::TearDown();
    }
    void OnControl(const engine::GameEventArgs& e) {
        if (auto* args = EventArgsAs<OnJoystickControlEventArgs>(e))
            controls.push_back(args->normalizedControl);
    }
    // Screen pixels for a point given in canvas units from the screen centre (1.5 units a pixel).
    static glm::vec2 Screen(glm::vec2 canvas) { return {360 + canvas.x / 1.5f, 640 - canvas.y / 1.5f}; }

    ControlForm* form = nullptr;
    // Steering values in the order they arrived; back() is the latest one.
    std::vector<glm::vec2> controls;
};

void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

}  // namespace

TEST_F(ControlFormTest, ThePressPutsTheJoystickUnderTheFingerInCanvasUnits) {
    EXPECT_FALSE(form->JoystickRoot()->ActiveSelf());
    // Screen turns this into pixel (160, 940): 360 - 300 / 1.5 and 640 + 450 / 1.5, as canvas y
    // grows upwards and pixel y downwards.
    Pointer().PointerDown(0, Screen({-300, -450}));
    EXPECT_TRUE(form->JoystickRoot()->ActiveSelf());
    // Raw pixels would put the base at (240, 945): the press is converted like the drags.
    ExpectNear(form->JoystickBase()->AnchoredPosition(), {-300, -450}, "base");
    ExpectNear(form->JoystickKnob()->AnchoredPosition(), {-300, -450}, "knob");
    EXPECT_TRUE(controls.empty()) << "a press alone does not steer";
}

TEST_F(ControlFormTest, DraggingSteersAtOnceAndTheBaseFollowsAFarFinger) {
    struct Case {
        glm::vec2 to;
        glm::vec2 control;
        glm::vec2 base;
    };
    // Full steering is reached 100 units from the base: 50 gives 0.5 and -60 gives -0.6. At 250
    // the control stays at 1 and the base is pulled along to 150, again 100 behind the finger.
    for (const Case& c : {Case{{0, 50}, {0, 0.5f}, {0, 0}}, Case{{250, 0}, {1, 0}, {150, 0}},
                          Case{{-60, 0}, {-0.6f, 0}, {0, 0}}}) {
        // Values left from the case before would hide a drag that sent nothing.
        controls.clear();
        const glm::vec2 to = c.to;
        Pointer().PointerDown(0, Screen({0, 0}));
        // Moves straight to the point: past the drag threshold in one step.
        Pointer().PointerMove(0, Screen(to));
        ASSERT_FALSE(controls.empty()) << "the drag fires in the same call";
        ExpectNear(controls.back(), c.control, "control");
        ExpectNear(form->JoystickBase()->AnchoredPosition(), c.base, "base");
        ExpectNear(form->JoystickKnob()->AnchoredPosition(), to, "knob");
        Pointer().PointerUp(0, Screen(to));
        ExpectNear(controls.back(), {0, 0}, "release");
        EXPECT_FALSE(form->JoystickRoot()->ActiveSelf());
    }
}

TEST_F(ControlFormTest, OnlyTheFirstFingerSteers) {
    Pointer().PointerDown(0, Screen({0, 0}));
    Pointer().PointerMove(0, Screen({-100, 0}));
    Pointer().PointerDown(1, Screen({300, 300}));
    ExpectNear(form->JoystickBase()->AnchoredPosition(), {0, 0}, "second press ignored");
    Pointer().PointerMove(1, Screen({400, 300}));
    Pointer().PointerUp(1, Screen({400, 300}));
    // The value is still the first finger's: 100 units to the left give -1.
    ExpectNear(controls.back(), {-1, 0}, "second finger neither steers nor resets");
    EXPECT_TRUE(form->JoystickRoot()->ActiveSelf());
    Pointer().PointerUp(0, Screen({-100, 0}));
    ExpectNear(controls.back(), {0, 0}, "first finger's release");
}

TEST_F(ControlFormTest, ClosingHidesTheJoystickWithoutAZeroControl) {
    Pointer().PointerDown(0, Screen({0, 0}));
    Pointer().PointerMove(0, Screen({80, 0}));
    const size_t before = controls.size();
    UIUtility::CloseForm(FormType::ControlForm);
    // Releasing a finger sends a zero, closing the form sends nothing, so the count must not
    // change.
    EXPECT_EQ(controls.size(), before);
    EXPECT_FALSE(form->CurrentTouchPointerId().has_value());
}
