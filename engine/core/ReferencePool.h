#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

// A pooled record: cleared when it goes back to the pool.
class Reference {
public:
    virtual ~Reference() = default;
    virtual void Clear() {}
};

// A pooled record that Clear() turns back into a freshly made one, every member at its default:
// a record type is its members and their defaults, nothing to reset by hand. T is the record,
// Base the kind of record (a game event, an inner event, a pending request).
template <class T, class Base = Reference>
class PooledRecord : public Base {
public:
    void Clear() override { static_cast<T&>(*this) = T(); }
};

// Reuses short-lived records (event arguments, inner events) instead of allocating each time.
class ReferencePool {
public:
    template <class T>
    T* Acquire() {
        auto& list = free[std::type_index(typeid(T))];
        if (list.empty()) {
            ++created;
            return new T();
        }
        Reference* r = list.back().release();
        list.pop_back();
        return static_cast<T*>(r);
    }

    // Takes ownership back; a null reference is ignored.
    void Release(Reference* reference);

    int CreatedCount() const { return created; }
    int FreeCount() const;

private:
    std::unordered_map<std::type_index, std::vector<std::unique_ptr<Reference>>> free;
    int created = 0;
};

}  // namespace engine
