/*
 * Plays the game with bots in a real window for a set span of game time and checks that the labels
 * it should draw show up in the picture. RunLabelCheck builds window, engine and game, then hands
 * over to LabelCheckRun, whose Run loop works frame by frame: close a finished ad, let the bots
 * act, draw, then do at most one of a tour step, a tour start or a timed check. Checks read the
 * frame just drawn and add to tallies per screen, which Report turns into printed figures and the
 * exit status.
 */
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/HostModes.h"
#include "app/LeakSuppressions.h"
#include "app/bot/GarageBot.h"
#include "app/bot/RaceBot.h"
#include "app/bot/SampleSave.h"
#include "app/figures/LabelCheck.h"
#include "app/figures/RunCounters.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/fsm/ProcedureManager.h"
#include "engine/host/EngineModules.h"
#include "engine/host/Window.h"
#include "engine/host/WindowHost.h"
#include "engine/platform/LocalAdMediation.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIForm.h"
#include "engine/ui/UIFormLogic.h"
#include "engine/ui/UIFormModule.h"
#include "game/flow/launch/GameBootstrap.h"
#include "game/flow/procedures/ProcedureMerge.h"
#include "game/garage/rewards/AirDropGiftBoxForm.h"
#include "game/guide/GuideSystem.h"
#include "game/runtime/systems/RunStats.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIConfig.h"
#include "game/runtime/ui/UIUtility.h"
#include "game/services/ads/AdvertisementSystem.h"
#include "game/services/ads/StandInAdPresenter.h"

namespace app {
namespace {

// Also given to the host as its fixed step, so adding it once per frame keeps time in game
// seconds: 60 frames make one second however fast they are drawn.
constexpr float kStep = 1.0f / 60.0f;

// A long run stopped early (Ctrl+C, a kill) still prints its report.
volatile std::sig_atomic_t stopRequested = 0;
// Sets a flag and nothing more, since printing is not allowed inside a signal handler; Run looks
// at it before each frame and then falls through to Report.
void RequestStop(int) { stopRequested = 1; }
// Whatever is on screen is checked this often; the tour of every window runs less often.
constexpr float kCheckEvery = 10;
constexpr float kTourEvery = 300;

// The screen a check sees: the topmost of the game's screens that is open.
std::string ScreenName() {
    using game::FormType;
    // Order is priority: windows that open over the garage come before CarMergeMainForm, so with
    // the shop open on top of it the answer is the shop's asset name, not the garage's.
    for (int type : {FormType::MatchEvaluationForm, FormType::DailyRewardForm, FormType::CarCollectionForm,
                     FormType::MissionForm, FormType::LuckyWheelForm, FormType::BuyCarForm,
                     FormType::SettingForm, FormType::AppEvaluationForm, FormType::OfflineEarningsForm,
                     FormType::CarUnlockedForm, FormType::LevelUpForm, FormType::RaceMatchForm,
                     FormType::CarMergeMainForm, FormType::LoadingForm}) {
        if (!game::UIUtility::IsFormOpened(type)) continue;
        std::string name;
        int depth = 0;
        game::UIConfig::GetUiAssetNameAndDepth(type, name, depth);
        return name;
    }
    return "none";
}

engine::ScrollRect* FindScroll(engine::Node& node) {
    if (auto* s = node.Get<engine::ScrollRect>()) return s;
    for (const auto& child : node.Children())
        if (auto* s = FindScroll(*child)) return s;
    return nullptr;
}

// A long run in a window with the bots playing, a fixed step and the real renderer. Every few
// game seconds the frame's large labels are compared with the picture; every few minutes the
// garage's windows are opened one by one and the shop is scrolled through all its rows.
class LabelCheckRun {
public:
    LabelCheckRun(const CommandLine& cl, engine::Engine& engine, engine::WindowHost& host)
        : cl(cl),
          engine(engine),
          host(host),
          dir(cl.labelCheckDir),
          garageBot(engine, *cl.autoplaySeconds),
          raceBot(engine) {}

