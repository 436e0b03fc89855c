/*
 * Feeds synthetic SDL events to a real window on a private X server and checks what the host
 * passes on to the engine. A test pushes events into SDL's queue, calls RunFrame, which drains the
 * whole queue, and then reads the recording sink, the engine's modules or the overlay. The fixture
 * has to set the environment before it opens the window, and it discards whatever start-up put in
 * the sink, so event indices in the tests start at zero. The last test works without the fixture,
 * because it needs a display that does not answer.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/host/EngineModules.h"
#include "engine/host/Window.h"
#include "engine/host/WindowHost.h"
#include "engine/platform/FocusEvents.h"
#include "engine/platform/Screen.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/RenderModule.h"
#include "tests/support/PrivateXvfb.h"

using namespace engine;

namespace {

using Xvfb = testsupport::Xvfb;

// Remembers an environment variable and puts it back.
class ScopedEnv {
public:
    // The key pointer is kept as it is, not copied, so it has to outlive this object; the callers
    // here pass string literals.
    ScopedEnv(const char* key, const std::string& value) : key(key) {
        // The old value is copied before setenv runs, since setenv may invalidate the storage that
        // getenv points to.
        if (const char* old = std::getenv(key)) before = old;
        setenv(key, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (before)
            setenv(key, before->c_str(), 1);
        else
            unsetenv(key);
    }

private:
    const char* key;
    // Empty means the variable did not exist, which differs from existing with an empty value: the
    // destructor then removes it instead of setting it.
    std::optional<std::string> before;
};

struct RecordingSink final : PointerEventSink {
    std::vector<PointerEvent> events;
    std::string typed;
    void OnPointerEvent(const PointerEvent& e) override { events.push_back(e); }
    void OnTextInput(std::string_view text) override { typed += text; }
};

// A skip in SetUp leaves the later members empty, and gtest still calls TearDown, so the teardown
// has to cope with null pointers; reset on an empty unique_ptr does nothing.
class WindowHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xvfb.Start()) GTEST_SKIP() << "no Xvfb here";
        // SDL reads both variables when its video side starts, so they must be in place before the
        // Window is constructed.
        display.emplace("DISPLAY", xvfb.name);
        driver.emplace("SDL_VIDEODRIVER", "x11");
        try {
            WindowOptions o;
            o.width = 360;
            o.height = 640;
            o.vsync = false;
            window = std::make_unique<Window>(o);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no window under Xvfb: " << e.what();
        }
        engine = std::make_unique<Engine>();
        InstallModules(*engine,
                       {GEARYARD_ASSET_ROOT, std::make_unique<GlesRenderer>(GEARYARD_ASSET_ROOT), false});
        host = std::make_unique<WindowHost>(*engine, *window);
        host->SetPointerSink(&sink);
        host->SetFrameCap(0);
        host->RunFrame();  // let the window settle and drain start-up events
        sink.events.clear();
    }
    void TearDown() override {
        // Reverse order of construction: the host was built on references to the other two, and
        // the engine owns a GLES renderer whose GL objects belong to the window's context.
        host.reset();
        engine.reset();
        window.reset();
    }

    // Takes the event by value so that the timestamp can be filled in here. SDL_PushEvent returns
    // 1 only when the event was queued; 0 means a filter dropped it. A failed ASSERT leaves this
    // helper, not the calling test, which runs on.
    static void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void PushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the type decides which member may be filled; motion and button
        // events lay out their coordinates differently.
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = window->Id();
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = window->Id();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    // Finger coordinates are fractions of the window, from 0 to 1, while PushMouse takes window
    // coordinates. The touch device is the same for each call, so fingers differ by their finger
    // id alone.
    static void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }

    // Declared first, so it is constructed before and destroyed after the other members. The
    // environment guards likewise outlive the window and are undone before the X server member
    // goes.
    testing_gl::LeakCheckPause pause;
    Xvfb xvfb;
    std::optional<ScopedEnv> display, driver;
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<WindowHost> host;
    RecordingSink sink;
};

TEST_F(WindowHostTest, OpensAPortraitWindowOnTheX11Driver) {
    EXPECT_EQ(window->VideoDriver(), "x11");
    EXPECT_EQ(window->DrawableSize(), glm::ivec2(360, 640));
    EXPECT_EQ(engine->Get<RenderModule>()->FrameSize(), glm::ivec2(360, 640));
}

TEST_F(WindowHostTest, MouseBecomesPointerZero) {
    PushMouse(SDL_MOUSEMOTION, 5, 5);  // no button: not a drag, no event
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    PushMouse(SDL_MOUSEMOTION, 120, 230);
    PushMouse(SDL_MOUSEBUTTONUP, 120, 230);
    ASSERT_TRUE(host->RunFrame());
    // Four events went in and three come out: the motion before the press is dropped, so index 0
    // is the press.
    ASSERT_EQ(sink.events.size(), 3u);
    EXPECT_EQ(sink.events[0].kind, PointerEvent::Kind::Down);
    EXPECT_EQ(sink.events[1].kind, PointerEvent::Kind::Move);
    EXPECT_EQ(sink.events[2].kind, PointerEvent::Kind::Up);
    for (const auto& e : sink.events) EXPECT_EQ(e.pointerId, 0);
    EXPECT_EQ(sink.events[0].position, glm::vec2(100, 200));
    EXPECT_EQ(sink.events[2].position, glm::vec2(120, 230));
}

// Pointer 0 belongs to the mouse, so fingers start at 1. Finger 501 gets 1 and 502 gets 2; lifting
// 501 frees 1, and 503 receives it although 502 is still down.
TEST_F(WindowHostTest, TwoFingersAreTwoPointers) {
    PushFinger(SDL_FINGERDOWN, 501, 0.25f, 0.5f);
    PushFinger(SDL_FINGERDOWN, 502, 0.75f, 0.5f);
    PushFinger(SDL_FINGERMOTION, 502, 0.5f, 0.25f);
    PushFinger(SDL_FINGERUP, 501, 0.25f, 0.5f);
    PushFinger(SDL_FINGERDOWN, 503, 0.1f, 0.1f);  // takes the freed id
    ASSERT_TRUE(host->RunFrame());
    ASSERT_EQ(sink.events.size(), 5u);
    EXPECT_EQ(sink.events[0].pointerId, 1);
    EXPECT_EQ(sink.events[1].pointerId, 2);
    EXPECT_EQ(sink.events[2].pointerId, 2);
    EXPECT_EQ(sink.events[2].kind, PointerEvent::Kind::Move);
    // The fractions are scaled by the 360 x 640 window: 0.5 * 360 = 180 and 0.25 * 640 = 160.
    EXPECT_EQ(sink.events[2].position, glm::vec2(180, 160));
    EXPECT_EQ(sink.events[3].kind, PointerEvent::Kind::Up);
    EXPECT_EQ(sink.events[3].pointerId, 1);
    EXPECT_EQ(sink.events[4].pointerId, 1);
}

TEST_F(WindowHostTest, TypedTextReachesTheSink) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window->Id();
    std::snprintf(e.text.text, sizeof(e.text.text), "%s", "Gé");
    Push(e);
    host->RunFrame();
    EXPECT_EQ(sink.typed, "Gé");
}

TEST_F(WindowHostTest, FocusChangesReachSubscribers) {
    std::vector<bool> seen;
    int owner = 0;
    engine->Require<FocusEvents>().Subscribe(&owner, [&](bool focused) { seen.push_back(focused); });
    for (Uint8 what :
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window->Id();
        e.window.event = what;
        Push(e);
    }
    host->RunFrame();
    // Three events give two notifications: the second loss changes nothing and is not reported.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    // The callback holds a reference to a local vector, while the engine lives on until TearDown,
    // so the subscription must end here. The address of owner serves only as its key.
    engine->Require<FocusEvents>().Unsubscribe(&owner);
}

TEST_F(WindowHostTest, LosingFocusCancelsHeldPointers) {
    PushMouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    PushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window->Id();
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(e);
    host->RunFrame();
    // Two presses, then one Cancel for each held pointer. The order of the two cancels is left
    // open.
    ASSERT_EQ(sink.events.size(), 4u);
    EXPECT_EQ(sink.events[2].kind, PointerEvent::Kind::Cancel);
    EXPECT_EQ(sink.events[3].kind, PointerEvent::Kind::Cancel);
}

TEST_F(WindowHostTest, F3TogglesTheDebugOverlay) {
    host->Overlay().SetCounters([] { return DebugCounters{23, 140, 4}; });
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = window->Id();
    e.key.keysym.sym = SDLK_F3;
    Push(e);
    // The key is taken from the queue in the first frame, so the second one starts with the
    // overlay already switched on.
    host->RunFrame();
    host->RunFrame();
    ASSERT_TRUE(host->Overlay().Visible());
    const auto& cmds = host->Overlay().List().commands;
    ASSERT_FALSE(cmds.empty());
    EXPECT_NE(cmds.back().text.find("systems 23"), std::string::npos) << cmds.back().text;
    EXPECT_NE(cmds.back().text.find("forms 4"), std::string::npos);
}

TEST_F(WindowHostTest, QuitEndsTheLoopAndShutsTheEngineDown) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    Push(e);
    // Run loops until a quit is requested, so the event has to be queued beforehand or the test
    // would hang.
    host->Run();
    EXPECT_TRUE(host->QuitRequested());
    EXPECT_TRUE(engine->IsShutDown());
}

}  // namespace

namespace {

// A window made wide (a desktop window dragged out, a phone turned) keeps the game on a
// portrait area: the screen the interface reads, the frame and the pointer all follow it.
TEST_F(WindowHostTest, AWideWindowKeepsTheGameOnAPortraitArea) {
    SDL_SetWindowSize(SDL_GetWindowFromID(window->Id()), 640, 360);
    // An X server applies a resize asynchronously, so frames are pumped until the new size shows
    // up, for at most 20 rounds of 10 ms.
    for (int i = 0; i < 20 && window->DrawableSize() != glm::ivec2(640, 360); ++i) {
        ASSERT_TRUE(host->RunFrame());
        SDL_Delay(10);
    }
    if (window->DrawableSize() != glm::ivec2(640, 360)) GTEST_SKIP() << "the X server kept the size";
    sink.events.clear();
    PushMouse(SDL_MOUSEBUTTONDOWN, 300, 100);
    ASSERT_TRUE(host->RunFrame());
    const Screen& screen = engine->Require<Screen>();
    // The full height of 360 is kept and the width is held to 270, three quarters of it.
    EXPECT_EQ(glm::ivec2(screen.width, screen.height), glm::ivec2(270, 360));
    EXPECT_EQ(engine->Get<RenderModule>()->FrameSize(), glm::ivec2(270, 360));
    EXPECT_TRUE(host->Box().landscape);
    ASSERT_EQ(sink.events.size(), 1u);
    // The portrait area is centred, leaving (640 - 270) / 2 = 185 pixels on either side. A press
    // at window x = 300 therefore arrives as 115, and y is unchanged.
    EXPECT_EQ(sink.events[0].position, glm::vec2(300 - 185, 100));
}

}  // namespace

namespace {

// When the display does not answer, SDL would draw nowhere and the game would run unseen: the
// window refuses, unless drawing without a display was asked for.
TEST(WindowTest, ADisplayThatDoesNotAnswerIsAnErrorNotAnInvisibleWindow) {
    const ScopedEnv display("DISPLAY", ":4093");
    const ScopedEnv wayland("WAYLAND_DISPLAY", "gearyard-no-such-display");
    // The guard is made only to remember the old value; the variable is then removed altogether so
    // that SDL picks a driver itself. The guard's destructor puts the old value back.
    std::optional<ScopedEnv> driver;
    if (std::getenv("SDL_VIDEODRIVER")) {
        driver.emplace("SDL_VIDEODRIVER", "");
        unsetenv("SDL_VIDEODRIVER");
    }
    WindowOptions o;
    o.width = 90;
    o.height = 160;
    o.hidden = true;
    // Both outcomes are accepted. If some other driver opens a window, it must not be one that
    // draws nowhere; if construction throws, the message must say that no display or no video was
    // available.
    try {
        const Window window(o);
        EXPECT_NE(window.VideoDriver(), "offscreen");
        EXPECT_NE(window.VideoDriver(), "dummy");
    } catch (const std::exception& e) {
        const std::string what = e.what();
        EXPECT_TRUE(what.find("no display answers (DISPLAY=:4093)") != std::string::npos ||
                    what.find("no video") != std::string::npos)
            << what;
    }
}

}  // namespace
