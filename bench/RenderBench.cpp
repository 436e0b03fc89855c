/*
 * Times whole frames at 720x1280 in a hidden window: a live race run by the game's own procedures,
 * a hand-built garage under a full interface, and a group of car models loaded from prefab files.
 * The benchmarks share one window and renderer, made on first use, and skip with the stored error
 * if that failed. Scenes are built and warmed up before the timed loop, and each timed frame waits
 * for the renderer to go idle, so its drawing is charged to it. The race gives the shared renderer
 * to its engine and puts a new one back for whichever benchmark follows.
 */
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/scenes/ShowcaseScene.h"
#include "engine/core/Engine.h"
#include "engine/fsm/ProcedureManager.h"
#include "engine/geometry/ProceduralMesh.h"
#include "engine/host/EngineModules.h"
#include "engine/host/Window.h"
#include "engine/physics/PhysicsPrefabComponents.h"
#include "engine/platform/Screen.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderPrefabComponents.h"
#include "engine/scene/PrefabInstantiator.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UIFormModule.h"
#include "game/flow/launch/GameBootstrap.h"
#include "game/flow/procedures/ProcedureMerge.h"
#include "game/flow/procedures/RaceProcedureBase.h"

using namespace engine;

namespace {

// Size of the window and of every frame drawn. The garage's interface is laid out by hand for
// these numbers, so changing them means moving its rectangles too.
constexpr int kW = 720, kH = 1280;

// One offscreen context for every benchmark of the run.
struct Gl {
    // Declared before the renderer so that it is destroyed after it: members go in reverse order,
    // and the renderer needs the window's context to the end.
    std::unique_ptr<Window> window;
    // Null if construction failed, and also while the race's engine owns it, so each benchmark
    // tests it before use.
    std::unique_ptr<GlesRenderer> renderer;
    std::string error;

