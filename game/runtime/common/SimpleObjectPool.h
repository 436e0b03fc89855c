#pragma once

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace game {

// Reuses objects instead of making new ones: the last released is the first handed out again.
// Objects are usually pointers or handles; the callbacks make, prepare, park and destroy them.
template <class T>
class SimpleObjectPool {
public:
    using Callback = std::function<void(T&)>;

    explicit SimpleObjectPool(std::function<T()> onInstantiate, Callback onGet = {}, Callback onRelease = {},
                              Callback onDispose = {})
        : onInstantiate(std::move(onInstantiate)),
          onGet(std::move(onGet)),
          onRelease(std::move(onRelease)),
          onDispose(std::move(onDispose)) {
        if (!this->onInstantiate) throw std::invalid_argument("a pool needs a way to make objects");
    }
    SimpleObjectPool(const SimpleObjectPool&) = delete;
    SimpleObjectPool& operator=(const SimpleObjectPool&) = delete;
    ~SimpleObjectPool() { Dispose(); }

    T Spawn() {
        if (!freeObjectList.empty()) {
            T o = freeObjectList.back();
            freeObjectList.pop_back();
            AddObtained(o);
            if (onGet) onGet(o);
            return o;
        }
        T o = onInstantiate();
        if (onGet) onGet(o);
        AddObtained(o);
        return o;
    }

    // Takes the object back. Nothing checks where it came from: released twice, it is listed twice.
    void Release(T o) {
        if (onRelease) onRelease(o);
        auto it = std::find(obtainedObjectSet.begin(), obtainedObjectSet.end(), o);
        if (it != obtainedObjectSet.end()) obtainedObjectSet.erase(it);
        freeObjectList.push_back(o);
    }

    void ReleaseAllObtainedObjects() {
        // Taken out first: a callback may spawn or release while we walk.
        std::vector<T> obtained;
        obtained.swap(obtainedObjectSet);
        for (T& o : obtained) {
            if (onRelease) onRelease(o);
            freeObjectList.push_back(o);
        }
    }

    // Destroys every object, free ones first; the pool is empty afterwards.
    void Dispose() {
        std::vector<T> freeObjects, obtained;
        freeObjects.swap(freeObjectList);
        obtained.swap(obtainedObjectSet);
        if (!onDispose) return;
        for (T& o : freeObjects) onDispose(o);
        for (T& o : obtained) onDispose(o);
    }

    int FreeCount() const { return static_cast<int>(freeObjectList.size()); }
    int ObtainedCount() const { return static_cast<int>(obtainedObjectSet.size()); }
    const std::vector<T>& FreeObjects() const { return freeObjectList; }
    const std::vector<T>& ObtainedObjects() const { return obtainedObjectSet; }

private:
    // A set kept in hand-out order, so walking it is the same on every run.
    void AddObtained(const T& o) {
        if (std::find(obtainedObjectSet.begin(), obtainedObjectSet.end(), o) == obtainedObjectSet.end())
            obtainedObjectSet.push_back(o);
    }

    std::vector<T> freeObjectList;
    std::vector<T> obtainedObjectSet;
    std::function<T()> onInstantiate;
    Callback onGet;
    Callback onRelease;
    Callback onDispose;
};

}  // namespace game