    int Run() {
        // The half rounds to the nearest frame, as the cast cuts off: a quotient of 599.99 would
        // lose a frame, but becomes 600.49 and gives 600. autoplaySeconds has to hold a value here
        // and in the constructor.
        const long frames = static_cast<long>(*cl.autoplaySeconds / kStep + 0.5f);
        std::signal(SIGINT, RequestStop);
        std::signal(SIGTERM, RequestStop);
        for (long i = 0; i < frames && !stopRequested && game::RunStats::Get().launchFailure.empty(); ++i) {
            const bool adShown = WatchAd();
            // A tour that is due waits for a quiet garage: the garage bot starts nothing new
            // then, but still closes the windows it finds.
            const bool tourDue = tour.empty() && time >= nextTour;
            if (tour.empty() && !adShown) {
                // With a tour due and the garage free, the garage bot is held back so that it does
                // not break the quiet spell freeFor is measuring; once the garage is busy it runs
                // again.
                if (!tourDue || !GarageIsFree()) garageBot.Update(kStep);
                raceBot.Update(kStep);
            }
            if (!host.RunFrame()) break;
            time += kStep;
            if (adShown) freeFor = 0;  // a tour waits for the ad page to close
            // One branch at most per frame. A tour pauses under an ad and also holds back timed
            // checks; one that fell due meanwhile runs once the tour is done. With no tour under
            // way, timed checks go on under an ad too.
            if (!tour.empty() && !adShown) {
                StepTour();
            } else if (tour.empty() && !adShown && time >= nextTour &&
                       (freeFor = GarageIsFree() ? freeFor + kStep : 0) >= kSettleSeconds) {
                // Reached when the garage was free for 2 s of frames in a row, about 120 of them:
                // the condition above adds a step for a free frame and drops back to 0 for a busy
                // one.
                StartTour();
                // Counted from this tour's start, not its end. nextTour begins at 0, so the first
                // tour is due at once.
                nextTour = time + kTourEvery;
            } else if (tour.empty() && time >= nextCheck) {
                Check("");
                nextCheck = time + kCheckEvery;
            }
        }
        return Report();
    }

private:
    struct Step {
        float wait;  // game seconds after the step before
        std::function<void()> act;
    };

    // The stand-in ad page of a window covers the game until it is closed: the run watches it
    // to the end and closes it, as a player taking the reward would (the bots know only the
    // headless ads, which finish by themselves).
    bool WatchAd() {
        auto* ads = game::AdvertisementSystem::Get();
        auto* local = ads ? dynamic_cast<engine::LocalAdMediation*>(&ads->Mediation()) : nullptr;
        auto* page = local ? dynamic_cast<game::StandInAdPresenter*>(local->GetPresenter()) : nullptr;
        if (!page || !page->IsShowing()) return false;
        // The cooldown runs down only once the countdown is over and there is a button, because &&
        // stops earlier. It starts at 0, so the first click comes at once; after a click 0.5 s
        // must pass, about 30 frames, so a page still closing is not clicked on every frame.
        if (page->Remaining() <= 0 && page->CloseButton() && (adCooldown -= kStep) <= 0) {
            if (auto* rect = engine::RectTransform::Of(*page->CloseButton())) {
                rect->Refresh();
                engine.Get<engine::PointerInput>()->Click(rect->ScreenRect().Center());
            }
            adCooldown = 0.5f;
        }
        return true;
    }

    static bool GarageIsFree() {
        auto* garage = engine::Engine::Current().Procedures().Get<game::ProcedureMerge>();
        const auto* guide = game::GuideSystem::Get();
        return garage && garage->IsEntered() &&
               engine::Engine::Current().Procedures().IsCurrent<game::ProcedureMerge>() &&
               game::UIUtility::IsFormOpened(game::FormType::CarMergeMainForm) &&
               !game::AirDropGiftBoxForm::AWindowCoversTheGarage() && !(guide && guide->SeriesRunning());
    }

    // Fills the queue and runs nothing yet; StepTour takes the steps from the next frame on. A
    // step with wait 0 runs in the same frame as the one before it, so the garage is checked on
    // the drawn frame and the shop opened right after.
    void StartTour() {
        using game::FormType;
        ++tours;
        Add(0, [this] { Check("garage"); });
        Add(0, [] { game::UIUtility::OpenForm(FormType::BuyCarForm); });
        Add(1.0f, [this] { Check("shop-top"); });
        // Down through every row and back, a check at each stop.
        for (int i = 1; i <= 8; ++i)
            Add(0.5f, [this, i] {
                Scroll(FormType::BuyCarForm, 1.0f - static_cast<float>(i) / 8);
                Check(i == 8 ? "shop-bottom" : "");
            });
        Add(0.5f, [] { Scroll(FormType::BuyCarForm, 1.0f); });
        Add(0.3f, [] { game::UIUtility::CloseForm(FormType::BuyCarForm); });
        for (int type : {FormType::SettingForm, FormType::LuckyWheelForm, FormType::AppEvaluationForm,
                         FormType::CarCollectionForm, FormType::MissionForm}) {
            // type is captured by value: the steps run after this loop has ended.
            Add(0.5f, [type] { game::UIUtility::OpenForm(type); });
            Add(1.0f, [this, type] {
                std::string name;
                int depth = 0;
                game::UIConfig::GetUiAssetNameAndDepth(type, name, depth);
                Check(name);
            });
            Add(0, [type] { game::UIUtility::CloseForm(type); });
        }
        Add(0.5f, [this] { Check("garage-after"); });
        tourWait = 0;
    }
    void Add(float wait, std::function<void()> act) { tour.push_back({wait, std::move(act)}); }
    void StepTour() {
        tourWait += kStep;
        // The wait restarts from 0 after each step, so several zero waits run in one frame while
        // the first positive wait stops the loop. Time beyond a step's wait is dropped, not
        // credited to the next.
        while (!tour.empty() && tourWait >= tour.front().wait) {
            tourWait = 0;
            // Moved out before the erase, which destroys the front step, and called after it, so
            // the queue no longer holds a step that is running.
            auto act = std::move(tour.front().act);
            tour.erase(tour.begin());
            act();
        }
    }
    static void Scroll(int formType, float normalizedY) {
        auto* form = game::UIUtility::GetForm(formType);
        if (!form) return;
        if (auto* scroll = FindScroll(form->CachedNode())) {
            scroll->StopMovement();
            scroll->SetNormalizedPosition({0, normalizedY});
        }
    }

