#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

// A keyframed curve: values at times with in and out slopes, evaluated with cubic Hermite
// segments. Before the first key and after the last the end values hold.
class AnimationCurve {
public:
    struct Key {
        float time = 0;
        float value = 0;
        float inTangent = 0;
        float outTangent = 0;
    };

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Key> keys);

    // A straight line between two keys.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat at both ends, S-shaped between.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // Keeps the keys sorted by time; returns the new key's index.
    int AddKey(const Key& key);
    int AddKey(float time, float value) { return AddKey(Key{time, value, 0, 0}); }
    const std::vector<Key>& Keys() const { return keys; }
    int Length() const { return static_cast<int>(keys.size()); }

    // The curve at a time; 0 when there is no key.
    float Evaluate(float time) const;

private:
    std::vector<Key> keys;
};

}  // namespace engine