    // A local static is built at the first call, so no window opens until a benchmark actually
    // runs. A failed start is not retried: the constructor catches the exception and completes,
    // leaving the error for later callers.
    static Gl& Get() {
        static Gl gl;
        return gl;
    }

private:
    Gl() {
        // The final 0 keeps a driver already chosen in the environment. This has to precede the
        // window, because SDL reads the variable when video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        try {
            WindowOptions o;
            o.width = kW;
            o.height = kH;
            o.hidden = true;
            // With vsync on, the display's refresh would cap the frame rate being measured.
            o.vsync = false;
            window = std::make_unique<Window>(o);
            renderer = std::make_unique<GlesRenderer>(GEARYARD_ASSET_ROOT);
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
};

// Takes a corner and a size, while the command stores two corners: {24, 36} with size {250, 72}
// ends at {274, 108}. A radius of half the height, 36 here, gives fully round ends.
UIDrawCommand Rect(glm::vec2 at, glm::vec2 size, glm::vec4 color, float radius = 0, std::string sprite = {}) {
    UIDrawCommand c;
    c.min = at;
    c.max = at + size;
    c.color = color;
    c.cornerRadius = radius;
    c.sprite = std::move(sprite);
    return c;
}

UIDrawCommand Text(std::string text, glm::vec2 at, glm::vec2 size, float px, const char* font = "display") {
    UIDrawCommand c;
    c.kind = UIDrawCommand::Kind::Text;
    c.min = at;
    c.max = at + size;
    c.text = std::move(text);
    c.font = font;
    c.fontSize = px;
    return c;
}

// Joins without operator+ chains (GCC 12 warns falsely about them at -O3).
std::string Join(std::initializer_list<std::string> parts) {
    std::string out;
    for (const auto& p : parts) out.append(p);
    return out;
}

std::string Icon(const char* name) { return Join({"Assets/Game/UI/Sprites/", name, ".png"}); }

// CPU time of every thread of the process, rasteriser threads included.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // Joins whole seconds and nanoseconds: 2 s and 500000000 ns give 2.5. The result can grow
    // faster than wall time when several threads work at once.
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// fps is wall-clock and suffers when the machine is busy; cpu_ms (all threads, per frame)
// is the steadier figure to compare changes by.
void Report(benchmark::State& state, const FrameStats& stats, double cpuStart) {
    // At least 1, so the division below holds even when no iteration ran.
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The caller reads cpuStart right before its loop, which keeps scene building out. For
    // example, 9.6 s of CPU time over 480 frames is 20 ms a frame.
    state.counters["cpu_ms"] = (ProcessCpuSeconds() - cpuStart) * 1000.0 / frames;
    // These two are taken as they stand after the loop, not divided by the frame count.
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
}

// The real race: the game launched on a save past the first race, sent from the garage into a
// race, and measured once the cars run: road, twelve cars with their effects and labels, the
// HUD and the steering pad.
void BM_RaceScene(benchmark::State& state) {
    Gl& gl = Gl::Get();
    if (!gl.renderer) return state.SkipWithError(gl.error.c_str());
    // The process id keeps two runs at the same time out of each other's saves. Ids are reused, so
    // a folder left by an earlier run is removed first.
    const auto dataDir =
        std::filesystem::temp_directory_path() / Join({"gearyard-bench-race-", std::to_string(getpid())});
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    // The stream is a temporary that closes at the end of this statement, so the save is complete
    // before the game starts.
    std::ofstream(dataDir / "save.config")
        << R"({"raceLevel": 4, "maxUnlockCarLevel": 6, "currentSelectedCarLevel": 6, "playerLevel": 5})";
    {
        // The inner block ends the engine's life before the shared renderer is replaced and the
        // data folder removed.
        Engine engine(1);
        // From here until the block has ended gl.renderer is null; the renderer is reached through
        // the render module instead.
        InstallModules(engine, {GEARYARD_ASSET_ROOT, std::move(gl.renderer), false});
        auto& render = *engine.Get<RenderModule>();
        render.SetFrameSize(kW, kH);
        engine.Require<Screen>().SetSize(kW, kH);
        game::GameOptions options;
        options.headless = true;
        options.assetsDir = GEARYARD_ASSET_ROOT;
        options.dataDir = dataDir.string();
        options.developerSave = true;
        game::GameBootstrap bootstrap(engine, options);
        bootstrap.Start();
        render.AddSceneRoot(&engine.Get<SceneManager>()->WorldRoot());
        render.AddUiBackgroundLayer(&engine.Get<UIFormModule>()->BackgroundDrawList());
        render.AddUiLayer(&engine.Get<UIFormModule>()->DrawList());
        // A fixed step of game time ties progress to the number of frames, not to the machine's
        // speed: 60 frames are one second in the game on any computer.
        const float step = 1.0f / 60;
        auto& procedures = engine.Procedures();
        // Runs the launch until the garage is both current and entered, for at most 900 frames (15
        // s of game time), so a stuck launch cannot hang the run.
        for (int i = 0; i < 900; ++i) {
            auto* garage = procedures.Get<game::ProcedureMerge>();
            if (procedures.IsCurrent<game::ProcedureMerge>() && garage && garage->IsEntered()) break;
            engine.Frame(step);
        }
        game::ProcedureMerge::EnterRace();
        for (int i = 0; i < 1200; ++i) {
            // Looked up again each frame because the current procedure changes on the way; the
            // cast gives null for one that is not a race.
            auto* race = dynamic_cast<game::RaceProcedureBase*>(procedures.Current());
            if (race && race->IsRacing()) break;
            engine.Frame(step);
        }
        // Past the start sweep, into the pack.
        for (int i = 0; i < 120; ++i) engine.Frame(step);
        // Set after the warm-up, so the way into the race is the same for every argument.
        render.SetQuality(static_cast<RenderQuality>(state.range(0)));
        const double cpuStart = ProcessCpuSeconds();
        for (auto _ : state) {
            engine.Frame(step);
            render.GetRenderer().WaitIdle();
        }
        Report(state, render.GetRenderer().Stats(), cpuStart);
        auto* race = dynamic_cast<game::RaceProcedureBase*>(procedures.Current());
        // Shows whether the race was still on after the last timed frame. With 0, some of the
        // frames measured something else, and the figures should not be compared.
        state.counters["racing"] = race && race->IsRacing() ? 1 : 0;
        // Comes after the report, which still reads the renderer's figures, and while the
        // bootstrap exists; leaving the block then destroys the bootstrap before the engine.
        engine.Shutdown();
    }
    // The engine took the renderer with it; the next benchmark gets a fresh one on the same context.
    gl.renderer = std::make_unique<GlesRenderer>(GEARYARD_ASSET_ROOT);
    std::filesystem::remove_all(dataDir);
}
// Argument: graphic quality (3 High with the radial blur, 2 Medium, 1 Low).
// A fixed number of frames keeps the measurement inside one race (about eight seconds of it).
BENCHMARK(BM_RaceScene)
    ->Arg(3)
    ->Arg(2)
    ->Arg(1)
    ->Iterations(480)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The garage: twelve parked cars on their pads seen from above, and the full screen of
// slot cards, level badges, counters and shop buttons over it.
void BM_GarageScreen(benchmark::State& state) {
    Gl& gl = Gl::Get();
    if (!gl.renderer) return state.SkipWithError(gl.error.c_str());
    Node root("Garage");
    Node& cam = root.CreateChild("Camera");
    // From a height of 16, a pitch of 58 degrees meets the floor about 10 units ahead, near z = 1,
    // inside the rows that run from -6 to 10.5.
    cam.SetLocalPosition({0, 16, -9});
    cam.SetLocalEulerAngles({58, 0, 0});
    cam.Attach<Camera>().clearColor = {0.36f, 0.46f, 0.78f, 1};
    root.CreateChild("Sun").Attach<Light>();
    // Attach returns the component, not its node, so the node is found again by name; the two
    // strings must match. The body and cabin below do the same.
    root.Find("Sun")->SetLocalEulerAngles({50, -30, 0});
    // Meshes and materials are made once and shared by all the slots; differences in colour are
    // passed with each renderer.
    auto floor = Mesh::Create(ProceduralMesh::Box({30, 0.2f, 30}));
    auto pad = Mesh::Create(ProceduralMesh::RoundedBox({3.2f, 0.2f, 4.6f}, 0.3f, 2));
    auto body = Mesh::Create(ProceduralMesh::RoundedBox({1.9f, 0.62f, 4.0f}, 0.26f, 3));
    auto cabin = Mesh::Create(ProceduralMesh::RoundedBox({1.55f, 0.62f, 1.9f}, 0.24f, 3));
    auto wheel = Mesh::Create(ProceduralMesh::Cylinder(0.4f, 0.34f, 20, 0));
    auto paint = Material::Create(), dark = Material::Create({0.2f, 0.2f, 0.25f, 1}),
         grey = Material::Create();
    root.CreateChild("Floor").Attach<MeshRenderer>(floor, grey, glm::vec4(0.55f, 0.6f, 0.75f, 1));
    for (int i = 0; i < 12; ++i) {
        Node& slot = root.CreateChild("Slot");
        // Three columns and four rows. i / 3 must stay an integer division: slot 7 is column 1,
        // row 2, which puts it at x = 0, z = 5.
        slot.SetLocalPosition({(i % 3 - 1) * 4.0f, 0.2f, (i / 3) * 5.5f - 6});
        slot.Attach<MeshRenderer>(pad, grey, glm::vec4(0.8f, 0.85f, 0.95f, 1));
        Node& car = slot.CreateChild("Car");
        car.Attach<BlobShadow>();
        car.CreateChild("Body").Attach<MeshRenderer>(body, paint,
                                                     glm::vec4(0.3f + i * 0.05f, 0.5f, 0.9f - i * 0.05f, 1));
        car.Find("Body")->SetLocalPosition({0, 0.62f, 0});
        car.CreateChild("Cabin").Attach<MeshRenderer>(cabin, dark);
        car.Find("Cabin")->SetLocalPosition({0, 1.18f, -0.35f});
        for (float x : {-0.9f, 0.9f})
            for (float z : {-1.3f, 1.3f}) {
                Node& w = car.CreateChild("Wheel");
                w.SetLocalPosition({x, 0.4f, z});
                w.Attach<MeshRenderer>(wheel, dark);
            }
    }
    UIDrawList ui;
    // Called inside the timed loop, so composing the interface counts towards the frame. Clearing
    // first keeps the list from growing with each one.
    auto build = [&](int frame) {
        ui.Clear();
        ui.commands.push_back(Rect({0, 0}, {720, 132}, {0.1f, 0.15f, 0.4f, 0.3f}));
        for (int i = 0; i < 2; ++i) {
            ui.commands.push_back(Rect({24 + i * 272.0f, 36}, {250, 72}, {0.1f, 0.15f, 0.4f, 0.8f}, 36));
            ui.commands.push_back(
                Rect({30 + i * 272.0f, 40}, {64, 64}, glm::vec4(1.0f), 0, Icon(i ? "diamond" : "coin")));
            // The first counter changes every frame (12500, 12501, ...), so its text is never the
            // same twice in a run; the second stays fixed.
            ui.commands.push_back(
                Text(i ? "340" : std::to_string(12500 + frame), {100 + i * 272.0f, 36}, {150, 72}, 44));
        }
        for (int i = 0; i < 12; ++i) {
            // Card 7 lands at {256, 600}. The last column ends at x = 692 and the last row at y =
            // 980, inside the screen and above the buttons at 1040.
            const glm::vec2 at(30 + (i % 3) * 226.0f, 200 + (i / 3) * 200.0f);
            ui.commands.push_back(Rect(at, {210, 180}, {1, 1, 1, 0.18f}, 24));
            ui.commands.push_back(Rect(at + glm::vec2(8, 8), {56, 56}, {1, 0.55f, 0.25f, 1}, 28));
            ui.commands.push_back(Text(std::to_string(i + 1), at + glm::vec2(8, 8), {56, 56}, 32));
            ui.commands.push_back(Text(Join({"+", std::to_string((i + 1) * 15), "/s"}),
                                       at + glm::vec2(60, 130), {140, 40}, 26, "body"));
        }
        ui.commands.push_back(Rect({56, 1040}, {400, 110}, {1, 0.54f, 0.24f, 1}, 55));
        ui.commands.push_back(Rect({90, 1065}, {60, 60}, glm::vec4(1.0f), 0, Icon("play")));
        ui.commands.push_back(Text("RACE!", {150, 1040}, {290, 110}, 56));
        ui.commands.push_back(Rect({480, 1040}, {184, 110}, {0.2f, 0.8f, 0.6f, 1}, 55));
        ui.commands.push_back(Rect({500, 1060}, {70, 70}, glm::vec4(1.0f), 0, Icon("gift")));
        UIDrawCommand ring = Rect({600, 160}, {90, 90}, {1, 0.5f, 0.3f, 1}, 45);
        ring.fill = UIDrawCommand::FillMethod::Radial360;
        // Sweeps from 0 to 0.99 and starts over every 100 frames: frame 250 gives 0.5.
        ring.fillAmount = static_cast<float>(frame % 100) / 100.0f;
        ui.commands.push_back(ring);
    };
    int frame = 0;
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
        build(frame++);
        gl.renderer->BeginFrame(kW, kH);
        gl.renderer->DrawScene(root);
        gl.renderer->DrawUi(ui);
        gl.renderer->EndFrame();
        gl.renderer->WaitIdle();
    }
    Report(state, gl.renderer->Stats(), cpuStart);
}
// No fixed frame count, as this scene never ends. The library may call the function several times
// with growing counts, and each call builds the scene afresh outside the timed loop.
BENCHMARK(BM_GarageScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

// Twelve of the game's car models (every family, the crawler among them) side by side on a
// road, seen by a race-like camera: what the models cost a race frame.
void BM_TwelveCarModels(benchmark::State& state) {
    Gl& gl = Gl::Get();
    if (!gl.renderer) return state.SkipWithError(gl.error.c_str());
    // Component types are registered before the first prefab is instantiated, since the car files
    // are turned into nodes and components by it.
    RegisterRenderPrefabComponents();
    RegisterPhysicsPrefabComponents();
    Node root("Race");
    Node& sun = root.CreateChild("Sun");
    sun.SetLocalEulerAngles({48, -35, 0});
    sun.Attach<Light>();
    Node& cam = root.CreateChild("Camera");
    cam.SetLocalPosition({0, 5, -8});
    cam.SetLocalEulerAngles({17, 0, 0});
    Camera& camera = cam.Attach<Camera>();
    camera.fieldOfView = 62;
    camera.farPlane = 400;
    root.CreateChild("Road").Attach<MeshRenderer>(Mesh::Create(ProceduralMesh::Box({14, 0.04f, 300})),
                                                  Material::Create(glm::vec4(0.3f, 0.32f, 0.38f, 1)));
    // The loop below takes exactly twelve entries, and each number needs its own model file.
    const int levels[] = {1, 5, 9, 13, 15, 18, 22, 26, 30, 33, 37, 40};
    for (int i = 0; i < 12; ++i) {
        char name[64];
        // Pads to two digits, so 5 becomes Car05.json. The name is relative: the asset root is
        // added only to open the file.
        std::snprintf(name, sizeof name, "Assets/Game/Entity/Car/Car%02d.json", levels[i]);
        std::ifstream in(std::string(GEARYARD_ASSET_ROOT) + "/" + name);
        if (!in) return state.SkipWithError("the car models are not built");
        Node& car = PrefabInstantiator::Instantiate(nlohmann::json::parse(in), name, root);
        // Rows of three, 4.6 apart across the 14-wide road and 7.5 apart along it: car 7 stands at
        // x = 0, z = 19.
        car.SetLocalPosition(
            {static_cast<float>(i % 3 - 1) * 4.6f, 0, 4.0f + static_cast<float>(i / 3) * 7.5f});
        car.Attach<BlobShadow>();
    }
    // Read after the models are parsed and built, so cpu_ms covers drawing alone; no interface is
    // drawn here either.
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
        gl.renderer->BeginFrame(kW, kH);
        gl.renderer->DrawScene(root);
        gl.renderer->EndFrame();
        gl.renderer->WaitIdle();
    }
    Report(state, gl.renderer->Stats(), cpuStart);
}
BENCHMARK(BM_TwelveCarModels)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
