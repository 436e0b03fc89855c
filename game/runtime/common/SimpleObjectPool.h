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
        for (T& o : obtainedObjectSet) {
            if (onRelease) onRelease(o);
            freeObjectList.push_back(o);
        }
        obtainedObjectSet.clear();
    }

    // Destroys every object, free ones first; the pool is empty afterwards.
    void Dispose() {
        if (onDispose) {
            for (T& o : freeObjectList) onDispose(o);
            for (T& o : obtainedObjectSet) onDispose(o);
        }
        freeObjectList.clear();
        obtainedObjectSet.clear();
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
