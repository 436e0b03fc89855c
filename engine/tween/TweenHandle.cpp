/*
 * Resolves tween ids to living tweens and applies settings, playback requests and sequence
 * building to them. A handle holds just an id, so calls look the tween up afresh through the
 * installed TweenManager and fall back to a no-op or neutral answer when it is gone. Sequence
 * builders move a tween out of the manager's list into the sequence, which must not have started
 * yet. A coroutine awaiting a tween registers itself with the tween's core and unregisters on
 * destruction if still registered.
 */
#include "engine/tween/TweenHandle.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSequence.h"

namespace engine {

TweenAwaiter::~TweenAwaiter() {
    if (core) core->RemoveWaiter(this);
}

// Skips suspension when the tween is gone, killed or has already completed once, since there may
// be no further event to resume the routine.
bool TweenAwaiter::await_ready() const {
    TweenManager* manager = TweenManager::Find();
    TweenCore* c = manager ? manager->Lookup(tweenId) : nullptr;
    return !c || c->killed || c->completedOnce;
}

void TweenAwaiter::Suspend(std::coroutine_handle<> h, detail::PromiseBase* waiting) {
    handle = h;
    promise = waiting;
    // Needs no null checks: co_await suspends only after await_ready returned false, which proves
    // that both the manager and the tween exist.
    TweenManager::Find()->Lookup(tweenId)->AddWaiter(this);
}

// The pointer is good for immediate use only, because a kill followed by a sweep frees the core.
// Look it up again after anything that may run callbacks.
TweenCore* TweenHandle::Core() const {
    if (id == 0) return nullptr;
    TweenManager* manager = TweenManager::Find();
    TweenCore* core = manager ? manager->Lookup(id) : nullptr;
    return core && !core->killed ? core : nullptr;
}

bool TweenHandle::IsActive() const {
    TweenCore* core = Core();
    // A nested tween stays owned by its sequence after completing, so being found is not enough;
    // one that has completed once counts as inactive.
    return core && !(core->nested && core->completedOnce);
}

bool TweenHandle::IsPlaying() const {
    TweenCore* core = Core();
    // IsActive() must come first: it is false when the lookup fails, which keeps the null core
    // from being dereferenced.
    return IsActive() && !core->paused && core->started;
}

float TweenHandle::Duration(bool includeLoops) const {
    TweenCore* core = Core();
    if (!core) return 0;
    if (!includeLoops) return core->duration;
    if (core->Infinite()) return std::numeric_limits<float>::infinity();
    // Delay is not included. A 0.5 s round with 3 loops gives 1.5.
    return core->duration * static_cast<float>(core->loops < 1 ? 1 : core->loops);
}

float TweenHandle::Elapsed() const {
    TweenCore* core = Core();
    return core ? static_cast<float>(core->elapsed) : 0.0f;
}

const void* TweenHandle::Target() const {
    TweenCore* core = Core();
    return core ? core->target : nullptr;
}

TweenHandle& TweenHandle::SetEase(EasingFunction::Ease ease) {
    if (TweenCore* core = Core()) {
        core->ease = ease;
        // Clears any custom curve set earlier, so it does not linger beside the newly chosen ease.
        core->curve = nullptr;
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(const AnimationCurve& curve) {
    // Captures the curve by value because the function stays in the core after this call returns.
    return SetEase(std::function<float(float)>([curve](float t) { return curve.Evaluate(t); }));
}

TweenHandle& TweenHandle::SetEase(std::function<float(float)> curve) {
    if (TweenCore* core = Core()) core->curve = std::move(curve);
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // A delay can change only before the start; later calls are ignored.
    if (TweenCore* core = Core(); core && !core->started) core->delay = seconds < 0 ? 0 : seconds;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (TweenCore* core = Core(); core && !core->nested) {
        // Normalizes the count: -5 becomes -1 (endless), 0 becomes 1, and 3 stays 3. Nested tweens
        // keep their loop settings.
        core->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        core->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
    if (TweenCore* core = Core()) core->ignoreTimeScale = ignore;
    return *this;
}

TweenHandle& TweenHandle::SetTarget(const void* target) {
    if (TweenCore* core = Core()) core->target = target;
    return *this;
}

TweenHandle& TweenHandle::OnStart(std::function<void()> callback) {
    // There is one slot per event, so a second call replaces the earlier callback; the other three
    // callback setters work the same way.
    if (TweenCore* core = Core()) core->onStart = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    if (TweenCore* core = Core()) core->onUpdate = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (TweenCore* core = Core()) core->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnKill(std::function<void()> callback) {
    if (TweenCore* core = Core()) core->onKill = std::move(callback);
    return *this;
}

void TweenHandle::Pause() {
    if (TweenCore* core = Core()) core->paused = true;
}

void TweenHandle::Play() {
    if (TweenCore* core = Core()) core->paused = false;
}

void TweenHandle::Kill(bool complete) {
    // A non-null core implies a manager, so Find() is not checked. The manager ignores this
    // request for nested tweens, which end with their sequence.
    if (TweenCore* core = Core()) TweenManager::Find()->Kill(*core, complete);
}

void TweenHandle::Complete() {
    if (TweenCore* core = Core()) TweenManager::Find()->Complete(*core);
}

namespace {

// Yields null for a missing tween, one that is not a sequence, or a sequence that has started,
// which turns the builder calls below into no-ops.
SequenceCore* SequenceOf(TweenCore* core) {
    auto* sequence = dynamic_cast<SequenceCore*>(core);
    return sequence && !sequence->started ? sequence : nullptr;
}

// Takes a fresh top-level tween out of the manager so the sequence can own it.
std::unique_ptr<TweenCore> Take(const TweenHandle& tween, uint32_t sequenceId) {
    TweenManager* manager = TweenManager::Find();
    // A sequence cannot own itself, so its own id is refused.
    if (!manager || tween.Id() == sequenceId) return nullptr;
    auto taken = manager->TakeForSequence(tween.Id());
    // An ended tween is dropped silently; the warning is for one still active that the manager
    // would not give up.
    if (!taken && tween.IsActive())
        Log::Warning("tween added to a sequence after it began playing (or twice); it plays on its own");
    return taken;
}

}  // namespace

TweenSequence& TweenSequence::Append(const TweenHandle& tween) {
    if (SequenceCore* s = SequenceOf(Core())) {
        if (auto taken = Take(tween, id)) {
            // Records the start before adding, so a following Join lines up with this tween: with
            // a length of 2 s, both begin at 2. A refused tween leaves the mark alone.
            s->lastAppendStart = s->length;
            s->Add(s->length, std::move(taken), nullptr);
        }
    }
    return *this;
}

// Leaves lastAppendStart unchanged, so several Joins in a row all share the start of the last
// appended tween.
TweenSequence& TweenSequence::Join(const TweenHandle& tween) {
    if (SequenceCore* s = SequenceOf(Core()))
        if (auto taken = Take(tween, id)) s->Add(s->lastAppendStart, std::move(taken), nullptr);
    return *this;
}

TweenSequence& TweenSequence::Insert(float time, const TweenHandle& tween) {
    if (SequenceCore* s = SequenceOf(Core()))
        if (auto taken = Take(tween, id)) s->Add(time < 0 ? 0 : time, std::move(taken), nullptr);
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (SequenceCore* s = SequenceOf(Core()); s && seconds > 0) {
        // Extends the length without adding an entry, and duration must follow it. After a 1 s
        // tween, an interval of 0.5 makes the next Append start at 1.5, while Join still uses the
        // tween's start.
        s->length += seconds;
        s->duration = static_cast<float>(s->length);
    }
    return *this;
}

TweenSequence& TweenSequence::PrependInterval(float seconds) {
    if (SequenceCore* s = SequenceOf(Core()); s && seconds > 0) s->Shift(seconds);
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
    // Add receives either a tween or a callback; the null argument marks the one not used.
    if (SequenceCore* s = SequenceOf(Core())) s->Add(s->length, nullptr, std::move(callback));
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(float time, std::function<void()> callback) {
    if (SequenceCore* s = SequenceOf(Core())) s->Add(time < 0 ? 0 : time, nullptr, std::move(callback));
    return *this;
}

}  // namespace engine
