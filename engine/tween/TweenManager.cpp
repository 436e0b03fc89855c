/*
 * Owns the top-level tweens and drives them once per frame, with factories that build value,
 * offset and sequence cores. New cores pass through Adopt, which assigns an id and stores the
 * owner in the list and a raw pointer in the id map. Update advances elapsed time, and ended
 * tweens fire completion and then go through Kill, which marks them and removes their ids. Memory
 * is released later: BusyScope counts running walks and callbacks, and the outermost one sweeps
 * killed tweens and empty slots. This lets callbacks create or end tweens while the list is being
 * walked.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenCore.h"

namespace engine {
namespace {

// Points to the most recently constructed manager; Find and Current read it.
TweenManager* gInstance = nullptr;
// Ids are never reused, not even across engines, so an old handle can never name a new tween.
uint32_t gNextId = 1;

constexpr float kPi = 3.14159265358979f;

template <class T>
T MixLinear(const T& a, const T& b, float f) {
    // The fraction is not clamped, so overshooting eases can pass the end: from 2 to 6 at 1.25
    // gives 7.
    return a + (b - a) * f;
}
glm::quat MixRotation(const glm::quat& a, const glm::quat& b, float f) { return glm::slerp(a, b, f); }

glm::vec3 RandomDirection(Random& random) {
    // Uniform height plus uniform angle spreads directions evenly over the sphere; picking two
    // uniform angles would crowd the poles.
    const float z = random.Range(-1.0f, 1.0f);
    const float angle = random.Range(0.0f, 2 * kPi);
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

// Turns `dir` by `degrees` about a random axis at right angles to it.
glm::vec3 TurnRandomly(const glm::vec3& dir, float degrees, Random& random) {
    // The cross product with a random direction is perpendicular to dir. It nearly vanishes when
    // the two are parallel, and normalizing it would then be unstable, hence the fallbacks: the Y
    // axis first, then X in case dir itself lies along Y.
    glm::vec3 axis = glm::cross(dir, RandomDirection(random));
    if (glm::length(axis) < 1e-4f) axis = glm::cross(dir, glm::vec3(0, 1, 0));
    if (glm::length(axis) < 1e-4f) axis = glm::vec3(1, 0, 0);
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)) * dir;
}

// Cubic Bezier segments with an arc-length table, so the speed along the path is even.
struct BezierPath {
    static constexpr int kSamples = 16;
    std::vector<glm::vec3> points;
    std::vector<glm::vec3> controls;  // start, c1, c2, end, c1, c2, end, ...
    std::vector<float> lengths;       // cumulative, kSamples per segment
    bool built = false;

    // The list holds one start point plus three per segment, so 7 controls make 2 segments.
    int Segments() const { return static_cast<int>(controls.size() - 1) / 3; }
    glm::vec3 Point(int segment, float u) const {
        const glm::vec3& p0 = controls[static_cast<size_t>(segment) * 3];
        const glm::vec3& p1 = controls[static_cast<size_t>(segment) * 3 + 1];
        const glm::vec3& p2 = controls[static_cast<size_t>(segment) * 3 + 2];
        const glm::vec3& p3 = controls[static_cast<size_t>(segment) * 3 + 3];
        const float v = 1 - u;
        return v * v * v * p0 + 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u * p3;
    }
    // Samples each segment at 16 steps and sums the straight distances between samples. The totals
    // run on across segments, so one search in At covers the whole path.
    void Build(const glm::vec3& start) {
        built = true;
        controls.assign(1, start);
        controls.insert(controls.end(), points.begin(), points.end());
        lengths.clear();
        float total = 0;
        for (int s = 0; s < Segments(); ++s) {
            glm::vec3 prev = Point(s, 0);
            for (int k = 1; k <= kSamples; ++k) {
                const glm::vec3 next = Point(s, static_cast<float>(k) / kSamples);
                total += glm::length(next - prev);
                lengths.push_back(total);
                prev = next;
            }
        }
    }
    glm::vec3 At(float f) const {
        const int segments = Segments();
        // With no segments the path stays at its start; this also keeps lengths.back() away from
        // an empty table.
        if (segments == 0) return controls.front();
        const float total = lengths.back();
        // Every sampled distance is zero here, so there is no length to divide the path by.
        if (total <= 0) return controls.back();
        // Extrapolate past the ends along the first and last segment (overshooting eases).
        const float target = f * total;
        // Finds the first sample at or beyond the target distance, then interpolates between it
        // and the one before.
        auto it = std::lower_bound(lengths.begin(), lengths.end(), target);
        // Past the end, the last sample is reused, so `within` exceeds 1 and the curve is
        // extended. A negative target lands on index 0 and gives a negative `within` in the same
        // way.
        if (it == lengths.end()) it = lengths.end() - 1;
        const int index = static_cast<int>(it - lengths.begin());
        const float before = index == 0 ? 0.0f : lengths[static_cast<size_t>(index) - 1];
        const float span = *it - before;
        const float within = span > 0 ? (target - before) / span : 0.0f;
        const int segment = std::min(index / kSamples, segments - 1);
        // Turns the table position into a curve parameter: index 20 with `within` 0.5 is segment 1
        // at (4 + 0.5) / 16 = 0.28125.
        const float u = (static_cast<float>(index % kSamples) + within) / kSamples;
        return Point(segment, u);
    }
};

}  // namespace

// Keeps a reference to the clock, which must therefore outlive the manager.
TweenManager::TweenManager(const Time& time) : time(time) { gInstance = this; }

TweenManager::~TweenManager() {
    Shutdown();
    // A manager constructed later may have taken the pointer over, and it must not be cleared from
    // under that one.
    if (gInstance == this) gInstance = nullptr;
}

TweenManager& TweenManager::Current() {
    if (gInstance) return *gInstance;
    throw std::logic_error("no tween manager: the host installs one with engine::InstallModules");
}

TweenManager* TweenManager::Find() { return gInstance; }

TweenHandle TweenManager::Adopt(std::unique_ptr<TweenCore> core) {
    core->id = gNextId++;
    // Update skips a tween until the frame count has passed this value.
    core->createdFrame = time.FrameCount();
    TweenHandle handle(core->id);
    // The raw pointer stays valid when the list grows or the core moves into a sequence, since
    // only the unique_ptr moves and not the object.
    byId[core->id] = core.get();
    tweens.push_back(std::move(core));
    return handle;
}

template <class T>
TweenHandle TweenManager::ValueTo(std::function<T()> getter, std::function<void(T)> setter, T end,
                                  float duration, T (*mix)(const T&, const T&, float)) {
    auto core = std::make_unique<ValueTween<T>>(std::move(getter), std::move(setter), end, mix);
    core->duration = duration;
    return Adopt(std::move(core));
}

TweenHandle TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                             float duration) {
    return ValueTo(std::move(getter), std::move(setter), end, duration, &MixLinear<float>);
}

TweenHandle TweenManager::To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
                             glm::vec2 end, float duration) {
    return ValueTo(std::move(getter), std::move(setter), end, duration, &MixLinear<glm::vec2>);
}

TweenHandle TweenManager::To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                             glm::vec3 end, float duration) {
    return ValueTo(std::move(getter), std::move(setter), end, duration, &MixLinear<glm::vec3>);
}

TweenHandle TweenManager::To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                             glm::vec4 end, float duration) {
    return ValueTo(std::move(getter), std::move(setter), end, duration, &MixLinear<glm::vec4>);
}

TweenHandle TweenManager::To(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
                             glm::quat end, float duration) {
    // Uses spherical interpolation because mixing the components linearly would not keep the
    // rotation at unit length.
    return ValueTo(std::move(getter), std::move(setter), end, duration, &MixRotation);
}

TweenHandle TweenManager::Punch(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                                glm::vec3 punch, float duration, int vibrato, float elasticity) {
    const float swings = static_cast<float>(std::max(vibrato, 1));
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    auto at = [punch, swings, elasticity](const glm::vec3& start, float f) {
        // Each half sine wave is one swing, and the factor (1 - f) shrinks them towards the end.
        // With 2 swings and elasticity 0.5, f = 0.25 gives 0.75 of the punch, and f = 0.75 gives
        // -1 * 0.5 * 0.25 = -0.125. Elasticity 0 removes the backward swings.
        float wave = std::sin(f * swings * kPi);
        if (wave < 0) wave *= elasticity;
        return start + punch * (wave * (1 - f));
    };
    auto core = std::make_unique<OffsetTween<glm::vec3>>(std::move(getter), std::move(setter), at);
    core->duration = duration;
    core->ease = EasingFunction::Ease::Linear;  // the shape is in the wave already
    return Adopt(std::move(core));
}

TweenHandle TweenManager::Shake(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                                float duration, glm::vec3 strength, int vibrato, float randomness,
                                bool fadeOut) {
    Random& random = Engine::Current().GetRandom();
    // Rounds the rate times the duration, so 10 per second over 0.5 s makes 5 moves. At least 2
    // are needed to go out and back, and the fade below divides by moves - 1.
    const int moves = std::max(2, static_cast<int>(std::lround(std::max(vibrato, 1) * duration)));
    // The first and last entries stay zero, so the shake starts and ends on the start value. The
    // offsets are drawn once here, so replaying the tween repeats the same shake.
    std::vector<glm::vec3> offsets(static_cast<size_t>(moves) + 1, glm::vec3(0.0f));
    glm::vec3 dir = RandomDirection(random);
    for (int i = 1; i < moves; ++i) {
        // For 5 moves the fade runs 1, 0.75, 0.5, 0.25 before the final zero entry.
        const float fade = fadeOut ? 1 - static_cast<float>(i - 1) / static_cast<float>(moves - 1) : 1.0f;
        offsets[static_cast<size_t>(i)] = dir * strength * fade;
        dir = TurnRandomly(-dir, random.Range(-randomness, randomness), random);
    }
    auto at = [offsets = std::move(offsets), moves](const glm::vec3& start, float f) {
        const float x = std::clamp(f, 0.0f, 1.0f) * static_cast<float>(moves);
        // At f = 1, x equals moves; capping the index at moves - 1 makes u = 1 and keeps the read
        // of i + 1 inside the list.
        const int i = std::min(static_cast<int>(x), moves - 1);
        const float u = x - static_cast<float>(i);
        const glm::vec3& a = offsets[static_cast<size_t>(i)];
        const glm::vec3& b = offsets[static_cast<size_t>(i) + 1];
        return start + a + (b - a) * u;
    };
    auto core = std::make_unique<OffsetTween<glm::vec3>>(std::move(getter), std::move(setter), std::move(at));
    core->duration = duration;
    core->ease = EasingFunction::Ease::Linear;
    return Adopt(std::move(core));
}

TweenHandle TweenManager::CubicBezier(std::function<glm::vec3()> getter,
                                      std::function<void(glm::vec3)> setter, std::vector<glm::vec3> points,
                                      float duration) {
    if (points.size() % 3 != 0) {
        Log::Warning("bezier path needs points in threes (control, control, end); extra points ignored");
        points.resize(points.size() - points.size() % 3);
    }
    // Shared because copies of the function below must all see the same path and its table.
    auto path = std::make_shared<BezierPath>();
    path->points = std::move(points);
    auto at = [path](const glm::vec3& start, float f) {
        // Built on the first evaluation, as the start value is unknown when the tween is made.
        // Later calls keep that first start.
        if (!path->built) path->Build(start);
        return path->At(f);
    };
    auto core = std::make_unique<OffsetTween<glm::vec3>>(std::move(getter), std::move(setter), std::move(at));
    core->duration = duration;
    return Adopt(std::move(core));
}

TweenSequence TweenManager::Sequence() {
    TweenHandle h = Adopt(std::make_unique<SequenceCore>());
    return TweenSequence(h.Id());
}

// An empty sequence does the waiting through its delay. The callback occupies the completion slot,
// so calling OnComplete on the returned handle replaces it.
TweenHandle TweenManager::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    auto core = std::make_unique<SequenceCore>();
    core->delay = delay;
    core->ignoreTimeScale = ignoreTimeScale;
    core->onComplete = std::move(callback);
    return Adopt(std::move(core));
}

TweenCore* TweenManager::Lookup(uint32_t id) const {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
}

std::unique_ptr<TweenCore> TweenManager::TakeForSequence(uint32_t id) {
    for (auto& slot : tweens) {
        if (!slot || slot->id != id) continue;
        // Only an untouched tween may be nested; even time spent in its delay disqualifies it. The
        // id map entry is left in place, so existing handles still reach the tween inside its
        // sequence.
        if (slot->killed || slot->started || slot->elapsed > 0) return nullptr;
        // The slot stays (empty) until the sweep: an update pass may be walking the list.
        return std::move(slot);
    }
    return nullptr;
}

void TweenManager::Forget(TweenCore& core) {
    byId.erase(core.id);
    // Nested ids must go too, or the map would keep pointers to cores freed along with their
    // sequence.
    core.ForEachNested([this](TweenCore& nested) { byId.erase(nested.id); });
}

// Ends a top-level tween; nested ones belong to their sequence and are refused. The core may be
// freed by the time this returns, so callers that still need it must hold their own BusyScope.
void TweenManager::Kill(TweenCore& core, bool complete) {
    if (core.killed || core.nested) return;
    if (complete) {
        Complete(core);
        return;
    }
    // The callbacks and resumed routines may end other tweens: no sweep may free this one
    // while its own callbacks still run.
    BusyScope scope(*this);
    // Marked and forgotten before the callbacks run, so a callback that kills the same tween again
    // has no effect and its handle already finds nothing. The sequence's own kill callback
    // precedes those of its nested tweens.
    core.killed = true;
    Forget(core);
    core.FireKill();
    core.ForEachNested([](TweenCore& nested) {
        nested.killed = true;
        nested.FireKill();
    });
}

void TweenManager::Complete(TweenCore& core) {
    if (core.killed || core.nested) return;
    BusyScope scope(*this);
    // An endless tween completes at the end of the round it is in.
    if (core.Infinite()) core.loops = std::max(core.iteration, 0) + 1;
    // An endless tween in iteration 2 has just been given 3 loops, which makes this end finite.
    // Callbacks may kill the tween during the jump or the completion, hence the check after each.
    core.Goto(core.FullDuration());
    if (core.killed) return;
    core.FireComplete();
    if (core.killed) return;
    Kill(core, false);
}

int TweenManager::KillByTarget(const void* target, bool complete) {
    if (!target) return 0;
    int count = 0;
    BusyScope scope(*this);
    // Walks by index because callbacks may add tweens and reallocate the list. The size is read
    // again on each step, so matching tweens added meanwhile are ended too.
    for (size_t i = 0; i < tweens.size(); ++i) {
        TweenCore* core = tweens[i].get();
        if (!core || core->killed || core->target != target) continue;
        Kill(*core, complete);
        ++count;
    }
    return count;
}

int TweenManager::CompleteByTarget(const void* target) { return KillByTarget(target, true); }

// Paused and delayed tweens count, but those inside a sequence do not, as the list no longer holds
// them.
bool TweenManager::IsTweening(const void* target) const {
    return std::any_of(tweens.begin(), tweens.end(),
                       [&](const auto& t) { return t && !t->killed && t->target == target; });
}

void TweenManager::KillAll(bool complete) {
    BusyScope scope(*this);
    for (size_t i = 0; i < tweens.size(); ++i)
        if (TweenCore* core = tweens[i].get(); core && !core->killed) Kill(*core, complete);
}

// A sequence counts as one, whatever it contains.
int TweenManager::ActiveCount() const {
    return static_cast<int>(
        std::count_if(tweens.begin(), tweens.end(), [](const auto& t) { return t && !t->killed; }));
}

void TweenManager::Update(const Time& frameTime) {
    const long frame = frameTime.FrameCount();
    BusyScope scope(*this);
    // Tweens made during the pass sit past `count` and wait for the next frame.
    const size_t count = tweens.size();
    // Indexing up to `count` stays valid because the open scope holds back the sweep, while
    // additions may still reallocate the list.
    for (size_t i = 0; i < count; ++i) {
        TweenCore* core = tweens[i].get();
        if (!core || core->killed || core->paused || core->createdFrame >= frame) continue;
        // Paused tweens were skipped above, so they gather no time. The delay counts as part of
        // elapsed.
        core->elapsed += core->ignoreTimeScale ? frameTime.UnscaledDeltaTime() : frameTime.DeltaTime();
        const bool ended = core->Goto(core->elapsed);
        if (core->killed || !ended) continue;
        core->FireComplete();
        // Needs no check after the completion callback: if that already killed the tween, Kill
        // returns at once.
        Kill(*core, false);
    }
}

TweenManager::BusyScope::~BusyScope() {
    // Only the outermost scope sweeps. A Kill inside Update takes the count from 2 back to 1 and
    // frees nothing; the end of Update reaches 0 and does.
    if (--manager.busy == 0) manager.Sweep();
}

void TweenManager::Sweep() {
    // remove_if keeps the survivors in order, so the list stays in creation order.
    tweens.erase(std::remove_if(tweens.begin(), tweens.end(), [](const auto& t) { return !t || t->killed; }),
                 tweens.end());
}

void TweenManager::Shutdown() {
    // The run ends: drop every tween without callbacks, the objects they name may be gone.
    byId.clear();
    // With the id map already empty, a handle used while the cores are being destroyed finds no
    // tween.
    tweens.clear();
}

}  // namespace engine
