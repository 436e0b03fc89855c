/*
 * Places tweens in time: Goto turns a position in seconds into a round and a time within it, and
 * Render shows that moment. SequenceCore is itself a tween whose Render drives the items it owns
 * through their own Goto, so sequences can nest. Begin captures start values on the first Goto
 * that gets past the delay. User callbacks may kill a tween while it is being shown, so killed is
 * tested again after the steps that can run them.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Frame steps are summed in floating point: a tween whose sum lands a hair short of its end
// still ends in that frame.
constexpr double kEndTolerance = 1e-5;

}  // namespace

TweenCore::TweenCore() = default;

TweenCore::~TweenCore() {
    // Awaiters point back at this tween; clearing the link keeps them from following it after the
    // tween is gone.
    for (TweenAwaiter* w : waiters) w->core = nullptr;
}

double TweenCore::FullDuration() const {
    if (Infinite()) return std::numeric_limits<double>::infinity();
    // The delay counts once, not per round: delay 1, duration 2 and 3 loops make 7 seconds. A loop
    // count of 0 plays as 1.
    return static_cast<double>(delay) + static_cast<double>(duration) * std::max(loops, 1);
}

float TweenCore::Progress(float fraction) const {
    if (curve) return curve(fraction);
    return EasingFunction::Evaluate(ease, fraction);
}

bool TweenCore::Goto(double pos) {
    if (pos < delay) {
        // Moving back into the delay shows the start value again but leaves started set, so Begin
        // does not capture a second time.
        if (started) Rewind();
        return false;
    }
    if (!started) {
        started = true;
        Begin();
        FireStart();
        if (killed) return false;
    }
    const double p = pos - delay;
    const int rounds = std::max(loops, 1);
    int round;
    double local;
    bool finished = false;
    // A tween without length has no rounds to divide by, so it shows its end and finishes at once.
    if (duration <= 0) {
        round = Infinite() ? 0 : rounds - 1;
        local = 0;
        finished = true;
    } else if (!Infinite() && p + kEndTolerance >= static_cast<double>(duration) * rounds) {
        round = rounds - 1;
        local = duration;
        finished = true;
    } else {
        // With duration 2 and 3 loops, 5 seconds after the delay is round 2 at local 1, while 6
        // seconds takes the branch above and stays at the end of round 2 instead of opening a
        // round 3.
        round = static_cast<int>(std::floor(p / duration));
        local = p - static_cast<double>(round) * duration;
    }
    // iteration is -1 until a round has been shown, so the first one has nothing to close. A frame
    // that jumps several rounds closes just the one it leaves.
    if (iteration >= 0 && round > iteration) {
        // Show the end of the round we leave, so a long frame skips nothing of it.
        RenderRound(iteration, duration);
        if (killed) return false;
        OnNewRound(loopType == LoopType::Restart);
        if (killed) return false;
    }
    iteration = round;
    RenderRound(round, static_cast<float>(local));
    if (killed) return false;
    if (onUpdate) Log::Guard("tween update callback", onUpdate);
    return finished;
}

void TweenCore::RenderRound(int round, float local) {
    // Odd yo-yo rounds run mirrored: with duration 2, local 0.5 is shown as 1.5.
    const bool backwards = loopType == LoopType::Yoyo && round % 2 == 1;
    Render(backwards ? duration - local : local, backwards);
}

void TweenCore::Rewind() {
    if (!started) return;
    // A value tween of zero duration renders its end value, so rendering it here would not go back
    // to the start.
    if (duration > 0) Render(0, false);
    iteration = -1;
}

void TweenCore::FireStart() {
    if (onStart) Log::Guard("tween start callback", onStart);
}

void TweenCore::FireComplete() {
    completedOnce = true;
    if (onComplete) Log::Guard("tween complete callback", onComplete);
}

void TweenCore::FireKill() {
    if (onKill) {
        // Moved out first: the callback may build a new tween reusing this handle's slot.
        auto callback = std::move(onKill);
        onKill = nullptr;
        Log::Guard("tween kill callback", callback);
    }
    ResumeWaiters();
}

void TweenCore::ResumeWaiters() {
    // One at a time: a resumed routine may end another one waiting here.
    while (!waiters.empty()) {
        TweenAwaiter* w = waiters.front();
        // The waiter is unlinked before it resumes, because the routine may destroy its awaiter or
        // wait on this tween again.
        waiters.erase(waiters.begin());
        w->core = nullptr;
        if (Engine::Exists())
            Engine::Current().Routines().Resume(w->handle, w->promise);
        else
            w->handle.resume();
    }
}

void TweenCore::AddWaiter(TweenAwaiter* w) {
    w->core = this;
    waiters.push_back(w);
}

void TweenCore::RemoveWaiter(TweenAwaiter* w) {
    waiters.erase(std::remove(waiters.begin(), waiters.end(), w), waiters.end());
    w->core = nullptr;
}

// Takes ownership of the tween and places it at a time on the timeline. A tween with delay 0.5 and
// duration 1 added at 2 extends the length to 3.5. Items of equal start keep the order they were
// added in, which is also the order they are rendered in.
void SequenceCore::Add(double at, std::unique_ptr<TweenCore> tween, std::function<void()> callback) {
    Item item;
    item.start = at;
    double end = at;
    if (tween) {
        // An endless tween cannot sit on a timeline: it plays one round there.
        if (tween->Infinite()) tween->loops = 1;
        end = at + tween->FullDuration();
        tween->nested = true;
    }
    item.tween = std::move(tween);
    item.callback = std::move(callback);
    auto pos =
        std::upper_bound(items.begin(), items.end(), at, [](double t, const Item& i) { return t < i.start; });
    items.insert(pos, std::move(item));
    length = std::max(length, end);
    duration = static_cast<float>(length);
}

void SequenceCore::Shift(double seconds) {
    // Moving the items by the same amount keeps them sorted, so no new sort is needed.
    for (Item& i : items) i.start += seconds;
    length += seconds;
    lastAppendStart += seconds;
    duration = static_cast<float>(length);
}

void SequenceCore::ForEachNested(const std::function<void(TweenCore&)>& fn) {
    for (Item& i : items) {
        if (!i.tween) continue;
        fn(*i.tween);
        i.tween->ForEachNested(fn);
    }
}

void SequenceCore::Render(float t, bool backwards) {
    // The sequence's own ease bends the time of the whole timeline before the items see it; with
    // the default linear ease it changes nothing.
    const double at = duration > 0 ? static_cast<double>(Progress(t / duration)) * duration : t;
    for (size_t k = 0; k < items.size(); ++k) {
        Item& item = items[k];
        if (!item.tween) {
            // Callbacks fire when the play head passes them going forward.
            if (!backwards && lastTime < item.start && item.start <= at) {
                Log::Guard("sequence callback", item.callback);
                if (killed) return;
            }
            continue;
        }
        double local = at - item.start;
        // An item not yet reached is left alone, so its Begin reads the start value only after
        // earlier items have moved it. One that has started is clamped to 0 instead, which returns
        // it to its start when the play head moves back.
        if (local < 0 && !item.tween->started) continue;
        local = std::clamp(local, 0.0, item.tween->FullDuration());
        // Finished items stay clamped at their full duration, so this keeps them from overwriting
        // later items that animate the same value. The reset value -1 never equals a clamped time
        // and so forces a render.
        if (local == item.lastLocal) continue;
        item.lastLocal = local;
        const bool ended = item.tween->Goto(local);
        if (killed) return;
        // completed makes the callback fire once per pass; it is cleared when the item is shown
        // short of its end again.
        if (ended && !item.completed) {
            item.completed = true;
            item.tween->FireComplete();
            item.tween->ResumeWaiters();
            if (killed) return;
        } else if (!ended) {
            item.completed = false;
        }
    }
    lastTime = at;
}

void SequenceCore::OnNewRound(bool restart) {
    // Below any start from 0 up, so a callback placed at 0 fires again in the next forward round.
    lastTime = -1;
    if (!restart) return;
    Rewind();
}

void SequenceCore::Rewind() {
    // Latest first, so where several items animate one value the earliest start wins.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->tween) continue;
        // Items that never started return at once from the base Rewind, so nothing is written for
        // them.
        it->tween->Rewind();
        it->lastLocal = -1;
        it->completed = false;
    }
    lastTime = -1;
    iteration = -1;
}

}  // namespace engine