    // Reads the frame just drawn and judges its labels; `shot` names a picture to keep.
    void Check(const std::string& shot) {
        auto& render = *engine.Get<engine::RenderModule>();
        auto* forms = engine.Get<engine::UIFormModule>();
        engine::Bitmap frame;
        // With no picture or no forms the check leaves no trace in the tallies; the caller still
        // moves its timer on.
        if (!forms || !render.GetRenderer().ReadPixels(frame)) return;
        auto& renderer = render.GetRenderer();
        const engine::Letterbox& box = host.Box();
        const auto labels = LabelCheck::Check(forms->DrawList(), frame, box.origin, box.size,
                                              [&renderer](const std::string& t, const std::string& f,
                                                          float s) { return renderer.MeasureText(t, f, s); });
        const std::string screen = ScreenName();
        // Creates a zeroed entry the first time a screen is met, which is what lets checks == 1
        // mark its first sight below.
        auto& tally = screens[screen];
        ++tally.checks;
        // Set once per check however many labels are absent, so a frame costs one of the ten
        // missing- pictures, not one per label.
        bool missing = false;
        for (const auto& label : labels) {
            ++tally.labels;
            if (label.drawn) continue;
            missing = true;
            ++tally.missing;
            // Counts on past 40 but prints the first 40 labels of the run; the tallies keep the
            // full number.
            if (reported++ < 40)
                std::printf("label missing: \"%s\" (%g px) on %s at %.0f s\n", label.text.c_str(),
                            static_cast<double>(label.fontSize), screen.c_str(), static_cast<double>(time));
        }
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (missing && missingShots < 10)
            frame.SavePng(dir + "/missing-" + std::to_string(++missingShots) + "-" + screen + ".png");
        // The first sight of every screen, and the tours' pictures (the first and the last).
        if (tally.checks == 1) frame.SavePng(dir + "/seen-" + screen + ".png");
        if (!shot.empty()) {
            // Later tours write over the same last- names: tour 3's garage picture replaces tour
            // 2's. A run with one tour has first- pictures alone, and one stopped in mid-tour may
            // keep a mix of its last two.
            const std::string name = (tours == 1 ? "first-" : "last-") + shot + ".png";
            frame.SavePng(dir + "/" + name);
        }
        if (auto* gles = dynamic_cast<engine::GlesRenderer*>(&renderer)) {
            // Peaks are sampled at checks, not on every frame, so a fill that rises and falls
            // between two checks goes unseen.
            const auto use = gles->Atlas();
            peakPictureFill = std::max(peakPictureFill, use.pictures.filled);
            peakTextFill = std::max(peakTextFill, use.texts.filled);
            peakPictures = std::max(peakPictures, use.pictures.entries);
            peakTexts = std::max(peakTexts, use.texts.entries);
        }
    }

