/*
 * Runs the frame loop and owns the modules it ticks. The list is kept sorted by phase for
 * updating, while each entry also remembers when it was added, because shutdown and destruction go
 * by that order reversed. The constructor registers the engine as the current one and adds the
 * routine, procedure and event modules before the host can add its own.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/events/EventBus.h"
#include "engine/fsm/ProcedureManager.h"

namespace engine {
namespace {

Engine* gCurrent = nullptr;

// Lets the routine host, a plain member of the engine, take its turn in the phase order like a
// module.
class RoutineModule final : public Module {
public:
    explicit RoutineModule(RoutineHost& host) : host(host) {}
    void Update(const Time&) override { host.Tick(); }

private:
    RoutineHost& host;
};

}  // namespace

Engine::Engine(uint64_t seed) : random(seed), routines(time) {
    if (gCurrent) throw std::logic_error("an engine is already running");
    // Set before the first module is added, so a module's constructor can already reach the
    // engine.
    gCurrent = this;
    AddModule<RoutineModule>(FramePhase::Routines, routines);
    procedures = &AddModule<ProcedureManager>(FramePhase::Procedures);
    events = &AddModule<EventBus>(FramePhase::Events, pool);
}

Engine::~Engine() {
    Shutdown();
    // Routines are stopped while the modules they may be using still exist.
    routines.StopAll();
    // Modules go in reverse order of addition: later ones may use earlier ones.
    while (!modules.empty()) {
        auto it = std::max_element(modules.begin(), modules.end(),
                                   [](const Entry& a, const Entry& b) { return a.added < b.added; });
        modules.erase(it);
    }
    // Cleared last, since module destructors may still ask for the current engine.
    gCurrent = nullptr;
}

Engine& Engine::Current() {
    if (!gCurrent) throw std::logic_error("no engine is running");
    return *gCurrent;
}

bool Engine::Exists() { return gCurrent != nullptr; }

void Engine::Insert(int key, FramePhase phase, std::unique_ptr<Module> module) {
    if (Find(key)) throw std::logic_error("module added twice");
    // Finds the place after the last entry of the same phase, which keeps modules of one phase in
    // the order they were added.
    auto at = std::upper_bound(modules.begin(), modules.end(), phase,
                               [](FramePhase p, const Entry& e) { return p < e.phase; });
    modules.insert(at, Entry{key, addedCount++, phase, std::move(module)});
}

void Engine::MissingModule() {
    throw std::logic_error("a module is missing: the host installs them with engine::InstallModules");
}

Module* Engine::Find(int key) const {
    for (const auto& e : modules)
        if (e.key == key) return e.module.get();
    return nullptr;
}

void Engine::Frame(float realDelta) {
    time.Advance(realDelta);
    // A module may add another one during its update, which shifts the sorted list: walk a
    // snapshot, and let the newcomer start with the next frame.
    frameOrder.clear();
    for (const auto& e : modules) frameOrder.push_back(e.module.get());
    for (Module* m : frameOrder) {
        // Caught per module, so one that throws does not cost the others their update.
        try {
            m->Update(time);
        } catch (const std::exception& e) {
            Log::Exception("frame module", e);
        } catch (...) {
            Log::UnknownException("frame module");
        }
    }
}

void Engine::RunFor(float seconds, float step) {
    // Adding 0.5 rounds to the nearest count, so a quotient such as 59.9999 still gives 60 frames.
    const long frames = static_cast<long>(seconds / step + 0.5f);
    for (long i = 0; i < frames; ++i) Frame(step);
}

void Engine::Shutdown() {
    if (shutDown) return;
    // Set before the modules are told, so a module that calls Shutdown again returns at once.
    shutDown = true;
    std::vector<Entry*> order;
    for (auto& e : modules) order.push_back(&e);
    std::sort(order.begin(), order.end(), [](Entry* a, Entry* b) { return a->added > b->added; });
    for (Entry* e : order) Log::Guard("module shutdown", [&] { e->module->Shutdown(); });
}

}  // namespace engine