    int Report() {
        int labels = 0, missing = 0, checks = 0;
        for (const auto& [name, t] : screens) {
            std::printf("screen %s: checks=%d labels=%d missing=%d\n", name.c_str(), t.checks, t.labels,
                        t.missing);
            labels += t.labels;
            missing += t.missing;
            checks += t.checks;
        }
        if (auto* gles =
                dynamic_cast<engine::GlesRenderer*>(&engine.Get<engine::RenderModule>()->GetRenderer())) {
            const auto use = gles->Atlas();
            std::printf(
                "atlas: pictures entries=%d (peak %d) rows=%d/%d filled=%.0f%% (peak %.0f%%) busiest "
                "frame=%.0f%% "
                "evictions=%llu flushes=%llu; texts entries=%d (peak %d) rows=%d/%d filled=%.0f%% (peak "
                "%.0f%%) "
                "busiest frame=%.0f%% evictions=%llu flushes=%llu; unplaced texts=%d\n",
                use.pictures.entries, peakPictures, use.pictures.rowsUsed, use.pictures.rows,
                static_cast<double>(use.pictures.filled * 100), static_cast<double>(peakPictureFill * 100),
                static_cast<double>(use.pictures.busiestFrame * 100),
                static_cast<unsigned long long>(use.pictures.evictions),
                static_cast<unsigned long long>(use.pictures.flushes), use.texts.entries, peakTexts,
                use.texts.rowsUsed, use.texts.rows, static_cast<double>(use.texts.filled * 100),
                static_cast<double>(peakTextFill * 100), static_cast<double>(use.texts.busiestFrame * 100),
                static_cast<unsigned long long>(use.texts.evictions),
                static_cast<unsigned long long>(use.texts.flushes), use.unplacedTexts);
        }
        std::printf("labels: seconds=%g tours=%d checks=%d labels=%d missing=%d races=%d errors=%d\n",
                    static_cast<double>(time), tours, checks, labels, missing, counters.Races(),
                    engine::Log::ExceptionCount());
        // 4 tells missing labels apart from the 1 of a run that could not start; logged errors are
        // printed above but do not change the status.
        return missing > 0 ? 4 : 0;
    }

    struct Tally {
        int checks = 0, labels = 0, missing = 0;
    };

    // Held by reference: these three must outlive the run, which RunLabelCheck sees to by making
    // it last, in an inner block.
    const CommandLine& cl;
    engine::Engine& engine;
    engine::WindowHost& host;
    std::string dir;
    const RunCounters counters;
    GarageBot garageBot;
    RaceBot raceBot;
    std::vector<Step> tour;
    float tourWait = 0;
    float adCooldown = 0;
    // The garage's fade in (and a closing window's) has ended by then.
    static constexpr float kSettleSeconds = 2;
    float freeFor = 0;
    float time = 0;
    float nextCheck = kCheckEvery;
    float nextTour = 0;
    int tours = 0;
    int reported = 0;
    int missingShots = 0;
    std::map<std::string, Tally> screens;
    float peakPictureFill = 0, peakTextFill = 0;
    int peakPictures = 0, peakTexts = 0;
};

}  // namespace

int RunLabelCheck(const CommandLine& cl, const game::GameOptions& options) {
    // Done before the engine exists, so the save is in place when the game starts.
    if (cl.sampleSave && !WriteSampleSaveIfMissing(options.dataDir)) {
        std::fprintf(stderr, "gearyard: cannot write a sample save in %s\n", options.dataDir.c_str());
        return 1;
    }
    // The window outlives the engine: the renderer's GL objects go before their context.
    std::unique_ptr<engine::Window> window;
    engine::Engine engine(options.seed);
    try {
        engine::WindowOptions wo;
        wo.width = cl.width;
        wo.height = cl.height;
        // No vsync here and no frame cap below: frames follow as fast as they can be drawn, while
        // the fixed step keeps game time right, so a long run can take less time than it plays.
        wo.vsync = false;
        window = std::make_unique<engine::Window>(wo);
        engine::InstallModules(
            engine, {options.assetsDir, std::make_unique<engine::GlesRenderer>(options.assetsDir), false});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gearyard: cannot open the window: %s\n", e.what());
        return 1;
    }
    KeepGraphicsDriverForLeakReports();
    auto& render = *engine.Get<engine::RenderModule>();
    game::GameBootstrap bootstrap(engine, options);
    bootstrap.Start();
    if (auto* scenes = engine.Get<engine::SceneManager>()) render.AddSceneRoot(&scenes->WorldRoot());
    if (auto* forms = engine.Get<engine::UIFormModule>()) {
        render.AddUiBackgroundLayer(&forms->BackgroundDrawList());
        render.AddUiLayer(&forms->DrawList());
    }
    int status = 0;
    {
        // The block destroys the run and the host before Shutdown, while the engine they were
        // given is still up.
        engine::WindowHost host(engine, *window);
        host.SetFrameCap(0);
        host.SetFixedStep(kStep);
        host.SetAdaptiveRenderScale(false);  // every pixel drawn: the labels are judged at full size
        LabelCheckRun run(cl, engine, host);
        status = run.Run();
    }
    engine.Shutdown();
    // A failed launch ends Run's loop early and overrides its status, since a 0 from so short a
    // run would say nothing about the labels.
    if (const std::string& failure = game::RunStats::Get().launchFailure; !failure.empty()) {
        std::fprintf(stderr, "gearyard: cannot start: %s\n", failure.c_str());
        return 1;
    }
    return status;
}

}  // namespace app
